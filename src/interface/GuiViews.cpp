/*
 * Gives each reference of the GUI registry a name and hands it to a field visitor, which is how
 * the scene's data reaches the members. The strings are the keys of that data and the members are
 * what the game's code uses, so a new view needs both a member in the class and a line here. The
 * class only forward-declares its view types, which is why their headers are included in this
 * place.
 */
#include "interface/GuiViews.h"

#include "collection/CharacterGetView.h"
#include "collection/CharacterSelectView.h"
#include "collection/SelfieArea.h"
#include "collection/SelfieCameraView.h"
#include "collection/SelfieGalleryView.h"
#include "collection/SelfieView.h"
#include "core/LaunchMenu.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "interface/CharacterOffScreenView.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/GuiView.h"
#include "interface/MinimizingCountdownView.h"
#include "interface/RateUsView.h"
#include "interface/StoreProcessingView.h"
#include "interface/SuppliesArrivalMessageView.h"
#include "interface/SupplyBoxGetView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(GuiViews);

void GuiViews::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  // Three entries share one view type, so that each variant of the starting tutorial can have its
  // own object under its own key.
  f("StartTutorial", StartTutorial);
  f("StartTutorialAppleTV", StartTutorialAppleTV);
  f("StartTutorialAndroidTV", StartTutorialAndroidTV);
  f("CharacterSelect", CharacterSelect);
  f("FuelBar", FuelBar);
  f("Selfie", Selfie);
  f("SelfieCamera", SelfieCamera);
  f("CreditCounter", CreditCounter);
  f("SelfieArea", SelfieArea);
  f("MenuPlatform", MenuPlatform);
  f("LaunchMenu", LaunchMenu);
  f("ArrivalMessage", ArrivalMessage);
  f("CharacterGet", CharacterGet);
  f("OnRouteMessage", OnRouteMessage);
  f("ArrivalHUD", ArrivalHUD);
  f("RateUs", RateUs);
  f("ComboCounter", ComboCounter);
  f("SuppliesArrivalMessage", SuppliesArrivalMessage);
  f("SupplyBoxGet", SupplyBoxGet);
  f("StoreProcessing", StoreProcessing);
  f("SelfieGallery", SelfieGallery);
  f("TutorialLanding", TutorialLanding);
  f("TutorialFuelBar", TutorialFuelBar);
  f("TutorialSelfie", TutorialSelfie);
  f("TutorialTicket", TutorialTicket);
  f("TutorialTicketAppleTV", TutorialTicketAppleTV);
  f("AchievementMessage", AchievementMessage);
  f("Fade", Fade);
  f("CharacterOffScreen", CharacterOffScreen);
  f("ArriveHurryMessage", ArriveHurryMessage);
  f("Intro", Intro);
  f("ExitPrompt", ExitPrompt);
  f("FriendsRanking", FriendsRanking);
  f("FriendPlatform", FriendPlatform);
  f("FacebookPlatformPrompt", FacebookPlatformPrompt);
  f("FriendPlatformMessage", FriendPlatformMessage);
  f("MinimizingCountdown", MinimizingCountdown);
  f("TryCharacterMessage", TryCharacterMessage);
  f("TryCharacterBanner", TryCharacterBanner);
  f("NewerSavedDataMessage", NewerSavedDataMessage);
  f("ReplayKitMessage1", ReplayKitMessage1);
  f("ReplayKitMessage2", ReplayKitMessage2);
  f("ReplayKitErrorMessage", ReplayKitErrorMessage);
  f("SaveFailedMessage", SaveFailedMessage);
  // Unlike the named entries this one is a list of base references. MenuPlatform walks it to learn
  // what else is on screen, so a view left out of the list cannot hold the menu back.
  f("All", All);
}
