/*
 * Runs the platform menu: a button that unfolds a column of further buttons, and a per-frame rule
 * that decides whether the menu is on screen at all. At the start it records the column's
 * positions, wires the clicks and lists the views that may share the screen with it. Opening
 * chooses the buttons that apply now and shows them one after another in those positions; closing
 * takes them away from the last to the first. A button that leads to another screen shows that
 * screen and sends the menu away, and the frame rule brings it back when nothing forbids it.
 */
#include "interface/MenuPlatform.h"

#include <algorithm>
#include <exception>
#include <string>

#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "collection/SelfieArea.h"
#include "collection/SelfieGalleryView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/LaunchMenu.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TutorialTicketView.h"
#include "interface/LocalizeUtil.h"
#include "interface/SoundButton.h"
#include "interface/SuppliesArrivalMessageView.h"
#include "interface/TextSource.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/AchievementManager.h"
#include "services/Facebook.h"
#include "services/FacebookButton.h"
#include "services/GooglePlayButton.h"
#include "services/GooglePlayManager.h"
#include "services/Leaderboard.h"
#include "services/PrivacyManager.h"

QUOR_COMPONENT(MenuPlatform);

namespace {

constexpr int32_t LastPlatformWithoutMenu = 9;
const glm::vec3 JapaneseLift{0.0f, 0.2f, 0.0f};

void SetCollider(GuiButton& button, bool enabled) {
  if (quor::Collider2D* c = button.Collider2D.Get()) c->SetEnabled(enabled);
}

bool ActiveInHierarchy(const quor::Ref<GuiButton>& button) {
  return button && button->GetObject().ActiveInHierarchy();
}

void Focus(GuiView* view) {
  if (Gui* gui = Gui::Instance()) gui->UpdateFocus(view);
}

GuiViews* Registry() { return Gui::Views(); }

// A view of the registry, shown over the menu; false when the registry does not hold it.
template <class View>
bool ShowView(quor::Ref<View> GuiViews::*field) {
  GuiViews* views = Registry();
  GuiView* view = views ? (views->*field).Get() : nullptr;
  // The callers hide the menu only on a true answer, so a view that is not there leaves the menu
  // in place.
  if (!view) return false;
  view->ShowAnimated();
  return true;
}

bool PlayGamesPresent() { return GooglePlayManager::HasInstance(); }
bool PlayGamesSignedIn() { return GooglePlayManager::HasInstance() && GooglePlayManager::Instance().LoggedIn(); }

}  // namespace

void MenuPlatform::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("AllButtons", AllButtons);
  f("MenuButton", MenuButton);
  f("CharacterButton", CharacterButton);
  f("TicketButton", TicketButton);
  f("TicketToGoButton", TicketToGoButton);
  f("SelfieButton", SelfieButton);
  f("BackButton", BackButton);
  f("GooglePlayButton", GooglePlayButton);
  f("ReplayKitButton", ReplayKitButton);
  f("SoundButton", SoundButton);
  f("FacebookButton", FacebookButton);
  f("BackToPlatformButton", BackToPlatformButton);
  f("AchievementsButton", AchievementsButton);
  f("ExpandButton", ExpandButton);
  f("LeaderboardButton", LeaderboardButton);
  f("PersonalizedAdsButton", PersonalizedAdsButton);
  f("TicketStuffParent", TicketStuffParent);
  f("CreditsToGoText", CreditsToGoText);
  f("ToGoText", ToGoText);
  f("CharactersText", CharactersText);
  f("SelfiesText", SelfiesText);
  f("BackToText", BackToText);
  f("AchievementText", AchievementText);
  f("BestScoreText", BestScoreText);
}

void MenuPlatform::OnBegin() {
  buttonOrder_.clear();
  for (auto& button : AllButtons) {
    // The positions are read before OpenRoutine ever moves a button. They belong to slots, not to
    // buttons: the third button of a column goes to the third position, whichever button it is. An
    // empty entry still takes a slot, which keeps the indices equal to those of AllButtons.
    buttonOrder_.push_back(button ? button->GetTransform().LocalPosition() : glm::vec3(0.0f));
  }
  if (quor::Object* stuff = TicketStuffParent.Get()) stuff->SetActive(false);
  for (auto& button : AllButtons) {
    if (!button) continue;
    // Buttons start inactive and without touch; OpenRoutine turns on the ones the column needs.
    button->GetObject().SetActive(false);
    SetCollider(*button, false);
  }
  CheckSlots();
  WireClicks();
  BuildConcurrentViews();
  if (LocalizeUtil::IsJapanese()) SwapForJapanese();
}

