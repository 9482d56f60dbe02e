/*
 * Shows, hides and animates a GUI element and answers where it can be touched. At wake the child
 * objects are split into sequences, found by name, and plain children, which Show and Hide switch.
 * One sequence at a time is current: Play and the GoTo methods pass through MakeCurrent, which
 * first stops the one before. The methods ending in Single act on a sequence beside the current
 * one, without changing it. Parent links between views let a disabled view block touches for those
 * below it.
 */
#include "interface/GuiView.h"

#include <cmath>

#include "core/GameInput.h"
#include "interface/Gui.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

QUOR_COMPONENT(GuiView);

namespace {

constexpr std::string_view SequenceSuffix = "Sequence";

// "UpSequence" and "Up" both give the key "Up", so children may be named either way.
std::string SequenceKey(const std::string& name) {
  if (name.size() >= SequenceSuffix.size() && name.ends_with(SequenceSuffix)) {
    return name.substr(0, name.size() - SequenceSuffix.size());
  }
  return name;
}

}  // namespace

void GuiView::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("ZIndex", ZIndex);
}

void GuiView::OnWake() {
  Collider.Reset(GetComponent<quor::Collider>());
  Collider2D.Reset(GetComponent<quor::Collider2D>());
  FindParent();
  CollectSequences();
  // Comes last, since the view shown by the test root needs its sequences collected.
  if (!GetObject().Parent()) BuildTestRootIfAlone();
}

void GuiView::OnParentChanged() {
  // A parent already found is kept; the search runs only while there is none.
  if (!Parent) FindParent();
}

void GuiView::FindParent() {
  for (quor::Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (auto* view = o->GetComponent<GuiView>()) {
      Parent.Reset(view);
      return;
    }
  }
}

// Sequence objects are switched off until they are played or set to a frame. If two children give
// the same key, the later one is kept.
void GuiView::CollectSequences() {
  Sequences.clear();
  children_.clear();
  for (auto& child : GetObject().Children()) {
    if (!child->IsAlive()) continue;
    if (auto* sequence = child->GetComponent<quor::Sequence>()) {
      // Initialised on first use, once the view's own wake (a button's "Content") has run.
      Sequences[SequenceKey(child->Name())].Reset(sequence);
      child->SetActive(false);
    } else {
      children_.emplace_back(child.get());
    }
  }
}

bool GuiView::BuildTestRootIfAlone() {
  auto& scenes = quor::SceneManager::Get();
  // With another scene loaded or a Gui present, the parentless view is switched off instead of
  // getting a root of its own.
  if (scenes.LoadedScenes().size() > 1 || Gui::HasInstance()) {
    GetObject().SetActive(false);
    return false;
  }
  quor::Log::Info("Create test Gui");
  quor::Object* root = quor::Object::Create("Gui");
  quor::Object* cameraObject = quor::Object::Create("GuiCamera", &root->GetTransform());
  cameraObject->GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0.0f, 0.0f, -15.0f));
  auto* camera = cameraObject->AddComponent<quor::Camera>();
  camera->Orthographic = true;
  camera->ClearFlags = quor::CameraClearFlags::SolidColor;
  camera->CullingMask = quor::Layers::Mask({"UI"});
  // The root wakes with its components as they are added; its camera must be set first.
  Gui* gui = root->AddComponent<Gui>();
  gui->GuiCamera.Reset(camera);
  root->AddComponent<GameInput>();
  root->AddComponent<quor::AudioListener>();
  GetTransform().SetParent(&root->GetTransform());
  ShowAnimatedInNextFrame();
  return true;
}

void GuiView::OnFrame() {
  quor::Sequence* current = lastSequence_.Get();
  if (!current || !onSequenceEnd_) return;
  // Both tests are needed: a sequence paused or stopped partway is not playing either, but has not
  // reached its last frame.
  if (!current->IsPlaying() && current->CurrentFrame() == current->GetLength()) {
    // Taken out before the call, so it runs once and may itself start a sequence with a new
    // callback.
    Action end = std::exchange(onSequenceEnd_, nullptr);
    end();
  }
}

