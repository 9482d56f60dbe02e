/*
 * Reads one input snapshot per frame and turns it into calls on views: fingers and the mouse are
 * matched to a view by raycast, while direction, back and confirm input work from the focused
 * view. Per-finger state lives in touches_, where the mouse and the confirm key share id 0; a grab
 * stored there keeps TouchBegan from starting another touch until it is released. The live root is
 * stored on wake, so Instance works before OnBegin has hidden the views and fetched the input
 * player.
 */
#include "interface/Gui.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputSnapshot.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

QUOR_COMPONENT(Gui);

namespace {

constexpr int TouchCapacity = 10;
constexpr size_t TouchWarningCount = 100;
constexpr float HitDistance = 100.0f;
// cos 60 degrees, as the focus search has always compared it.
constexpr float DirectionCosine = 0.49999997f;

// The root as found on first use, for one run; a Ref reads as none once its root is gone.
// The Gui that woke first and still lives; none until scene "Gui" wakes.
struct StoredRoot {
  quor::Ref<Gui> root;
};

quor::Ref<Gui>& Stored() { return quor::RunState::Get<StoredRoot>().root; }

// Compares x and y only; equal edges still count as covered.
bool Covers(const quor::Bounds& outer, const quor::Bounds& inner) {
  const glm::vec3 a0 = outer.Min(), a1 = outer.Max(), b0 = inner.Min(), b1 = inner.Max();
  return a1.x >= b1.x && a1.y >= b1.y && a0.x <= b0.x && a0.y <= b0.y;
}

void CollectButtons(quor::Object& o, std::vector<GuiButton*>& out) {
  if (!o.ActiveInHierarchy()) return;
  for (auto& c : o.Components()) {
    if (auto* b = dynamic_cast<GuiButton*>(c.get()); b && c->IsAlive()) out.push_back(b);
  }
  for (auto& child : o.Children()) CollectButtons(*child, out);
}

}  // namespace

void Gui::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("TextLoop", TextLoop);
  f("Views", views_);
  f("GuiCamera", GuiCamera);
  f("SecondaryCamera", SecondaryCamera);
}

Gui* Gui::Instance() { return Stored().Get(); }

GuiViews* Gui::Views() {
  Gui* gui = Instance();
  return gui ? gui->views_.Get() : nullptr;
}

void Gui::OnWake() {
  // A duplicate destroys its own object and returns before touching the stored root. A stored root
  // that has died reads as null, so one waking later can take its place.
  if (Gui* stored = Stored().Get(); stored && stored != this) {
    quor::Log::Error("There are two instances of Gui!");
    quor::Object::Destroy(&GetObject());
    return;
  }
  // Known from its wake on, so that nothing searches the scenes for it.
  Stored().Reset(this);
  GetTransform().SetPosition(glm::vec3(-500.0f, 0.0f, 0.0f));
  touches_.reserve(TouchCapacity);
}

void Gui::OnBegin() {
  // Touch settings made between wake and begin are lost here: touch is enabled again and the view
  // restriction is lifted.
  enabled_ = true;
  onlyTouchViews_.clear();
  guiLayer_ = quor::Layers::NameToLayer("Gui");
  HideAll();
  inputPlayer_ = quor::InputPlayer::System();
}

void Gui::OnTeardown() {
  // A duplicate being torn down is not the stored root and must leave the entry alone.
  if (Stored().Identity() == this) Stored().Reset();
}

void Gui::RunOnInstance(quor::Component& context, std::function<void()> onInstance) {
  if (HasInstance()) {
    if (onInstance) onInstance();
    return;
  }
  context.StartRoutine(LoadAndRun(std::move(onInstance)));
}

// The action is taken by value because a coroutine keeps such parameters in its own frame; a
// reference could dangle after the first wait.
quor::Routine Gui::LoadAndRun(std::function<void()> onInstance) {
  // The scene manager knows whether a load is under way, so no flag can be left behind
  // by a routine whose host died before the load ended.
  auto& scenes = quor::SceneManager::Get();
  if (!scenes.IsLoading("Gui")) scenes.LoadAdditive("Gui");
  // The load takes frames of its own; the views have begun by the end of the frame it ends in.
  co_await quor::EndOfFrame();
  // The body runs before the test, so a second frame end is awaited even if the load has already
  // finished.
  do {
    co_await quor::EndOfFrame();
  } while (scenes.IsLoading("Gui"));
  if (onInstance) onInstance();
}

