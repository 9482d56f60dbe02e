/*
 * Takes a selfie when the lander stays in a spot for long enough. An overlap starts HoverWait,
 * which fills the marker's timer and then starts SelfieMoment; that routine freezes and poses the
 * lander, switches to the spot's camera and loops through aiming, shooting and showing the picture
 * until no retake is asked for. TakeScreenshot renders the cameras through buffers that the spots
 * share, and CloseMoment hands the lander, cameras and input back to the game. onSelfieMoment
 * marks an open moment and is cleared as the last step of closing.
 */
#include "collection/SelfieTrigger.h"

#include <algorithm>

#include "collection/SelfieArea.h"
#include "collection/SelfieCameraView.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/Milestone.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "core/Util.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/Lander.h"
#include "platform/anim/Animator.h"
#include "flight/MainCamera.h"
#include "flight/MoveToCameraCorner.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/app/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "services/AchievementManager.h"

QUOR_COMPONENT(SelfieTrigger);

namespace {

// The marker's copy is a world object, a little smaller than its template.
constexpr float MarkerScale = 0.4126683f;
constexpr double PictureDelay = 1.0 / 15.0;
const glm::vec3 Up{0.0f, 1.0f, 0.0f};
const glm::vec3 Right{1.0f, 0.0f, 0.0f};
const glm::vec3 Back{0.0f, 0.0f, -1.0f};

Lander* CurrentLander() { return Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr; }

void SetSelfieAnimation(Lander& lander, bool on) {
  if (quor::Animator* animator = lander.ModelAnimator()) animator->SetBool("selfie", on);
}

void SetGameInput(bool enabled) {
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = enabled;
}

void Restrict(GuiView* view) {
  if (!Gui::HasInstance()) return;
  Gui::Instance()->SetOnlyTouchView(view);
  Gui::Instance()->SetOnlyVisibleView(view);
}

// Gives null when the views are gone or the reference is empty, so callers look a view up at each
// use instead of keeping it.
template <class T>
T* View(quor::Ref<T> GuiViews::*field) {
  GuiViews* views = Gui::Views();
  return views ? (views->*field).Get() : nullptr;
}

}  // namespace

namespace {

// Cuts each side down to a whole number of at least 1: 1920x1080 with ratio 4 gives 480x270, and
// 3x2 gives 1x1. The ratio must be above zero; the callers put 4 in place of any other.
glm::ivec2 ThumbnailSize(int width, int height, float ratio) {
  return {std::max(1, static_cast<int>(static_cast<float>(width) / ratio)),
          std::max(1, static_cast<int>(static_cast<float>(height) / ratio))};
}

bool Fits(const std::shared_ptr<quor::Texture2D>& texture, int width, int height) {
  return texture && texture->Width() == width && texture->Height() == height;
}

}  // namespace

// Starts making the two pictures and the thumbnail on another thread, ahead of the first shot, and
// leaves the render textures to Fit. Nothing starts while an earlier request is uncollected or
// when the textures already fit.
void SelfieTrigger::Buffers::Prepare(int width, int height, float ratio) {
  width = std::max(1, width);
  height = std::max(1, height);
  const glm::ivec2 t = ThumbnailSize(width, height, ratio);
  if (prepared_.valid()) return;
  if (Fits(textures[0], width, height) && Fits(textures[1], width, height) && Fits(thumbnail, t.x, t.y)) return;
  prepared_ = std::async(std::launch::async, [width, height, t] {
    return std::array<std::shared_ptr<quor::Texture2D>, 3>{
        std::make_shared<quor::Texture2D>(width, height, quor::TextureFormat::RGB24),
        std::make_shared<quor::Texture2D>(width, height, quor::TextureFormat::RGB24),
        std::make_shared<quor::Texture2D>(t.x, t.y, quor::TextureFormat::RGB24)};
  });
}

