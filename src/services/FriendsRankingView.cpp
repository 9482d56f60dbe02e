/*
 * Lays friends and the player out along a horizontal axis by the platform each has reached.
 * UpdateFriends gathers the entries, sorts them and stores them in entries_; LayOut then fills one
 * item per entry, records the player's item and rank, and has ShowMe scroll to it. PlatformToX
 * places items and platform markers alike, which keeps them lined up. OnBegin and each
 * ShowAnimated rebuild the list.
 */
#include "services/FriendsRankingView.h"

#include <algorithm>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/GuiScroll.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/app/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/Facebook.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(FriendRankingPlatformMarker);
QUOR_COMPONENT(FriendRankingItem);
QUOR_COMPONENT(FriendsRankingView);

void FriendRankingPlatformMarker::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("PlatformText", PlatformText);
}

void FriendRankingItem::Fields(quor::FieldVisitor& f) {
  GuiButton::Fields(f);
  f("PlatformText", PlatformText);
  f("NameText", NameText);
  f("PositionText", PositionText);
  f("Picture", Picture);
  f("YoBorder", YoBorder);
}

void FriendRankingItem::OnFrame() {
  GuiButton::OnFrame();
  quor::Transform& t = GetTransform();
  // Only items that hold an entry with a platform above 0 and have dropped below -10 are moved.
  if (Friend.Position <= 0 || t.LocalPosition().y >= -10.0f) return;
  // Knocked out of place: back to its spot on the axis.
  const auto* view = GetObject().GetComponentInParent<FriendsRankingView>(true);
  // Without a ranking view above it, the item keeps its own x and only its height is reset.
  const float x = view ? view->PlatformToX(Friend.Position) : t.LocalPosition().x;
  t.SetLocalPosition({x, quor::Random::Range(-0.5f, 0.5f), 0.0f});
}

void FriendsRankingView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Scroll", Scroll);
  f("BackButton", BackButton);
  f("LogoutButton", LogoutButton);
  f("InviteButton", InviteButton);
  f("PlatformMarkerTemplate", PlatformMarkerTemplate);
  f("FriendsPlayingCounter", FriendsPlayingCounter);
  f("SampleNames", SampleNames);
}

FriendsRankingView* FriendsRankingView::Find() {
  GuiViews* views = Gui::Views();
  return RegisteredView<FriendsRankingView>(views, views ? &views->FriendsRanking : nullptr);
}

void FriendsRankingView::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->FriendsRanking, *this);
}

void FriendsRankingView::OnBegin() {
  GuiView::OnBegin();
  quor::Ref<FriendsRankingView> self(this);
  if (BackButton) BackButton->Click = [self] {
    if (self) self->HideAnimated();
  };
  if (LogoutButton) LogoutButton->Click = [self] {
    if (Tarvik::Facebook::HasInstance()) Tarvik::Facebook::Instance().Logout();
    if (self) self->HideAnimated();
  };
  if (InviteButton) InviteButton->Click = [] {
    if (Tarvik::Facebook::HasInstance()) Tarvik::Facebook::Instance().InviteFriends();
  };
  // Sets the starting state; from then on Show and Hide switch the collider along with the view. A
  // view already visible by now keeps it on.
  if (Collider2D && !Visible) Collider2D->SetEnabled(false);
  MakeMarkers();
  UpdateFriends();
}

void FriendsRankingView::Show() {
  GuiView::Show();
  if (Collider2D) Collider2D->SetEnabled(true);
}

void FriendsRankingView::Hide() {
  GuiView::Hide();
  if (Collider2D) Collider2D->SetEnabled(false);
}

// Clones the template once for each multiple of MarkerSpacing up to and including LastPlatform.
// With a spacing of 100 and a last platform of 250, markers would stand at 100 and 200. The
// template stays inactive, and each clone is activated only after it is placed and labelled.
void FriendsRankingView::MakeMarkers() {
  if (!PlatformMarkerTemplate) return;
  quor::Object& original = PlatformMarkerTemplate->GetObject();
  original.SetActive(false);
  quor::Transform* parent = original.GetTransform().Parent();
  const glm::vec3 local = original.GetTransform().LocalPosition();
  for (int p = MarkerSpacing; p <= GameVars::LastPlatform; p += MarkerSpacing) {
    quor::Object* clone = quor::Object::Instantiate(original, parent);
    clone->SetName(original.Name() + " " + std::to_string(p));
    clone->GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    clone->GetTransform().SetLocalPosition({PlatformToX(p), local.y, local.z});
    if (auto* marker = clone->GetComponent<FriendRankingPlatformMarker>()) {
      if (marker->PlatformText) marker->PlatformText->SetInteger("P", p);
    }
    clone->SetActive(true);
  }
}

// Ten platforms make one unit, shifted left by a third of the scroll window. With a window 9 wide,
// platform 120 lands at 12 - 3 = 9; without a Scroll the shift is 0.
float FriendsRankingView::PlatformToX(int platform) const {
  const float window = Scroll ? Scroll->Window().Size().x : 0.0f;
  return static_cast<float>(platform) / 10.0f - window / 3.0f;
}