bool Gui::AndroidTV() { return quor::Application::Platform() == quor::RuntimePlatform::AndroidTV; }

glm::vec3 Gui::DirectionToVector(Direction direction) {
  switch (direction) {
    case Direction::Left: return {-1.0f, 0.0f, 0.0f};
    case Direction::Right: return {1.0f, 0.0f, 0.0f};
    case Direction::Down: return {0.0f, -1.0f, 0.0f};
    case Direction::Up: break;
  }
  return {0.0f, 1.0f, 0.0f};
}

void Gui::ChangeLayer(quor::Object& object, int source, int target) {
  // An object on another layer keeps it, but its children are still visited.
  if (object.Layer() == source) object.SetLayer(target);
  for (auto& child : object.Children()) ChangeLayer(*child, source, target);
}

GuiView* Gui::OnlyTouchView() const {
  // Gives just the first entry of the list, which reads as null if that view has died.
  for (auto& v : onlyTouchViews_) return v.Get();
  return nullptr;
}

void Gui::SetOnlyTouchView(GuiView* view) {
  onlyTouchViews_.clear();
  // A null view lifts the restriction, because CanTouch treats an empty list as no limit.
  if (view) onlyTouchViews_.emplace_back(view);
}

void Gui::SetOnlyVisibleView(GuiView* view) {
  const int ui = quor::Layers::NameToLayer("UI"), single = quor::Layers::NameToLayer("UISingle");
  // The old view goes back before the new one is moved. With the same view passed twice, the
  // reverse order would leave it on "UI" while the camera draws "UISingle".
  if (GuiView* old = onlyVisibleView_.Get()) ChangeLayer(old->GetObject(), single, ui);
  if (view) ChangeLayer(view->GetObject(), ui, single);
  if (quor::Camera* camera = GuiCamera.Get()) camera->CullingMask = quor::Layers::Mask({view ? "UISingle" : "UI"});
  onlyVisibleView_.Reset(view);
}

// Reaches direct children of the root only; views nested deeper are not hidden themselves.
void Gui::HideAll() {
  for (auto& child : GetObject().Children()) {
    if (auto* view = child->GetComponent<GuiView>()) view->Hide();
  }
}

// Frame

void Gui::OnFrame() {
  const quor::InputSnapshot& input = quor::Input::Current();
  // Direction input is handled here first, so a back or confirm press in the same frame acts on
  // the newly focused view.
  if (TV()) UpdateTV(input);
  else UpdateTouch(input);
  BackKey(input);
  Confirm(input);
}

void Gui::UpdateTV(const quor::InputSnapshot& input) {
  using K = quor::KeyCode;
  if (input.KeyDown(K::LeftArrow)) FocusNextButton(Direction::Left);
  if (input.KeyDown(K::RightArrow)) FocusNextButton(Direction::Right);
  if (input.KeyDown(K::UpArrow)) FocusNextButton(Direction::Up);
  if (input.KeyDown(K::DownArrow)) FocusNextButton(Direction::Down);
  CheckJoystick(input);
}

void Gui::CheckJoystick(const quor::InputSnapshot&) {
  if (!inputPlayer_) return;
  if (inputPlayer_->GetButtonDown(4)) FocusNextButton(Direction::Left);
  if (inputPlayer_->GetButtonDown(5)) FocusNextButton(Direction::Right);
  if (inputPlayer_->GetButtonDown(7)) FocusNextButton(Direction::Down);
  if (inputPlayer_->GetButtonDown(6)) FocusNextButton(Direction::Up);
}

void Gui::UpdateTouch(const quor::InputSnapshot& input) {
  CheckJoystick(input);
  // The input layer reports the left mouse button as a finger too; here only real fingers count.
  const bool anyTouch = std::any_of(input.Touches.begin(), input.Touches.end(), [](const quor::Touch& t) { return !t.Mouse; });
  if (!anyTouch) {
    // Once a real finger has been seen, the mouse path stays off for the rest of this root's life.
    if (supportsTouch_) return;
    const glm::vec3 mouse(input.MousePosition, 0.0f);
    if (input.MouseButtonDown(0)) {
      TouchBegan(0, mouse);
      // Remembered so that a missed release event is made up for: when the button is later found
      // not held, the touch is still ended.
      mouseButtonDown_ = true;
    } else if (input.MouseButtonUp(0) || (mouseButtonDown_ && !input.MouseButton(0))) {
      TouchEnded(0, mouse);
      mouseButtonDown_ = false;
    }
    FindTouch(0).Position = mouse;
    UpdateHover(mouse);
    return;
  }
  supportsTouch_ = true;
  for (const quor::Touch& touch : input.Touches) {
    if (touch.Mouse) continue;
    const glm::vec3 p(touch.Position, 0.0f);
    if (touch.Phase == quor::TouchPhase::Began) TouchBegan(touch.FingerId, p);
    else if (touch.Phase == quor::TouchPhase::Ended) TouchEnded(touch.FingerId, p);
    // Written after the handlers have run, so inside them GetTouchPosition still gives the earlier
    // position, or zero for a slot just created.
    FindTouch(touch.FingerId).Position = p;
  }
}