// Only logs, and changes nothing. OpenRoutine stops at the last recorded position, so too short a
// list would cut the column silently.
void MenuPlatform::CheckSlots() const {
  if (AllButtons.size() < MaxColumn) {
    quor::Log::Error("MenuPlatform has " + std::to_string(AllButtons.size()) + " slots for a column of up to " +
                     std::to_string(MaxColumn) + " buttons; the buttons beyond them are left out");
  }
  const std::pair<const char*, GuiButton*> column[] = {
      {"CharacterButton", CharacterButton.Get()},   {"TicketButton", TicketButton.Get()},
      {"TicketToGoButton", TicketToGoButton.Get()}, {"SelfieButton", SelfieButton.Get()},
      {"BackToPlatformButton", BackToPlatformButton.Get()}, {"AchievementsButton", AchievementsButton.Get()},
      {"LeaderboardButton", LeaderboardButton.Get()}, {"PersonalizedAdsButton", PersonalizedAdsButton.Get()},
      {"FacebookButton", FacebookButton.Get()},     {"GooglePlayButton", GooglePlayButton.Get()},
      {"SoundButton", SoundButton.Get()},
  };
  for (const auto& [name, button] : column) {
    if (!button) continue;
    const bool listed = std::any_of(AllButtons.begin(), AllButtons.end(), [b = button](const quor::Ref<GuiButton>& r) { return r.Get() == b; });
    // OnBegin switches off only what AllButtons lists, so a column button outside the list would
    // not be put away at the start.
    if (!listed) quor::Log::Error(std::string("MenuPlatform: ") + name + " is not among AllButtons");
  }
}

void MenuPlatform::WireClicks() {
  auto wire = [](const quor::Ref<GuiButton>& button, std::function<void()> click) {
    // The closures hold a plain pointer to this menu. A button missing from the scene is skipped.
    if (GuiButton* b = button.Get()) b->Click = std::move(click);
  };
  wire(MenuButton, [this] { Open(); });
  wire(BackButton, [this] { Close(); });
  wire(CharacterButton, [this] {
    if (ShowView(&GuiViews::CharacterSelect)) HideAnimated();
  });
  auto ticket = [this] {
    // Both ticket buttons share this click. Availability is asked at the moment of the click
    // because the column was filled earlier, at Open; while no ticket is available the click does
    // nothing.
    if (SaveGame::Instance().TicketAvailable() && ShowView(&GuiViews::LaunchMenu)) HideAnimated();
  };
  wire(TicketButton, ticket);
  wire(TicketToGoButton, ticket);
  wire(SelfieButton, [this] {
    GuiViews* views = Registry();
    GuiView* gallery = views ? views->SelfieGallery.Get() : nullptr;
    if (!gallery) return;
    // The menu then leaves by its frame rule: the gallery is not one of its concurrent views.
    Play("MenuOutro");
    gallery->ShowAnimated();
  });
  wire(BackToPlatformButton, [] {
    SaveGame& save = SaveGame::Instance();
    // The furthest loop and platform go into the save before Replay is called, so the replay finds
    // them there.
    save.SetLoop(save.MaxLoop());
    save.SetLanderPlatform(save.MaxLanderPlatform());
    if (Game::HasInstance()) Game::Instance().Replay(0.0f);
  });
  wire(AchievementsButton, [this] {
    if (!PlayGamesPresent()) return;
    // A click while signed out only starts the sign-in; the achievements need another click
    // afterwards.
    if (!PlayGamesSignedIn()) StartRoutine(SignIn());
    else if (Achievements::AchievementManager::HasInstance()) Achievements::AchievementManager::Instance().ShowAchievementUI([] {});
  });
  wire(LeaderboardButton, [this] {
    if (!PlayGamesPresent()) return;
    if (!PlayGamesSignedIn()) StartRoutine(SignIn());
    else Leaderboard::ShowLeaderboard();
  });
  wire(PersonalizedAdsButton, [this] {
    if (PrivacyManager::HasInstance()) StartRoutine(PrivacyManager::Instance().RequestUMPConsent(true));
  });
  wire(ExpandButton, [this] {
    // Nothing is ever put in expandButtons_, so this unfolds nothing.
    for (auto& button : expandButtons_) Add(button.Get());
  });
}