// Gives each buffer the exact size wanted, whatever Prepare did. If Prepare ran at 1920x1080 and
// the screen is now 1280x720, the prepared textures fit nothing and are dropped, and new ones are
// made here.
void SelfieTrigger::Buffers::Fit(int width, int height, float ratio) {
  width = std::max(1, width);
  height = std::max(1, height);
  const glm::ivec2 t = ThumbnailSize(width, height, ratio);
  // Collecting waits if the textures are still being made, and it empties the future, which lets a
  // later Prepare start again.
  if (prepared_.valid()) {
    // Made for the size asked then: taken where it is still the size wanted.
    auto made = prepared_.get();
    for (int i = 0; i < 2; ++i) {
      if (!Fits(textures[i], width, height) && Fits(made[i], width, height)) textures[i] = std::move(made[i]);
    }
    if (!Fits(thumbnail, t.x, t.y) && Fits(made[2], t.x, t.y)) thumbnail = std::move(made[2]);
  }
  for (auto& texture : textures) {
    if (!Fits(texture, width, height)) texture = std::make_shared<quor::Texture2D>(width, height, quor::TextureFormat::RGB24);
  }
  if (!Fits(thumbnail, t.x, t.y)) thumbnail = std::make_shared<quor::Texture2D>(t.x, t.y, quor::TextureFormat::RGB24);
  if (!renderTexture || renderTexture->Width() != width || renderTexture->Height() != height) {
    renderTexture = std::make_shared<quor::RenderTexture>(width, height, 24);
  }
  if (!thumbnailRenderTexture || thumbnailRenderTexture->Width() != t.x || thumbnailRenderTexture->Height() != t.y) {
    thumbnailRenderTexture = std::make_shared<quor::RenderTexture>(t.x, t.y, 24);
  }
}

SelfieTrigger::Buffers& SelfieTrigger::SharedBuffers() { return quor::RunState::Get<Buffers>(); }

void SelfieTrigger::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("thumbnailRatio", thumbnailRatio);
  f("SelfieCamera", SelfieCamera);
  f("SelfieContent", SelfieContent);
  f("WaitTime", WaitTime);
  f("AngleRange", AngleRange);
  f("AngleFactor", AngleFactor);
  f("AfterVelocity", AfterVelocity);
  f("AfterFuel", AfterFuel);
}

std::string SelfieTrigger::SceneName() const {
  const quor::Scene* scene = GetObject().GetScene();
  return scene ? scene->Name() : std::string();
}

void SelfieTrigger::OnBegin() {
  if (!SelfieCamera) {
    if (auto* milestone = GetObject().GetComponentInParent<Milestone>(true)) {
      SelfieCamera.Reset(milestone->GetObject().GetComponentInChildren<quor::Camera>());
    }
  }
  if (quor::Camera* camera = SelfieCamera.Get()) camera->SetEnabled(false);
  if (Gui::TV()) {
    if (auto* collider = GetComponent<quor::Collider>()) collider->SetEnabled(false);
    return;
  }
  if (thumbnailRatio <= 0.0f) thumbnailRatio = 4.0f;
  SharedBuffers().Prepare(quor::Screen::Width(), quor::Screen::Height(), thumbnailRatio);
  landerLayer = quor::Layers::NameToLayer("Lander");
  Gui::RunOnInstance(*this, [this] {
    auto* templ = View<SelfieArea>(&GuiViews::SelfieArea);
    if (!templ) return;
    quor::Object* copy = quor::Object::Instantiate(templ->GetObject(), &GetTransform());
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->GetTransform().SetLocalScale(glm::vec3(MarkerScale));
    // Drawn by the game's cameras, not the GUI's.
    if (Gui::HasInstance()) Gui::ChangeLayer(*copy, quor::Layers::NameToLayer("UI"), quor::Layers::NameToLayer("Default"));
    copy->SetActive(true);
    Area.Reset(copy->GetComponent<SelfieArea>());
    if (Area) Area->Show();
  });
  if (Game::HasInstance()) {
    ::MainCamera* mainCamera = Game::Instance().MainCamera.Get();
    auto* collider = GetObject().GetComponentInChildren<quor::Collider>(true);
    if (mainCamera && collider) mainCamera->AddColliderInterests(*collider);
  }
}

bool SelfieTrigger::MarkerVisible() const { return Area && Area->Visible; }

