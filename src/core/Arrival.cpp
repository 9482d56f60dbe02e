/*
 * Runs the arrival of a ship that brings a character, from its placing to the hand-over. The save
 * holds the arrival platform, character and ship, and a platform below 1 means that nothing is
 * due. OnFrame retries Place until the ship stands on its platform, and switches between the
 * message and the arrival HUD as the ship comes into view or is reached. OnLand arms the HUD's
 * button or hands over directly. GetCharacter clears the save's arrival and parks the ship, after
 * which OnFrame has nothing to do.
 */
#include "core/Arrival.h"

#include <algorithm>

#include "collection/CharacterGetView.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "flight/MainCamera.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiTrack.h"
#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Templates.h"
#include "platform/storage/Resources.h"
#include "services/Analytics.h"
#include "world/Platform.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(Arrival);

namespace {

::MainCamera* GameMainCamera() { return Game::HasInstance() ? Game::Instance().MainCamera.Get() : nullptr; }

quor::Camera* GameCamera() {
  ::MainCamera* main = GameMainCamera();
  return main ? main->Camera.Get() : nullptr;
}

// Only the viewport's x counts, from 0 at one edge to 1 at the other, so a point above or below
// the picture still passes. Without a camera nothing is on screen.
bool OnScreenHorizontally(const glm::vec3& world) {
  const quor::Camera* camera = GameCamera();
  if (!camera) return false;
  const float x = camera->WorldToViewportPoint(world).x;
  return x >= 0.0f && x <= 1.0f;
}

// A view stays Visible while its hide runs; leaving that state out keeps OnFrame from hiding it
// again each frame.
bool Showing(const GuiView* view) { return view && view->Visible && !view->Hiding; }

// A ship template name comes from the save, which may be a copy adopted from elsewhere: only a
// plain template name is looked up, never a path.
bool PlainName(const std::string& name) {
  // Names such as "Ship_2" pass, while "a/b" fails on the slash.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

}  // namespace

void Arrival::Fields(quor::FieldVisitor& f) {
  SingletonComponent::Fields(f);
  f("HUDReference", HUDReference);
  f("Content", Content);
  f("AlternateContent", AlternateContent);
  f("positionedForPlatform", positionedForPlatform);
  f("currentHUDReference", currentHUDReference);
}

void Arrival::OnBegin() {
  // Both models stay hidden until Place has chosen one of them.
  if (Content) Content->SetActive(false);
  if (AlternateContent) AlternateContent->SetActive(false);
}

bool Arrival::Reached(int32_t lander, int32_t arrival) {
  // Suppose 100 platforms and ships set 2 ahead: for arrival 1, a lander at 99 is past 50 and has
  // not reached it, although 99 >= 1. Once the lander is at platform 1, the plain comparison
  // holds.
  const bool wrapped = arrival <= GameVars::ArrivalPlatformsAhead;
  if (wrapped && lander > GameVars::LastPlatform / 2) return false;
  return lander >= arrival;
}

ArrivalHUDView* Arrival::HUD() const { return Gui::Views() ? Gui::Views()->ArrivalHUD.Get() : nullptr; }
GuiView* Arrival::Message() const { return Gui::Views() ? Gui::Views()->ArrivalMessage.Get() : nullptr; }

void Arrival::OnFrame() {
  if (!Game::HasInstance() || !Game::Instance().Ready) return;
  SaveGame& save = SaveGame::Instance();
  const int32_t arrival = save.ArrivalPlatform();
  if (arrival < 1) return;
  if (positionedForPlatform != arrival) Place(arrival);

  // Compared again because Place may have given up. Until it succeeds the transform is still at
  // its former spot, so InView would test the wrong place.
  const bool placed = positionedForPlatform == arrival;
  const bool inView = placed && InView();
  const bool reached = Reached(save.LanderPlatform(), arrival);
  if (GuiView* message = Message()) {
    // Hiding needs a message that is fully showing, and showing needs one that is fully gone, so a
    // running hide is never interrupted here.
    if (Showing(message) && (reached || inView)) {
      message->HideAnimated();
    } else if (!message->Visible && !inView && !reached) {
      message->ShowAnimated();
    }
  }
  // The HUD waits for a placed ship, because its marker follows the reference that Place sets.
  if (ArrivalHUDView* hud = HUD(); hud && !hud->Visible && placed && (inView || reached)) ShowArrivalHUD();
}

void Arrival::Place(int32_t platform) {
  if (!WorldGenerator::HasInstance()) return;
  const glm::vec3 p = WorldGenerator::Instance().GetInstancePosition(platform);
  // A position of exactly zero is taken as no position, and the next frame asks again.
  if (p == glm::vec3(0.0f)) return;
  if (!OnScreenHorizontally(p)) return;
  // The ray starts 5 along x from the platform's position and 10 above it. It is 50 long, so it
  // finds ground down to 40 below that position.
  const glm::vec3 here = GetTransform().Position();
  quor::RaycastHit hit;
  // A miss leaves the ship unplaced; the next frame tries again.
  if (!quor::Physics::Raycast(p + glm::vec3(5.0f, DropHeight, here.z), glm::vec3(0, -1, 0), hit, DropRayLength)) return;
  GetTransform().SetPosition(hit.Point);

  const std::string ship = SaveGame::Instance().ArrivalShip();
  CharacterGetView* reveal = Gui::Views() ? Gui::Views()->CharacterGet.Get() : nullptr;
  // Stays null when the save names no ship, the name is refused, the template is unknown or there
  // is no parent for it; the standard ship then appears.
  quor::Object* eventShip = nullptr;
  if (!ship.empty()) {
    if (!PlainName(ship)) {
      quor::Log::Error("The arriving ship \"" + ship + "\" is not a ship's name; the standard ship comes instead");
    } else if (quor::Object* proto = quor::Engine::Current().GetTemplates().Get(ship); proto && AlternateContent) {
      AlternateContent->SetActive(true);
      auto& children = AlternateContent->Children();
      for (const auto& child : children) quor::Object::Destroy(child.get());
      eventShip = quor::Object::Instantiate(*proto, &AlternateContent->GetTransform());
      eventShip->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
  }
  if (eventShip) {
    if (Content) Content->SetActive(false);
    quor::Transform* reference = eventShip->GetTransform().Find("HUDReference");
    // An event ship without a marker point of its own is pointed at as a whole.
    currentHUDReference = reference ? &reference->GetObject() : eventShip;
  } else {
    if (Content) Content->SetActive(true);
    if (AlternateContent) AlternateContent->SetActive(false);
    currentHUDReference = HUDReference.Get();
    if (reveal) reveal->LoadAlternate("");
  }
  // Set last, so each early return above leaves the ship unplaced and OnFrame tries again.
  positionedForPlatform = platform;
}

// Tests a point one unit to the left of the ship's position.
bool Arrival::InView() const { return OnScreenHorizontally(GetTransform().Position() + glm::vec3(-1.0f, 0.0f, 0.0f)); }

void Arrival::ShowArrivalHUD() {
  ArrivalHUDView* hud = HUD();
  if (!hud) return;
  hud->ShowAnimated();
  if (GuiTrack* track = hud->Track.Get()) {
    // The target is set before the jump, so the marker starts at this ship.
    track->TrackTransform = currentHUDReference.Get();
    track->JumpToTarget();
  }
  if (::MainCamera* camera = GameMainCamera()) {
    camera->CustomInterests.clear();
    // The ship becomes the camera's one custom interest. WaitingForTap looks for this entry, and
    // GetCharacter removes it.
    camera->CustomInterests.emplace_back(&GetObject());
    camera->InterestInCoinsAndSelfies = false;
  }
}

void Arrival::OnLand(Platform* platform) {
  if (!platform) return;
  const int32_t arrival = SaveGame::Instance().ArrivalPlatform();
  if (platform->Index == arrival) {
    ArrivalHUDView* hud = HUD();
    // Without a HUD there is no button to tap, so the character is handed over at once.
    if (!hud) {
      GetCharacter();
      return;
    }
    if (!hud->Visible) ShowArrivalHUD();
    if (hud->HasSequence("TapLoop")) hud->Play("TapLoop");
    if (GuiButton* button = hud->Button.Get()) {
      button->Click = [this] { GetCharacter(); };
      if (Gui* gui = Gui::Instance()) gui->UpdateFocus(button);
    }
  } else if (arrival >= 1 && platform->Index != arrival && Reached(platform->Index, arrival)) {
    // Landing on 8 with the ship on 7 ends up here. The test for at least 1 keeps a cleared
    // arrival of -1, which would count as reached, from handing anything over.
    GetCharacter();
  }
}

bool Arrival::WaitingForTap() const {
  SaveGame& save = SaveGame::Instance();
  if (save.LanderPlatform() != save.ArrivalPlatform()) return false;
  const GuiView* hud = HUD();
  if (!hud || !hud->Visible) return false;
  const ::MainCamera* camera = GameMainCamera();
  if (!camera) return false;
  const auto& interests = camera->CustomInterests;
  // The ship is in this list from ShowArrivalHUD until the hand-over, so a HUD that is still
  // hiding afterwards does not count as waiting.
  return std::any_of(interests.begin(), interests.end(), [this](const quor::Ref<quor::Object>& o) { return o.Get() == &GetObject(); });
}

void Arrival::GetCharacter() {
  SaveGame& save = SaveGame::Instance();
  const std::string id = save.ArrivalCharacter();
  if (::MainCamera* camera = GameMainCamera()) {
    camera->CustomInterests.clear();
    camera->InterestInCoinsAndSelfies = true;
  }
  Analytics::LogEvent("ticket.getcharacter");
  // Read before ownership is set below; afterwards every character would look like a duplicate.
  const bool duplicate = save.CharacterOwned(id);
  if (CharacterGetView* reveal = Gui::Views() ? Gui::Views()->CharacterGet.Get() : nullptr) {
    reveal->ShowAnimated(id, duplicate);
  } else {
    quor::Log::Warning("There is no reveal view; " + id + " is handed over unseen");
  }
  if (ArrivalHUDView* hud = HUD()) {
    hud->HideAnimated();
    // With no handler, a tap while the HUD is hiding cannot start a second hand-over.
    if (GuiButton* button = hud->Button.Get()) button->Click = nullptr;
  }
  // An arrival whose character is unknown (a broken save) still ends; the reveal shows the default.
  if (!id.empty()) save.SetCharacterOwned(id, true);
  // Two repeats in a row followed by a third give 3; a new character sets the streak back to 0.
  save.SetCharacterRepeatStreak(duplicate ? save.CharacterRepeatStreak() + 1 : 0);
  save.SetArrivalPlatform(-1);
  save.SetArrivalCharacter("");
  save.SetArrivalShip("");
  save.Save();
  // Lets the next arrival be placed afresh even if it falls on the same platform number.
  positionedForPlatform = -1;
  const glm::vec3 here = GetTransform().Position();
  // Parks the ship far from the platforms but keeps its z, which Place uses for its ray.
  GetTransform().SetPosition({-1000.0f, -1000.0f, here.z});
}