void Gui::BackKey(const quor::InputSnapshot& input) {
  const bool back = input.KeyDown(quor::KeyCode::Escape) || (inputPlayer_ && inputPlayer_->GetButtonDown(3));
  if (!back) return;
  // The focused view is asked first, then its ancestors; the first to return true uses up the key.
  for (GuiView* v = FocusView.Get(); v; v = v->Parent.Get()) {
    if (v->OnMenuButton()) return;
  }
  GuiViews* views = Views();
  GuiView* menu = views ? views->MenuPlatform.Get() : nullptr;
  if (!menu || !menu->Visible || menu->Hiding) return;
  // A key the platform menu used for one of its buttons is spent; otherwise it asks to leave.
  if (menu->OnMenuButton()) return;
  // The registry cannot be null here, since a non-null menu was read from it.
  GuiView* exit = views->ExitPrompt.Get();
  if (exit && !exit->Visible) exit->ShowAnimated();
}

void Gui::Confirm(const quor::InputSnapshot& input) {
  const bool tvBox = AndroidTV();
  const bool down = input.KeyDown(quor::KeyCode::Space) || (tvBox && input.ButtonDown(quor::ControllerButton::A)) ||
                    (inputPlayer_ && inputPlayer_->GetButtonDown(2));
  const bool up = input.KeyUp(quor::KeyCode::Space) || (tvBox && input.ButtonUp(quor::ControllerButton::A)) ||
                  (inputPlayer_ && inputPlayer_->GetButtonUp(2));
  GuiView* focus = FocusView.Get();
  // A focused view on an inactive object keeps the focus but hears neither press nor release.
  const bool focusActive = focus && focus->GetObject().ActiveInHierarchy();
  if (down) {
    GuiViews* views = Views();
    GuiView* menu = views ? views->MenuPlatform.Get() : nullptr;
    // With nothing focused on a TV box, confirm is passed to the platform menu as if it were the
    // menu button.
    if (tvBox && !focus && menu && menu->Visible && !menu->Hiding) menu->OnMenuButton();
    else if (focusActive) focus->OnTouchBegan(0, focus->Bounds.Center);
  }
  if (up && focusActive) {
    // A key has no position that could slide off the view, so the release is reported as inside.
    focus->OnTouchEnded(0, focus->Bounds.Center, true);
    // The press grabbed touch 0; left held, it would swallow the next click or touch.
    if (FindGrabTouch(0) == focus) ReleaseGrabTouch(0);
  }
}

// Touch routing

void Gui::TouchBegan(int index, const glm::vec3& point) {
  // While one touch is grabbed, a second finger cannot press anything.
  if (IsGrabbingAny()) return;
  for (GuiView* v = FindViewInPosition(point); v; v = v->Parent.Get()) {
    // A view that may not be touched is passed over, but its parent is still asked.
    if (CanTouch(v) && v->OnTouchBegan(index, point)) return;
  }
}

void Gui::TouchEnded(int index, const glm::vec3& point) {
  GuiView* grab = FindTouch(index).Grab.Get();
  GuiView* under = FindViewInPosition(point);
  // The grabber is asked first even if the finger has left it. Pressed on A and released over an
  // unrelated B, A is told false and B hears nothing. An ancestor reached by bubbling up from the
  // view under the finger is told false as well.
  for (GuiView* v = grab ? grab : under; v; v = v->Parent.Get()) {
    if (CanTouch(v) && v->OnTouchEnded(index, point, v == under)) break;
  }
  // Looked up again rather than kept from above, because a handler may add a touch and move the
  // vector's elements.
  FindTouch(index).Grab.Reset();
}