void SelfieTrigger::OnOverlapBegin(quor::Collider& other) {
  // No marker, no selfie: HoverWait hides the marker as the moment starts, and the spot stays
  // spent until Reset shows it again.
  if (other.GetObject().Layer() != landerLayer || !MarkerVisible()) return;
  // A selfie needs a player to aim and take it: a developer autopilot flies through the spot.
  quor::Object& root = other.GetObject().GetTransform().Root().GetObject();
  if (root.GetComponentInChildren<AutoLander>(true) || root.GetComponentInChildren<AutoLander2>(true)) return;
  // A lander with several colliders can begin overlapping more than once; stopping the earlier
  // wait keeps a single timer running.
  StopRoutine(hoverWait_);
  hoverWait_ = StartRoutine(HoverWait());
}

// Leaving cancels the wait and rewinds the timer, so time in the spot does not add up over visits.
void SelfieTrigger::OnOverlapEnd(quor::Collider& other) {
  if (other.GetObject().Layer() != landerLayer) return;
  StopRoutine(hoverWait_);
  hoverWait_ = {};
  if (Area) Area->GoToFirstFrame("Timer");
}

// Checks once a frame so that the marker's timer can follow: with a WaitTime of 2, half a second
// in puts it at 0.25. A lander that dies or goes away ends the wait with the timer rewound.
quor::Routine SelfieTrigger::HoverWait() {
  const double start = quor::Time::Elapsed();
  for (;;) {
    co_await quor::NextFrame();
    Lander* lander = CurrentLander();
    if (!lander || lander->IsDead) {
      if (Area) Area->GoToFirstFrame("Timer");
      co_return;
    }
    const double elapsed = quor::Time::Elapsed() - start;
    if (elapsed < WaitTime) {
      if (Area) Area->GoToFrameProportional("Timer", static_cast<float>(elapsed / WaitTime));
      continue;
    }
    if (Area) Area->Hide();
    StartSelfie();
    co_return;
  }
}

void SelfieTrigger::StartSelfie() { StartRoutine(SelfieMoment()); }

void SelfieTrigger::Reset() {
  if (Area && !Area->Visible) Area->Show();
}

// The order matters: the cameras are swapped, the lander is made kinematic and its transform is
// saved before the pose overwrites it, and only then does aiming begin. Each pass of the loop is
// one shot.
quor::Routine SelfieTrigger::SelfieMoment() {
  // A second start while a moment is open would save the posed transform as the one to restore.
  if (onSelfieMoment) co_return;
  Lander* lander = CurrentLander();
  quor::Camera* camera = SelfieCamera.Get();
  if (!lander || !camera) {
    quor::Log::Error("Selfie spot " + GetObject().Name() + ": no lander or no selfie camera");
    co_return;
  }
  onSelfieMoment = true;
  // Whatever ends this routine (a throw, the spot going away) closes the moment.
  struct Closer {
    SelfieTrigger* spot;
    // After the normal CloseMoment the flag is already clear and this does nothing, so the closing
    // is not done twice.
    ~Closer() {
      if (spot->onSelfieMoment) spot->CloseMoment();
    }
  } closer{this};

  Game& game = Game::Instance();
  if (::MainCamera* mainCamera = game.MainCamera.Get()) mainCamera->SetEnabled(false);
  if (game.MainCamera && game.MainCamera->Camera) game.MainCamera->Camera->SetEnabled(false);
  game.CurrentSelfieCamera.Reset(camera);
  camera->SetEnabled(true);
  SetGameInput(false);
  SetSelfieAnimation(*lander, true);
  lander->OnSelfieMoment = true;
  lander->CustomMovement = true;
  if (lander->Rigidbody) lander->Rigidbody->SetIsKinematic(true);
  quor::Transform& body = lander->GetTransform();
  savedPosition_ = body.Position();
  savedRotation_ = body.Rotation();
  savedScale_ = body.LocalScale();
  quor::Object* pose = SelfieContent.Get();
  if (!pose && camera->GetTransform().ChildCount() > 0) pose = &camera->GetTransform().Child(0).GetObject();
  if (pose) {
    body.SetPosition(pose->GetTransform().Position() + lander->SelfieOffset);
    body.SetRotation(pose->GetTransform().Rotation());
    body.SetLocalScale(pose->GetTransform().LocalScale());
  }
  if (auto* overlay = View<SelfieCameraView>(&GuiViews::SelfieCamera)) overlay->ShowAnimated();

  for (;;) {
    BeginAiming();
    // The local copy keeps the flag alive during the wait. The button holds a weak reference, so a
    // press after the flag has gone does nothing.
    std::shared_ptr<bool> take = takePicture_;
    while (!*take) {
      Aim();
      co_await quor::NextFrame();
    }
    // Looked up again after every wait: the GUI may have gone meanwhile.
    if (auto* overlay = View<SelfieCameraView>(&GuiViews::SelfieCamera)) {
      quor::Ref<SelfieCameraView> o(overlay);
      overlay->Play("TakePicture", [o] {
        if (o) o->Hide();
      });
    }
    using Achievements::AchievementManager;
    if (AchievementManager::HasInstance()) AchievementManager::Instance().FirstSelfie();
    auto* selfieView = View<SelfieView>(&GuiViews::Selfie);
    if (selfieView) {
      selfieView->Show();
      if (selfieView->HasSequence("IntroCamera")) selfieView->Play("IntroCamera");
    }
    Restrict(selfieView);
    co_await quor::Seconds(PictureDelay);
    bool stored = false;
    // A throw here must not end the moment: it is logged, stored stays false, and the routine goes
    // on to the selfie view.
    try {
      stored = TakeScreenshot();
    } catch (const std::exception& e) {
      quor::Log::Error(std::string("Selfie could not be taken: ") + e.what());
    }
    // Counted after the files are written, so the shot just taken can be the one that completes
    // the set.
    if (stored && Selfies::TakenCount() == Selfies::Total() && AchievementManager::HasInstance()) {
      AchievementManager::Instance().AllSelfies();
    }
    selfieView = View<SelfieView>(&GuiViews::Selfie);
    if (!selfieView) break;
    selfieView->LoadPicture(Milestones::GetOrCreateMilestoneDef(SceneName()), SharedBuffers().textures[0],
                            [this] { Retake = true; });
    quor::Ref<SelfieView> shown(selfieView);
    while (shown && shown->Visible && !shown->Hiding) co_await quor::NextFrame();
    // The callback given to LoadPicture sets Retake; closing the view without it ends the loop.
    // BeginAiming clears it for the next pass.
    if (!Retake) break;
  }
  CloseMoment();
}

