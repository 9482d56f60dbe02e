#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class FacebookButton;
class GooglePlayButton;
class GuiButton;
class SoundButton;
class TextSource;

// The menu that sits on screen while the lander rests on a platform. Closed, it shows its
// menu button; opened, it unfolds a column of buttons one after the other, each taking the
// next slot (the authored positions of AllButtons, in order), so a button left out moves
// the rest up. It comes by itself on platforms from 10 on (earlier once a supply box was
// opened) while no other view is up, and leaves at a take-off, when another view comes up,
// or while the arrival HUD of a ship is shown. While the column is open, BackButton is
// active and the lander may not launch; the menu's sequences switch MenuButton and
// BackButton, the code never does.
class MenuPlatform : public GuiView {
 public:
  // The most buttons the column holds at once: one of the two ticket buttons, never both.
  static constexpr size_t MaxColumn = 10;
  static constexpr float OpenInterval = 0.04f;
  static constexpr float CloseInterval = 0.02f;

  std::vector<quor::Ref<GuiButton>> AllButtons;
  quor::Ref<GuiButton> MenuButton;
  quor::Ref<GuiButton> CharacterButton;
  quor::Ref<GuiButton> TicketButton;
  quor::Ref<GuiButton> TicketToGoButton;
  quor::Ref<GuiButton> SelfieButton;
  quor::Ref<GuiButton> BackButton;
  quor::Ref<::GooglePlayButton> GooglePlayButton;
  quor::Ref<GuiButton> ReplayKitButton;
  quor::Ref<::SoundButton> SoundButton;
  quor::Ref<::FacebookButton> FacebookButton;
  quor::Ref<GuiButton> BackToPlatformButton;
  quor::Ref<GuiButton> AchievementsButton;
  quor::Ref<GuiButton> ExpandButton;
  quor::Ref<GuiButton> LeaderboardButton;
  quor::Ref<GuiButton> PersonalizedAdsButton;
  quor::Ref<quor::Object> TicketStuffParent;
  quor::Ref<TextSource> CreditsToGoText;
  quor::Ref<TextSource> ToGoText;
  quor::Ref<TextSource> CharactersText;
  quor::Ref<TextSource> SelfiesText;
  quor::Ref<TextSource> BackToText;
  quor::Ref<TextSource> AchievementText;
  quor::Ref<TextSource> BestScoreText;
  std::vector<quor::Ref<GuiView>> ConcurrentViews;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  void Show() override;
  void ShowAnimated() override;
  void HideAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override { return true; }

  // The column's clicks.
  void Open();
  void Close();

  // No view of the registry outside `views` is visible.
  static bool OnlyVisibleViews(const std::vector<quor::Ref<GuiView>>& views);
  // BackButton active in the hierarchy: the column is open and launching is refused.
  bool ColumnOpen() const;
  const std::vector<quor::Ref<GuiButton>>& CurrentButtons() const { return currentButtons_; }
  const std::vector<glm::vec3>& ButtonOrder() const { return buttonOrder_; }

 private:
  void CheckSlots() const;
  void WireClicks();
  void BuildConcurrentViews();
  void SwapForJapanese();
  void FillColumn();
  // Runs one step of the fill; an error inside it is logged, and the steps after it run.
  void Step(const char* what, const std::function<void()>& step);
  void Add(GuiButton* button);
  bool MustBeAway() const;
  void StopOpenClose();
  quor::Routine OpenRoutine(quor::Ref<GuiButton> focus);
  quor::Routine CloseRoutine();
  quor::Routine SignIn();

  quor::RoutineHandle openCloseCoroutine_;
  std::vector<glm::vec3> buttonOrder_;
  std::vector<quor::Ref<GuiButton>> currentButtons_;
  // What the expand button would add; nothing ever does.
  std::vector<quor::Ref<GuiButton>> expandButtons_;
};