GuiView* Gui::FindViewInPosition(const glm::vec3& screenPoint) {
  if (quor::Camera* camera = GuiCamera.Get()) {
    const quor::Ray ray = camera->ScreenPointToRay(glm::vec2(screenPoint));
    // An index taken as a mask: the views' colliders sit on layers it covers.
    const int n = quor::Physics2D::RaycastNonAlloc(glm::vec2(ray.Origin), glm::vec2(ray.Direction), hits_, HitDistance,
                                                   static_cast<uint32_t>(guiLayer_));
    for (int i = 0; i < n; ++i) {
      auto* view = hits_[static_cast<size_t>(i)].collider->GetComponent<GuiView>();
      // Hits without a view, or with one that may not be touched, are stepped over, so a blocked
      // view does not shield what lies behind it.
      if (view && CanTouch(view)) return view;
    }
  }
  if (quor::Camera* secondary = SecondaryCamera.Get()) {
    const quor::Ray ray = secondary->ScreenPointToRay(glm::vec2(screenPoint));
    quor::RaycastHit hit;
    if (quor::Physics::Raycast(ray.Origin, ray.Direction, hit, HitDistance) && hit.HitCollider) {
      // Returned without the CanTouch test applied to flat hits; the touch loops make that test
      // themselves.
      return hit.HitCollider->GetComponent<GuiView>();
    }
  }
  return nullptr;
}

// Finds the slot of this id, else reuses the first slot without a grab, else appends one. Even a
// plain query can therefore claim a slot: with 0 free and 1 grabbed, asking for 2 turns slot 0
// into touch 2 and drops its position. The reference is good only until the next call that may add
// or reuse a slot.
Gui::Touch& Gui::FindTouch(int index) {
  for (Touch& t : touches_) {
    if (t.Id == index) return t;
  }
  for (Touch& t : touches_) {
    if (!t.Grab) {
      t = Touch{index, {}, glm::vec3(0.0f)};
      return t;
    }
  }
  touches_.push_back(Touch{index, {}, glm::vec3(0.0f)});
  // A slot is appended only when all the others are grabbed, so a long list means many grabs are
  // still held.
  if (touches_.size() > TouchWarningCount) {
    quor::Log::Error("Touches array is too large: " + std::to_string(touches_.size()) + " items.");
  }
  return touches_.back();
}

void Gui::GrabTouch(GuiView* view, int index) { FindTouch(index).Grab.Reset(view); }
GuiView* Gui::FindGrabTouch(int index) { return FindTouch(index).Grab.Get(); }
void Gui::ReleaseGrabTouch(int index) { FindTouch(index).Grab.Reset(); }

void Gui::CancelGrabTouches() {
  // Walks by index and rereads the size because OnTouchCancel may call back into FindTouch and
  // grow the vector, which would invalidate iterators.
  for (size_t i = 0; i < touches_.size(); ++i) {
    GuiView* grab = touches_[i].Grab.Get();
    if (!grab) continue;
    // The view hears the finger id it grabbed.
    grab->OnTouchCancel(touches_[i].Id);
    touches_[i].Grab.Reset();
  }
}

bool Gui::IsGrabbing(const GuiView* view) const {
  // Testing the grab first keeps a null view from matching free slots, which also read as null.
  return std::any_of(touches_.begin(), touches_.end(), [view](const Touch& t) { return t.Grab && t.Grab.Get() == view; });
}

bool Gui::IsGrabbingAny() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return static_cast<bool>(t.Grab); });
}

glm::vec3 Gui::GetTouchPosition(int index) { return FindTouch(index).Position; }

bool Gui::CanTouch(const GuiView* view) const {
  if (!enabled_ || !view || !view->TouchEnabledInHierarchy()) return false;
  // An entry whose view has died still keeps the list non-empty, so the restriction holds until
  // the list is replaced.
  if (onlyTouchViews_.empty()) return true;
  // A listed view admits everything below it: a button passes if its Parent chain reaches an
  // allowed panel.
  for (const GuiView* v = view; v; v = v->Parent.Get()) {
    for (auto& allowed : onlyTouchViews_) {
      if (allowed.Get() == v) return true;
    }
  }
  return false;
}

// Hover and focus