void MenuPlatform::BuildConcurrentViews() {
  GuiViews* v = Registry();
  if (!v) return;
  // These views may be visible without driving the menu away. The menu itself must be among them:
  // otherwise its own showing would make OnlyVisibleViews answer false, and the next frame would
  // hide it again.
  ConcurrentViews = {quor::Ref<GuiView>(v->FuelBar),
                     quor::Ref<GuiView>(v->SelfieArea),
                     quor::Ref<GuiView>(v->CreditCounter),
                     quor::Ref<GuiView>(v->ComboCounter),
                     quor::Ref<GuiView>(v->ArrivalMessage),
                     quor::Ref<GuiView>(v->TutorialTicket.Get()),
                     quor::Ref<GuiView>(v->TutorialTicketAppleTV.Get()),
                     quor::Ref<GuiView>(v->ArriveHurryMessage.Get()),
                     quor::Ref<GuiView>(v->SuppliesArrivalMessage),
                     quor::Ref<GuiView>(v->ArrivalHUD),
                     quor::Ref<GuiView>(v->AchievementMessage.Get()),
                     quor::Ref<GuiView>(v->ReplayKitMessage1.Get()),
                     quor::Ref<GuiView>(v->ReplayKitMessage2.Get()),
                     quor::Ref<GuiView>(v->ReplayKitErrorMessage.Get()),
                     quor::Ref<GuiView>(this)};
}

void MenuPlatform::SwapForJapanese() {
  TextSource* toGo = ToGoText.Get();
  TextSource* credits = CreditsToGoText.Get();
  if (!toGo || !credits) return;
  // Both positions are read before either is written; setting one first would lose the place the
  // other has to take.
  const glm::vec3 a = toGo->GetTransform().LocalPosition();
  const glm::vec3 b = credits->GetTransform().LocalPosition();
  toGo->GetTransform().SetLocalPosition(b + JapaneseLift);
  credits->GetTransform().SetLocalPosition(a + JapaneseLift);
}

// True when no visible view of the registry lies outside the given list. Empty references and
// hidden views do not count, and without a registry nothing can object, so the answer is true.
// With the fuel bar and the character selection both visible, the bar is allowed by
// ConcurrentViews but the selection is not, and the answer is false.
bool MenuPlatform::OnlyVisibleViews(const std::vector<quor::Ref<GuiView>>& views) {
  GuiViews* registry = Registry();
  if (!registry) return true;
  for (auto& view : registry->All) {
    GuiView* v = view.Get();
    if (!v || !v->Visible) continue;
    const bool allowed = std::any_of(views.begin(), views.end(), [v](const quor::Ref<GuiView>& c) { return c.Get() == v; });
    if (!allowed) return false;
  }
  return true;
}

// There is no separate flag: the column counts as open exactly while the back button is active
// along with its parents.
bool MenuPlatform::ColumnOpen() const { return ActiveInHierarchy(BackButton); }

void MenuPlatform::Show() { GuiView::Show(); }

void MenuPlatform::ShowAnimated() {
  GuiView::ShowAnimated();
  if (Gui* gui = Gui::Instance()) gui->UpdateTVAllowExit();
}

void MenuPlatform::HideAnimated() {
  // The routine goes first, since a running OpenRoutine could otherwise go on showing buttons
  // while they are being taken away.
  StopOpenClose();
  for (auto& ref : currentButtons_) {
    if (GuiButton* button = ref.Get()) {
      button->HideAnimated();
      // Touch ends at once, so a button cannot be pressed while its outro plays.
      SetCollider(*button, false);
    }
  }
  currentButtons_.clear();
  GuiView::HideAnimated();
  if (Gui* gui = Gui::Instance()) gui->UpdateTVAllowExit();
}