// Starts a pass of aiming with a new shutter flag, the overlay, and the pointer, tilt and camera
// rotation as they are now. Aim measures from these, so a pointer position or attitude left from
// earlier cannot make the camera jump.
void SelfieTrigger::BeginAiming() {
  auto* overlay = View<SelfieCameraView>(&GuiViews::SelfieCamera);
  Restrict(overlay);
  takePicture_ = std::make_shared<bool>(false);
  if (overlay) {
    if (GuiButton* button = overlay->TakePictureButton.Get()) {
      std::weak_ptr<bool> flag = takePicture_;
      button->Click = [flag] {
        if (auto f = flag.lock()) *f = true;
      };
    }
    // A shot's sequence still fading the overlay out ends first, so its hiding comes before this showing.
    overlay->StopCurrentSequence();
    overlay->Show();
    if (Gui::HasInstance()) Gui::Instance()->UpdateFocus(overlay->TakePictureButton.Get());
  }
  const quor::InputSnapshot& input = quor::Input::Current();
  lastPointer_ = input.PointerPosition();
  lastInverseAttitude_ = glm::inverse(input.Gyro.Attitude);
  if (SelfieCamera) startRotation_ = SelfieCamera->GetTransform().Rotation();
  lastButton_ = input.PointerHeld();
  angle_ = glm::vec3(0.0f);
  Retake = false;
}

// Adds this frame's tilt and drag to one running angle, limits it and applies it to the starting
// rotation, so rounding does not build up in the camera's own rotation.
void SelfieTrigger::Aim() {
  const quor::InputSnapshot& input = quor::Input::Current();
  if (input.Gyro.Supported) {
    angle_ += TiltStep(lastInverseAttitude_, input.Gyro.Attitude, AngleFactor);
    lastInverseAttitude_ = glm::inverse(input.Gyro.Attitude);
  }
  const bool button = input.PointerHeld();
  const glm::vec2 pointer = input.PointerPosition();
  // A press and a release both reset the reference point, so a finger landing elsewhere causes no
  // jump.
  if (button != lastButton_) {
    lastPointer_ = pointer;
    lastButton_ = button;
  }
  const bool grabbing = Gui::HasInstance() && Gui::Instance()->IsGrabbingAny();
  if (button && !grabbing) {
    angle_ += DragStep(pointer - lastPointer_, AngleFactor, quor::Screen::Dpi());
    lastPointer_ = pointer;
  }
  angle_ = ClampAim(angle_, AngleRange);
  if (SelfieCamera) SelfieCamera->GetTransform().SetRotation(AimRotation(startRotation_, angle_));
}