void FriendsRankingView::ShowAnimated() {
  GuiView::ShowAnimated();
  UpdateFriends();
  ShowMe();
  if (Gui* gui = Gui::Instance(); gui && BackButton) gui->UpdateFocus(BackButton.Get());
}

bool FriendsRankingView::OnMenuButton() {
  // A hidden view, or one already on its way out, returns false and leaves the press unhandled.
  if (!Visible || Hiding) return false;
  HideAnimated();
  return true;
}

void FriendsRankingView::ShowMe() {
  if (!meItem_ || !Scroll) return;
  const float x = meItem_->GetTransform().LocalPosition().x;
  // The content moves opposite to the item: an item at x 9 asks for offset -9, which ClampOffset
  // may then limit.
  Scroll->TargetOffset = Scroll->ClampOffset({-x, 0.0f, 0.0f});
}

void FriendsRankingView::UpdateFriends() {
  std::vector<PositionServer::PlayerPosition> entries;
  // A copy, so adding the player and sorting leave the server's own list alone.
  if (PositionServer::HasInstance()) entries = PositionServer::Instance().FriendsList;
  if (!Game::HasInstance()) {
    // A view on its own (a layout scene): sample entries to see it filled.
    for (int i = 0; i < 50 && !SampleNames.empty(); ++i) {
      PositionServer::PlayerPosition sample;
      sample.Id = std::to_string(quor::Random::Range(1, 1000000));
      sample.Position = quor::Random::Range(1, 10001);
      // Used as an index, so this relies on Range leaving out its upper end; the positions above
      // therefore run from 1 to 10000.
      sample.Name = SampleNames[static_cast<size_t>(quor::Random::Range(0, static_cast<int>(SampleNames.size())))];
      entries.push_back(std::move(sample));
    }
  }
  // Set before the player is added, so it counts friends only: with 3 friends it shows 3 while the
  // list gets 4 rows.
  if (FriendsPlayingCounter) FriendsPlayingCounter->SetInteger("N", static_cast<int>(entries.size()));
  if (Tarvik::Facebook::HasInstance() && Tarvik::Facebook::Instance().Me) {
    PositionServer::PlayerPosition me;
    me.Id = Tarvik::Facebook::Instance().Me->Id;
    me.Name = ScriptLocalization::Me();
    me.Position = SaveGame::Instance().LanderPlatform();
    entries.push_back(std::move(me));
  }
  // Highest platform first. The sort is stable and the player was added last, so a friend on the
  // same platform stays ahead: with both at 120, the friend ranks 1 and the player 2.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.Position > b.Position; });
  entries_ = std::move(entries);
  LayOut();
}

void FriendsRankingView::LayOut() {
  if (!Scroll || !Scroll->Content) return;
  std::vector<FriendRankingItem*> items = Scroll->Content->GetComponentsInChildren<FriendRankingItem>(true);
  if (items.empty()) return;
  // All items are hidden first, so a list shorter than the last one leaves no old rows showing.
  for (FriendRankingItem* item : items) item->GetObject().SetActive(false);
  meItem_.Reset();

  const bool facebook = Tarvik::Facebook::HasInstance();
  const Tarvik::Facebook* fb = facebook ? &Tarvik::Facebook::Instance() : nullptr;
  quor::Object& first = items.front()->GetObject();
  float widest = 0.0f;
  for (size_t r = 0; r < entries_.size(); ++r) {
    const PositionServer::PlayerPosition& entry = entries_[r];
    // Items are reused and cloned only when they run out: 5 entries on 3 items make 2 clones.
    // Clones share the first item's parent, so the next call finds them among the children.
    if (r >= items.size()) {
      quor::Object* clone = quor::Object::Instantiate(first, first.GetTransform().Parent());
      clone->GetTransform().SetLocalScale(first.GetTransform().LocalScale());
      items.push_back(clone->GetComponent<FriendRankingItem>());
    }
    FriendRankingItem* item = items[r];
    const int rank = static_cast<int>(r) + 1;
    const bool mine = fb && fb->Me && entry.Id == fb->Me->Id;
    if (mine) {
      meItem_.Reset(item);
      MePosition = rank;
    }
    item->GetObject().SetActive(true);
    // OnFrame reads this entry to put the item back in place.
    item->Friend = entry;
    if (item->NameText) item->NameText->SetString("Name", entry.Name);
    if (item->PlatformText) item->PlatformText->SetInteger("N", entry.Position);
    if (item->PositionText) item->PositionText->SetInteger("N", rank);
    if (fb) StartRoutine(Tarvik::Facebook::LoadUserImage(entry.Id, item->Picture));
    if (item->YoBorder) item->YoBorder->SetActive(mine);
    const float x = PlatformToX(entry.Position);
    item->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    // Starting from 0, widest ignores entries whose x is negative, such as those on low platforms.
    widest = std::max(widest, x);
  }
  const float window = Scroll->Window().Size().x;
  // One window of room beyond the farthest item. With a window of 9 and a top platform of 600,
  // that item stands at 57 and the content is 66 wide.
  Scroll->ContentSize = {widest + window, Scroll->ContentSize.y, Scroll->ContentSize.z};
  // Comes last, because it needs the player's item placed and the content size set.
  ShowMe();
}