bool MenuPlatform::OnMenuButton() {
  // On a TV the menu button opens the column while it is active; otherwise, as on other devices,
  // the press closes the column through the back button. False means neither was active and the
  // press was not used.
  if (Gui::TV() && ActiveInHierarchy(MenuButton)) {
    if (MenuButton->Click) MenuButton->Click();
    return true;
  }
  if (ActiveInHierarchy(BackButton)) {
    if (BackButton->Click) BackButton->Click();
    return true;
  }
  return false;
}

// The column

void MenuPlatform::Step(const char* what, const std::function<void()>& step) {
  // Each button is prepared within its own guard, so an exception from one service costs that
  // button alone and the rest of the column is still built. Add comes last in the steps, so a
  // button whose text failed is not added. Exceptions not derived from std::exception pass
  // through.
  try {
    step();
  } catch (const std::exception& e) {
    quor::Log::Error(std::string("MenuPlatform: the ") + what + " button is left out: " + e.what());
  }
}

void MenuPlatform::Add(GuiButton* button) {
  if (button) currentButtons_.emplace_back(button);
}

void MenuPlatform::FillColumn() {
  // The order of the steps is the order of the column, as the list index picks the position. A
  // step that adds nothing leaves no gap: the next button moves up into its place.
  currentButtons_.clear();
  SaveGame& save = SaveGame::Instance();
  const bool tv = Gui::TV();
  Step("characters", [&] {
    if (TextSource* text = CharactersText.Get()) {
      text->SetInteger("N", Characters::OwnedCount());
      text->SetInteger("T", Characters::Total());
    }
    Add(CharacterButton.Get());
  });
  Step("ticket", [&] {
    // At most one of the two ticket buttons is added, and none when there is no ticket and coins
    // are not what is lacking.
    if (save.TicketAvailable()) {
      Add(TicketButton.Get());
    } else if (save.NeedsCoinsForTicket()) {
      // The coins still missing: with a cost of 100 and 60 coins held, the text would get 40.
      if (TextSource* text = CreditsToGoText.Get()) text->SetInteger("C", GameVars::StandardLaunchCost - save.Coins());
      Add(TicketToGoButton.Get());
    }
  });
  Step("selfie", [&] {
    if (tv) return;
    if (TextSource* text = SelfiesText.Get()) {
      text->SetInteger("N", Selfies::TakenCount());
      text->SetInteger("T", Selfies::Total());
    }
    Add(SelfieButton.Get());
  });
  Step("back-to-platform", [&] {
    // Left out only when both platform and loop are already the furthest. On platform 12 of 12 but
    // in loop 0 with loop 1 reached, the button still appears.
    if (save.MaxLanderPlatform() == save.LanderPlatform() && save.Loop() == save.MaxLoop()) return;
    if (TextSource* text = BackToText.Get()) text->SetInteger("N", save.MaxLanderPlatform());
    Add(BackToPlatformButton.Get());
  });
  Step("achievements", [&] {
    if (!Achievements::AchievementManager::HasInstance()) return;
    const Achievements::AchievementManager& achievements = Achievements::AchievementManager::Instance();
    if (TextSource* text = AchievementText.Get()) {
      text->SetInteger("N", achievements.AchievedCount());
      text->SetInteger("T", achievements.Total());
    }
    Add(AchievementsButton.Get());
  });
  Step("leaderboard", [&] {
    // Its screen belongs to the Play Games account: without one the button would do nothing.
    if (!PlayGamesPresent()) return;
    if (TextSource* text = BestScoreText.Get()) text->SetInteger("R", save.BestCombo());
    Add(LeaderboardButton.Get());
  });
  Step("privacy", [&] {
    // The instance is tested first, as the later tests depend on it. The button needs the manager
    // to be ready and GDPR to apply.
    if (PrivacyManager::HasInstance() && PrivacyManager::Instance().Ready && PrivacyManager::GDPRApplies()) {
      Add(PersonalizedAdsButton.Get());
    }
  });
  Step("Facebook", [&] {
    // Without the account its button could not sign in.
    if (!tv && Tarvik::Facebook::HasInstance()) Add(FacebookButton.Get());
  });
  Step("Play Games", [&] {
    if (PlayGamesPresent()) Add(GooglePlayButton.Get());
  });
  Step("sound", [&] { Add(SoundButton.Get()); });
}