void Gui::UpdateHover(const glm::vec3& point) {
  // Hover is frozen while the pointer is held by a view.
  if (FindTouch(0).Grab) return;
  GuiView* view = FindViewInPosition(point);
  GuiView* old = Hover.Get();
  if (view == old) return;
  // The new view is told before the old one, and Hover still names the old one during both calls.
  if (view) view->OnHoverBegan(point);
  if (old) old->OnHoverEnded(point);
  Hover.Reset(view);
}

void Gui::UpdateFocus(GuiView* view) {
  GuiView* old = FocusView.Get();
  if (view == old) return;
  // Focus reuses the hover calls, with a zero point because no pointer is involved. Passing null
  // just clears the focus.
  if (view) view->OnHoverBegan(glm::vec3(0.0f));
  if (old) old->OnHoverEnded(glm::vec3(0.0f));
  FocusView.Reset(view);
  // Raised last, so listeners already find the new view in FocusView.
  FocusChanged.Raise(view);
}

void Gui::UpdateFocus(const glm::vec3& screenPoint) {
  if (FindTouch(0).Grab) return;
  UpdateFocus(FindViewInPosition(screenPoint));
}

void Gui::FocusNextButton(Direction direction) {
  quor::Camera* camera = GuiCamera.Get();
  if (!camera) return;
  const glm::vec2 screen(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
  // Centre and size in pixels: a 1920 by 1080 camera gives centre (960, 540) and size (1920,
  // 1080).
  const quor::Bounds screenBox(glm::vec3(screen * 0.5f, 0.0f), glm::vec3(screen, 0.0f));

  buttonList_.clear();
  CollectButtons(GetObject(), buttonList_);
  // Bounds are refreshed here, before anything below compares them. A button off screen stays in
  // the list if its scroll area overlaps the screen, so focus can reach entries scrolled out of
  // sight.
  std::erase_if(buttonList_, [&](GuiButton* b) {
    b->UpdateBounds(*camera);
    if (b->Bounds.Intersects(screenBox)) return false;
    GuiScroll* scroll = b->Scroll.Get();
    if (!scroll) return true;
    scroll->UpdateBounds(*camera);
    return !scroll->Bounds.Intersects(screenBox);
  });

  GuiView* focus = FocusView.Get();
  const glm::vec3 reference = focus ? focus->Bounds.Center : screenBox.Center;

  // Which candidates some listed button covers, against the whole list.
  auto covered = [&](const GuiButton* c) {
    const float cz = c->GetTransform().Position().z;
    for (const GuiButton* b : buttonList_) {
      // Between two flat buttons the one with the lower z covers the other; a flat button over one
      // with a solid collider covers it whatever their z.
      const bool flatOverFlat = b->GetTransform().Position().z < cz && b->Collider2D && c->Collider2D;
      const bool flatOverSolid = b->Collider2D && c->Collider;
      if ((flatOverFlat || flatOverSolid) && Covers(b->Bounds, c->Bounds)) return true;
    }
    return false;
  };
  // Marked rather than erased, because a button that is itself covered must still count as a cover
  // for others.
  std::vector<bool> drop(buttonList_.size());
  for (size_t i = 0; i < buttonList_.size(); ++i) drop[i] = covered(buttonList_[i]);

  const glm::vec3 dir = DirectionToVector(direction);
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  GuiButton* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < buttonList_.size(); ++i) {
    GuiButton* b = buttonList_[i];
    if (drop[i]) continue;
    glm::vec3 d = b->Bounds.Center - reference;
    d.z = 0.0f;
    const float length = glm::length(d);
    // The length test comes first to avoid dividing by zero. Going right, an offset of (100, 50)
    // has cosine 0.89 and passes, while (50, 100) has 0.45 and fails.
    if (length <= 0.0f || glm::dot(d / length, dir) < DirectionCosine) continue;
    // A plain button without handlers does nothing when pressed, but a derived class may act
    // through its overrides, so it counts as having an action.
    const bool hasAction = b->Click || b->Down || b->Up || typeid(*b) != typeid(GuiButton);
    if (!b->Focusable || !CanTouch(b) || !hasAction) continue;
    if (b == focus) continue;
    const float along = vertical ? std::abs(d.y) : std::abs(d.x);
    const float across = vertical ? std::abs(d.x) : std::abs(d.y);
    // Sideways distance costs double: going right, (100, 50) scores 200 and loses to (180, 0) with
    // 180, although it is nearer.
    const float score = along + 2.0f * across;
    // The strict comparison leaves a tie with the button found first in the tree.
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  // Without a candidate the focus stays where it is.
  if (best) UpdateFocus(best);
}
