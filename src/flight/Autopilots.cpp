/*
 * Keeps the run's autopilot choice in an engine module and applies it to landers in two steps.
 * SceneFor names the scene to load, and Attach then makes up for a scene that has no autopilot of
 * its own. Without a running engine a choice is silently dropped, and both steps leave things as
 * they are.
 */
#include "flight/Autopilots.h"

#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/Lander.h"
#include "platform/scene/Object.h"
#include "platform/storage/Content.h"

QUOR_ENGINE_MODULE(Autopilots, 50, [](const quor::EngineConfig& config) { return std::make_unique<Autopilots>(config); });

Autopilots* Autopilots::Running() {
  return quor::Engine::Exists() ? quor::Engine::Current().Module<Autopilots>() : nullptr;
}

Autopilots::Kind Autopilots::Current() {
  const Autopilots* running = Running();
  return running ? running->kind_ : Kind::None;
}

void Autopilots::Choose(Kind kind) {
  if (Autopilots* running = Running()) running->kind_ = kind;
}

// On false the caller's kind is left as it was.
bool Autopilots::Parse(std::string_view name, Kind& kind) {
  if (name == "look-ahead") kind = Kind::LookAhead;
  else if (name == "plan") kind = Kind::Plan;
  else return false;
  return true;
}

std::string Autopilots::SceneFor(const std::string& landerScene) {
  const Kind kind = Current();
  if (kind == Kind::None) return landerScene;
  const std::string carrying = landerScene + (kind == Kind::LookAhead ? "LookAhead" : "Plan");
  return quor::Content::Exists("scenes/" + carrying + ".json") ? carrying : landerScene;
}

void Autopilots::Attach(Lander& lander) {
  quor::Object& object = lander.GetObject();
  switch (Current()) {
    case Kind::LookAhead:
      // A scene made for the autopilot already carries one, and a second must not join it.
      if (!object.GetComponent<AutoLander>()) object.AddComponent<AutoLander>();
      break;
    case Kind::Plan:
      if (!object.GetComponent<AutoLander2>()) object.AddComponent<AutoLander2>();
      break;
    case Kind::None: break;
  }
}