// Turns pixels into degrees, scaled by the screen's dpi and with x reversed: at factor 1 and 200
// dpi, 10 pixels along x give -2 and 10 along y give 2.
glm::vec3 SelfieTrigger::DragStep(const glm::vec2& d, float factor, float dpi) {
  return {d.x * factor * dpi / -1000.0f, d.y * factor * dpi / 1000.0f, 0.0f};
}

// The product of the last inverse and the new attitude is the turn made since then, so an unmoved
// device gives the identity. Its angle is measured in three planes, one for each axis of the aim.
glm::vec3 SelfieTrigger::TiltStep(const glm::quat& lastInverse, const glm::quat& attitude, float factor) {
  const glm::quat r = lastInverse * attitude;
  return glm::vec3(Util::AngleInPlane(r * Back, Back, Up), Util::AngleInPlane(r * Back, Back, Right),
                   Util::AngleInPlane(r * Right, Right, glm::vec3(0.0f, 0.0f, 1.0f))) *
         factor;
}

// Taking abs keeps the lower bound below the upper one for a range of either sign: (-20, 10, 0)
// allows 20 degrees either way in x, 10 in y and none in z.
glm::vec3 SelfieTrigger::ClampAim(const glm::vec3& angle, const glm::vec3& range) {
  return glm::clamp(angle, -glm::abs(range), glm::abs(range));
}

// The angles are in degrees. Each factor is multiplied on the right, so it turns about the axes
// left by the one before, beginning with those of start.
glm::quat SelfieTrigger::AimRotation(const glm::quat& start, const glm::vec3& angle) {
  return start * glm::angleAxis(glm::radians(angle.x), Up) * glm::angleAxis(glm::radians(angle.y), Right) *
         glm::angleAxis(glm::radians(angle.z), Back);
}

// Draws the camera into the shared render texture and copies the result into texture. Fit must
// have run, as it creates the render texture. The smaller of the two sizes is read, so neither is
// overrun, and clearing the targets at the end sends the camera back to the screen.
void SelfieTrigger::RenderToTexture(quor::Camera& camera, quor::Texture2D& texture) {
  SelfieTrigger::Buffers& buffers = SharedBuffers();
  const int w = std::min(texture.Width(), buffers.renderTexture->Width());
  const int h = std::min(texture.Height(), buffers.renderTexture->Height());
  camera.TargetTexture = buffers.renderTexture;
  camera.Render();
  quor::RenderTexture::SetActive(buffers.renderTexture);
  texture.ReadPixels({0, 0, w, h}, 0, 0);
  texture.Apply();
  camera.TargetTexture = nullptr;
  quor::RenderTexture::SetActive(nullptr);
}