void GuiView::Show() {
  SetTouchEnabled(true);
  Hiding = false;
  Visible = true;
  for (auto& child : children_) {
    if (quor::Object* o = child.Get()) o->SetActive(true);
  }
}

void GuiView::Hide() {
  Hiding = false;
  Visible = false;
  for (auto& child : children_) {
    if (quor::Object* o = child.Get()) o->SetActive(false);
  }
}

void GuiView::ShowAnimated() {
  Show();
  if (HasSequence("Intro")) Play("Intro");
}

void GuiView::HideAnimated() {
  if (!Visible || Hiding) return;
  Hiding = true;
  // Touches are refused from the start of the outro, while Hide waits for its end. Show turns them
  // on again.
  SetTouchEnabled(false);
  if (!HasSequence("Outro")) {
    Hide();
    return;
  }
  Play("Outro", [this] { Hide(); });
}

bool GuiView::HasSequence(const std::string& name) const { return Woken() && FindSequence(name) != nullptr; }

quor::Sequence* GuiView::FindSequence(const std::string& name) const {
  auto it = Sequences.find(name);
  return it == Sequences.end() ? nullptr : it->second.Get();
}

void GuiView::LogMissing(const std::string& name) const {
  quor::Log::Error("Trying to play sequence " + name + " in " + GetObject().Name());
}

// Cutting a sequence short still runs its end callback, so an interrupted "Outro" hides the view.
// The current sequence is cleared first, so the callback sees none.
void GuiView::StopCurrentSequence() {
  quor::Sequence* current = lastSequence_.Get();
  if (!current) {
    lastSequence_.Reset();
    return;
  }
  current->Stop();
  current->GetObject().SetActive(false);
  lastSequence_.Reset();
  if (Action end = std::exchange(onSequenceEnd_, nullptr)) end();
}

// The old sequence is stopped before the lookup, so an unknown name is logged and leaves the view
// with no current sequence. The new one is left active and stopped, ready for Play or SetFrame.
quor::Sequence* GuiView::MakeCurrent(const std::string& name) {
  StopCurrentSequence();
  quor::Sequence* sequence = FindSequence(name);
  if (!sequence) {
    LogMissing(name);
    return nullptr;
  }
  lastSequence_.Reset(sequence);
  sequence->GetObject().SetActive(true);
  sequence->Stop();
  return sequence;
}

void GuiView::Play(const std::string& name, Action onSequenceEnd) {
  quor::Sequence* sequence = MakeCurrent(name);
  if (!sequence) return;
  // Stored only after MakeCurrent, which would otherwise run the new callback as the end of the
  // old sequence. If the name is unknown, the callback is dropped without being called.
  onSequenceEnd_ = std::move(onSequenceEnd);
  sequence->Play();
}

void GuiView::PauseCurrentSequence() {
  if (quor::Sequence* current = lastSequence_.Get()) current->Pause();
}

void GuiView::ResumeCurrentSequence() {
  if (quor::Sequence* current = lastSequence_.Get()) current->Resume();
}

void GuiView::GoToFirstFrame(const std::string& name) {
  if (quor::Sequence* sequence = MakeCurrent(name)) sequence->SetFrame(0);
}

void GuiView::GoToLastFrame(const std::string& name) {
  if (quor::Sequence* sequence = MakeCurrent(name)) sequence->SetFrame(sequence->GetLength());
}

void GuiView::GoToFrameProportional(const std::string& name, float fraction) {
  if (quor::Sequence* sequence = MakeCurrent(name)) {
    // A fraction of 0.25 in a sequence of length 60 gives frame 15.
    sequence->SetFrame(quor::Mathf::RoundToInt(static_cast<float>(sequence->GetLength()) * fraction));
  }
}

