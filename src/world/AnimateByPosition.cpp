/*
 * Poses the animation from the camera's place along the world instead of from time, so it stands
 * still when the camera does. OnBegin first adjusts Factor, and OnFrame samples the first clip
 * with it.
 */
#include "world/AnimateByPosition.h"

#include <cmath>

#include "core/Game.h"
#include "core/GameVars.h"
#include "flight/MainCamera.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(AnimateByPosition);

void AnimateByPosition::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Offset", Offset);
  f("Factor", Factor);
  f("Animation", Animation);
}

// Adjusts the factor so that the clip repeats a whole number of times over the loop and joins up
// where it closes. With a loop of 100, a length of 30 and a factor of 1, cycles is 3.33, rounded
// to 3, and the factor becomes 0.9.
float AnimateByPosition::WholeCycles(float factor, float length) {
  if (length <= 0.0f) return factor;
  const float cycles = static_cast<float>(GameVars::LoopEnd - GameVars::LoopStart) / length * factor;
  return cycles != 0.0f ? factor * quor::Mathf::RoundHalfEven(cycles) / cycles : factor;
}

void AnimateByPosition::OnBegin() {
  if (!Animation) Animation.Reset(GetComponent<quor::Animation>());
  if (Animation && !Animation->Clips.empty() && Animation->Clips.front()) {
    Factor = WholeCycles(Factor, Animation->Clips.front()->Length);
  }
}

void AnimateByPosition::OnFrame() {
  if (!Animation || Animation->Clips.empty() || !Animation->Clips.front()) return;
  float x = 0.0f;
  if (Game::HasInstance()) {
    const Game& game = Game::Instance();
    if (game.CurrentLander && game.MainCamera) x = game.MainCamera->GetTransform().Position().x + static_cast<float>(game.Offset);
  }
  const float length = Animation->Clips.front()->Length;
  const float time = Factor * (x + Offset);
  // The clip repeats along the world.
  Animation->SampleFirst(length > 0.0f ? quor::Mathf::Repeat(time, length) : time);
}
