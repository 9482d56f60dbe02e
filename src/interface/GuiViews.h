#pragma once

#include <vector>

#include "core/BaseComponent.h"
#include "platform/scene/Ref.h"

class GuiView;
class CharacterSelectView;
class CharacterGetView;
class LaunchMenu;
class FuelBarView;
class CreditCounterView;
class ComboCounterView;
class CharacterOffScreenView;
class SupplyBoxGetView;
class SuppliesArrivalMessageView;
class ArrivalHUDView;
class ArrivalMessageView;
class RateUsView;
class MinimizingCountdownView;
class StoreProcessingView;
class SelfieView;
class SelfieCameraView;
class SelfieArea;
class SelfieGalleryView;
class StartTutorialView;
class TutorialFuelBarView;
class TutorialLandingView;
class TutorialSelfieView;
class TutorialTicketView;

// The registry of the GUI scene: one reference per one-of-a-kind view, set in the scene's
// data. Every part of the game reaches a view as Gui::Views()-><field>, never by a search.
// A field stays empty until its view is built; it then takes the view's own type.
class GuiViews : public BaseComponent {
 public:
  quor::Ref<StartTutorialView> StartTutorial;
  quor::Ref<StartTutorialView> StartTutorialAppleTV;
  quor::Ref<StartTutorialView> StartTutorialAndroidTV;
  quor::Ref<CharacterSelectView> CharacterSelect;
  quor::Ref<FuelBarView> FuelBar;
  quor::Ref<SelfieView> Selfie;
  quor::Ref<SelfieCameraView> SelfieCamera;
  quor::Ref<CreditCounterView> CreditCounter;
  quor::Ref<::SelfieArea> SelfieArea;
  quor::Ref<GuiView> MenuPlatform;
  quor::Ref<::LaunchMenu> LaunchMenu;
  quor::Ref<ArrivalMessageView> ArrivalMessage;
  quor::Ref<CharacterGetView> CharacterGet;
  quor::Ref<GuiView> OnRouteMessage;
  quor::Ref<ArrivalHUDView> ArrivalHUD;
  quor::Ref<RateUsView> RateUs;
  quor::Ref<ComboCounterView> ComboCounter;
  quor::Ref<SuppliesArrivalMessageView> SuppliesArrivalMessage;
  quor::Ref<SupplyBoxGetView> SupplyBoxGet;
  quor::Ref<StoreProcessingView> StoreProcessing;
  quor::Ref<SelfieGalleryView> SelfieGallery;
  quor::Ref<TutorialLandingView> TutorialLanding;
  quor::Ref<TutorialFuelBarView> TutorialFuelBar;
  quor::Ref<TutorialSelfieView> TutorialSelfie;
  quor::Ref<TutorialTicketView> TutorialTicket;
  quor::Ref<TutorialTicketView> TutorialTicketAppleTV;
  quor::Ref<GuiView> AchievementMessage;
  quor::Ref<GuiView> Fade;
  quor::Ref<CharacterOffScreenView> CharacterOffScreen;
  quor::Ref<TutorialTicketView> ArriveHurryMessage;
  quor::Ref<GuiView> Intro;
  quor::Ref<GuiView> ExitPrompt;
  quor::Ref<GuiView> FriendsRanking;
  quor::Ref<GuiView> FriendPlatform;
  quor::Ref<GuiView> FacebookPlatformPrompt;
  quor::Ref<GuiView> FriendPlatformMessage;
  quor::Ref<MinimizingCountdownView> MinimizingCountdown;
  quor::Ref<GuiView> TryCharacterMessage;
  quor::Ref<GuiView> TryCharacterBanner;
  quor::Ref<GuiView> NewerSavedDataMessage;
  quor::Ref<GuiView> ReplayKitMessage1;
  quor::Ref<GuiView> ReplayKitMessage2;
  quor::Ref<GuiView> ReplayKitErrorMessage;
  // Beside the registry's own views: the message that nothing can be saved.
  quor::Ref<GuiView> SaveFailedMessage;
  // Every view of the GUI scene.
  std::vector<quor::Ref<GuiView>> All;

  void Fields(quor::FieldVisitor& f) override;
};