// Builds the picture from at most two enabled cameras: the first goes into textures[0], the second
// into textures[1], and the compose camera merges them into textures[0], with _Inset at 1 for two
// cameras and 0 for fewer. Without a compose camera the first camera's image is the picture.
bool SelfieTrigger::TakeScreenshot() {
  Buffers& buffers = SharedBuffers();
  buffers.Fit(quor::Screen::Width(), quor::Screen::Height(), thumbnailRatio > 0.0f ? thumbnailRatio : 4.0f);
  quor::Texture2D& first = *buffers.textures[0];
  quor::Texture2D& second = *buffers.textures[1];
  quor::Camera* compose = Game::HasInstance() ? Game::Instance().ComposeCamera.Get() : nullptr;
  quor::Renderer* composeRenderer = compose ? compose->GetObject().GetComponentInChildren<quor::Renderer>(true) : nullptr;
  auto composeInto = [&](std::shared_ptr<quor::Texture> a, std::shared_ptr<quor::Texture> b, float inset) {
    if (!compose) return;
    compose->GetObject().SetActive(true);
    // Called by hand because the object was activated just now and is drawn before its next frame
    // comes.
    if (auto* corner = compose->GetObject().GetComponentInChildren<MoveToCameraCorner>()) corner->OnFrame();
    if (composeRenderer && composeRenderer->SharedMaterial) {
      composeRenderer->SharedMaterial->SetTexture("_Tex1", std::move(a));
      composeRenderer->SharedMaterial->SetTexture("_Tex2", std::move(b));
      composeRenderer->SharedMaterial->SetFloat("_Inset", inset);
    }
    // In the final merge first is also bound as _Tex1. That works because the drawing goes to the
    // render texture, and first is overwritten only afterwards.
    RenderToTexture(*compose, first);
    compose->GetObject().SetActive(false);
  };
  composeInto(nullptr, nullptr, 0.0f);

  // Cameras in the order they draw: by depth, then by the order they woke.
  const quor::Camera* guiCamera = Gui::HasInstance() ? Gui::Instance()->GuiCamera.Get() : nullptr;
  quor::Texture2D* targets[] = {&first, &second};
  int rendered = 0;
  for (quor::Camera* camera : quor::Camera::AllEnabled()) {
    if (camera == guiCamera || camera == compose) continue;
    if (rendered == 2) break;
    // Rendered full screen; the camera's own rectangle comes back after.
    const quor::Rect rect = camera->ViewportRect;
    camera->ViewportRect = {0.0f, 0.0f, 1.0f, 1.0f};
    RenderToTexture(*camera, *targets[rendered++]);
    camera->ViewportRect = rect;
  }
  if (compose) composeInto(buffers.textures[0], buffers.textures[1], rendered >= 2 ? 1.0f : 0.0f);

  quor::Graphics::Blit(first, *buffers.thumbnailRenderTexture);
  quor::RenderTexture::SetActive(buffers.thumbnailRenderTexture);
  buffers.thumbnail->ReadPixels({0, 0, buffers.thumbnail->Width(), buffers.thumbnail->Height()}, 0, 0);
  buffers.thumbnail->Apply();
  quor::RenderTexture::SetActive(nullptr);

  const std::string scene = SceneName();
  const bool picture = Selfies::Write(scene, first);
  const bool thumbnail = Selfies::WriteThumbnail(scene, *buffers.thumbnail);
  return picture && thumbnail;
}

// Undoes what SelfieMoment changed. It can also run from Closer, when the game or the lander may
// be gone, so both are tested. The tutorial is marked done and saved whether or not a picture was
// stored.
void SelfieTrigger::CloseMoment() {
  Lander* lander = CurrentLander();
  if (lander) {
    quor::Transform& body = lander->GetTransform();
    body.SetPosition(savedPosition_);
    body.SetRotation(savedRotation_);
    body.SetLocalScale(savedScale_);
  }
  if (Game::HasInstance()) {
    Game& game = Game::Instance();
    if (::MainCamera* mainCamera = game.MainCamera.Get()) {
      // The lander is already back in its place, so the camera jumps to the right target before it
      // is enabled again.
      mainCamera->JumpToTarget();
      mainCamera->SetEnabled(true);
      if (mainCamera->Camera) mainCamera->Camera->SetEnabled(true);
    }
    game.CurrentSelfieCamera.Reset(nullptr);
  }
  if (SelfieCamera) SelfieCamera->SetEnabled(false);
  if (lander) SetSelfieAnimation(*lander, false);
  Restrict(nullptr);
  SetGameInput(true);
  if (lander) {
    lander->OnSelfieMoment = false;
    lander->CustomMovement = false;
    if (lander->Rigidbody) {
      lander->Rigidbody->SetIsKinematic(false);
      lander->Rigidbody->SetVelocity(AfterVelocity);
    }
    // Tops the fuel up but never takes any away: with MaxFuel 100 and AfterFuel 0.5, 30 becomes 50
    // and 80 stays.
    lander->Fuel = std::max(lander->Fuel, lander->MaxFuel * AfterFuel);
  }
  SaveGame& save = SaveGame::Instance();
  save.SetSelfieTutorialDone(true);
  save.Save();
  onSelfieMoment = false;
}