void MenuPlatform::Open() {
  // The list must be complete before the routine starts, because OpenRoutine walks it.
  FillColumn();
  Play("MenuIntro");
  StopOpenClose();
  openCloseCoroutine_ = StartRoutine(OpenRoutine(CharacterButton));
}

void MenuPlatform::Close() {
  StopOpenClose();
  openCloseCoroutine_ = StartRoutine(CloseRoutine());
  // Focus is released at once and does not wait for the buttons to leave.
  Focus(nullptr);
}

void MenuPlatform::StopOpenClose() {
  StopRoutine(openCloseCoroutine_);
  // The handle is emptied so that it no longer refers to the stopped routine.
  openCloseCoroutine_ = {};
}

quor::Routine MenuPlatform::OpenRoutine(quor::Ref<GuiButton> focus) {
  // Both bounds are needed: the column can be shorter than the recorded positions or, with too few
  // slots, longer.
  for (size_t i = 0; i < currentButtons_.size() && i < buttonOrder_.size(); ++i) {
    GuiButton* button = currentButtons_[i].Get();
    if (!button) continue;
    button->GetTransform().SetLocalPosition(buttonOrder_[i]);
    SetCollider(*button, true);
    button->GetObject().SetActive(true);
    // A button that is already visible is neither animated again nor waited for; it is only put in
    // its place and made touchable.
    if (!button->Visible) {
      button->ShowAnimated();
      co_await quor::Seconds(OpenInterval);
    }
    // Reached after the pause, so the character button takes focus once its showing has been under
    // way for OpenInterval.
    if (button == focus.Get()) Focus(button);
  }
}

quor::Routine MenuPlatform::CloseRoutine() {
  // Counts down without letting the unsigned index wrap: three buttons are visited as 2, 1, 0, and
  // an empty column skips the loop.
  for (size_t i = currentButtons_.size(); i-- > 0;) {
    if (GuiButton* button = currentButtons_[i].Get()) {
      SetCollider(*button, false);
      button->HideAnimated();
    }
    co_await quor::Seconds(CloseInterval);
  }
  // The list is emptied only after the last button was told to hide, and the menu's own outro
  // follows.
  currentButtons_.clear();
  Play("MenuOutro");
}

quor::Routine MenuPlatform::SignIn() {
  // Touch on the menu is off while the login is awaited, so a second press cannot start another
  // sign-in meanwhile.
  SetTouchEnabled(false);
  if (GooglePlayManager::HasInstance()) co_await GooglePlayManager::Instance().LoginAndLoad();
  SetTouchEnabled(true);
}

// The frame rule

bool MenuPlatform::MustBeAway() const {
  // Needs a Game instance, which OnFrame checks before calling.
  SaveGame& save = SaveGame::Instance();
  GuiViews* views = Registry();
  const ArrivalHUDView* arrival = views ? views->ArrivalHUD.Get() : nullptr;
  // The arrival view itself is among the allowed ones, so its button is tested apart: the view may
  // stay beside the menu, but not while that button is active.
  const bool arrivalShown = arrival && arrival->Button && arrival->Button->GetObject().ActiveInHierarchy();
  // Any one condition is enough. By the last one, platform 9 without a supply box keeps the menu
  // away, platform 9 with one box does not, and from platform 10 on the boxes no longer matter.
  return !Game::Instance().OnPlatform || !OnlyVisibleViews(ConcurrentViews) || arrivalShown ||
         (save.LanderPlatform() <= LastPlatformWithoutMenu && save.SupplyBoxCount() < 1);
}

void MenuPlatform::OnFrame() {
  GuiView::OnFrame();
  // Until the game exists and is ready, the menu is neither shown nor hidden by this rule.
  if (!Game::HasInstance() || !Game::Instance().Ready) return;
  if (MustBeAway()) {
    // The test of Hiding keeps the outro from being started again on every frame while it plays.
    if (Visible && !Hiding) HideAnimated();
    return;
  }
  // A menu still playing its outro counts as visible here, so it is shown again only after it has
  // fully gone.
  if (!Visible) {
    ShowAnimated();
    Focus(nullptr);
  }
}
