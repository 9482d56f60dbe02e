/*
 * Finds two sky materials by path below the Game object and writes the same time-driven offset
 * into them each frame.
 */
#include "world/SkyGradientAnimator.h"

#include <cmath>

#include "platform/app/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SkyGradientAnimator);

void SkyGradientAnimator::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Speed", Speed);
}

void SkyGradientAnimator::OnFrame() {
  // The search repeats each frame until at least one material turns up.
  if (materials_.empty()) {
    if (quor::Object* game = quor::Object::FindByName("Game")) {
      for (const char* path : {"SkyCamera/SkyDome/MediaEsfera", "SkyCamera/SkyDome/MOONRotator_Dummy1/MoonDummy/MaskPlanet"}) {
        quor::Transform* found = game->GetTransform().Find(path);
        auto* renderer = found ? found->GetObject().GetComponent<quor::Renderer>() : nullptr;
        if (auto material = renderer ? renderer->GetMaterial() : nullptr) materials_.push_back(material);
      }
    }
  }
  // Only the fraction is used: at Speed 0.1 and 27 seconds, 2.7 becomes 0.7.
  const auto offset = static_cast<float>(std::fmod(quor::Time::Elapsed() * Speed, 1.0));
  for (auto& material : materials_) material->SetFloat("_Offset", offset);
}
