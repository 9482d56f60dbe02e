#pragma once

#include <string>
#include <vector>

#include "interface/GuiButton.h"
#include "interface/GuiView.h"
#include "platform/scene/Ref.h"
#include "services/PositionServer.h"

namespace quor {
class Object;
class Renderer;
}  // namespace quor
class GuiScroll;
class TextSource;

// One marker of the ranking's axis: a platform number every 500 platforms.
class FriendRankingPlatformMarker : public GuiView {
 public:
  quor::Ref<TextSource> PlatformText;

  void Fields(quor::FieldVisitor& f) override;
};

// One entry of the ranking: a friend, or the player, at their platform on the axis.
class FriendRankingItem : public GuiButton {
 public:
  quor::Ref<TextSource> PlatformText;
  quor::Ref<TextSource> NameText;
  quor::Ref<TextSource> PositionText;
  quor::Ref<quor::Renderer> Picture;
  quor::Ref<quor::Object> YoBorder;
  PositionServer::PlayerPosition Friend;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;
};

// The player and their Facebook friends on one axis of platform numbers, a platform being a
// tenth of a unit, ranked by platform, with a marker every 500 platforms. Rebuilt when it
// starts, when it is shown and whenever the position server brings the friends' positions.
class FriendsRankingView : public GuiView {
 public:
  static constexpr int MarkerSpacing = 500;

  quor::Ref<GuiScroll> Scroll;
  quor::Ref<GuiButton> BackButton;
  quor::Ref<GuiButton> LogoutButton;
  quor::Ref<GuiButton> InviteButton;
  quor::Ref<FriendRankingPlatformMarker> PlatformMarkerTemplate;
  quor::Ref<TextSource> FriendsPlayingCounter;
  // Names of the sample entries shown when the view runs without a game.
  std::vector<std::string> SampleNames;

  // The player's rank in the last build that held them; 0 before.
  int MePosition = 0;

  // The registry's ranking, found (and registered) when needed; none without one.
  static FriendsRankingView* Find();

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  // The view's full-screen collider takes touches only while it is shown.
  void Show() override;
  void Hide() override;
  void ShowAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override { return true; }

  void UpdateFriends();
  void ShowMe();
  float PlatformToX(int platform) const;
  FriendRankingItem* MeItem() const { return meItem_.Get(); }
  // The entries of the last build, best first.
  const std::vector<PositionServer::PlayerPosition>& Entries() const { return entries_; }

 private:
  void MakeMarkers();
  void LayOut();

  quor::Ref<FriendRankingItem> meItem_;
  std::vector<PositionServer::PlayerPosition> entries_;
};