// Leaves lastSequence_ alone, so this can run over the current sequence, as a button's focus
// sequences do over "Up" or "Down". No end callback belongs to it.
void GuiView::PlaySingle(const std::string& name) {
  quor::Sequence* sequence = FindSequence(name);
  if (!sequence) return LogMissing(name);
  sequence->GetObject().SetActive(true);
  sequence->Play();
}

void GuiView::StopSingle(const std::string& name) {
  quor::Sequence* sequence = FindSequence(name);
  if (!sequence) return LogMissing(name);
  sequence->Stop();
  sequence->GetObject().SetActive(false);
}

// The object stays active so that the last frame remains visible, unlike StopSingle, which
// switches it off.
void GuiView::GoToLastFrameSingle(const std::string& name) {
  quor::Sequence* sequence = FindSequence(name);
  if (!sequence) return LogMissing(name);
  sequence->GetObject().SetActive(true);
  sequence->Stop();
  sequence->SetFrame(sequence->GetLength());
}

bool GuiView::IsPlayingSingle(const std::string& name) const {
  quor::Sequence* sequence = FindSequence(name);
  return sequence && sequence->IsPlaying();
}

bool GuiView::IsPlaying() const {
  quor::Sequence* current = lastSequence_.Get();
  return current && current->IsPlaying();
}

bool GuiView::IsPlayingSequence(const std::string& name) const {
  // IsPlaying guarantees a current sequence, so an unknown name, which finds null, cannot match.
  return IsPlaying() && lastSequence_.Get() == FindSequence(name);
}

void GuiView::SetTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (quor::Collider2D* c = Collider2D.Get()) c->SetEnabled(enabled);
}

// One disabled view anywhere up the Parent chain is enough to refuse touches, even if this view's
// own flag is on.
bool GuiView::TouchEnabledInHierarchy() const {
  for (const GuiView* v = this; v; v = v->Parent.Get()) {
    if (!v->touchEnabled_) return false;
  }
  return true;
}

// The 2D collider comes first when both exist; with neither, the bounds are empty.
quor::Bounds GuiView::ColliderBounds() const {
  if (quor::Collider2D* c = Collider2D.Get()) return c->GetBounds();
  if (quor::Collider* c = Collider.Get()) return c->GetBounds();
  return {};
}

// Turns the collider's world bounds into screen pixels: corners at (100, 200) and (300, 260) give
// centre (200, 230) and size 200 by 60. The view gets a zero-sized box at FarOff when it has no
// collider, when either collider is disabled, or when a corner lies nearer than the near plane.
void GuiView::UpdateBounds(const quor::Camera& camera) {
  quor::Collider2D* flat = Collider2D.Get();
  quor::Collider* solid = Collider.Get();
  const bool any = flat || solid;
  const bool allEnabled = (!flat || flat->Enabled()) && (!solid || solid->Enabled());
  if (any && allEnabled) {
    const quor::Bounds world = ColliderBounds();
    const glm::vec3 a = camera.WorldToScreenPoint(world.Min());
    const glm::vec3 b = camera.WorldToScreenPoint(world.Max());
    if (a.z >= camera.NearClipPlane && b.z >= camera.NearClipPlane) {
      glm::vec3 center = (a + b) * 0.5f;
      // Depth is dropped from the centre, leaving a position on the screen plane.
      center.z = 0.0f;
      Bounds = quor::Bounds(center, glm::abs(b - a));
      return;
    }
  }
  Bounds = quor::Bounds(glm::vec3(FarOff), glm::vec3(0.0f));
}

// The walk starts at this view, so a view counts as its own parent.
bool GuiView::IsParent(const GuiView* view) const {
  for (const GuiView* v = this; v; v = v->Parent.Get()) {
    if (v == view) return true;
  }
  return false;
}

void GuiView::ShowAnimatedInNextFrame() { StartRoutine(ShowAnimatedLater()); }

// Waits one frame before showing, because HasSequence answers false until the view has woken and
// the intro would be skipped.
quor::Routine GuiView::ShowAnimatedLater() {
  co_await quor::NextFrame();
  ShowAnimated();
}
