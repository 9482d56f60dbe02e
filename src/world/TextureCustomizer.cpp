#include "world/TextureCustomizer.h"

#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/TextureCustomizerIgnore.h"
#include "world/WorldCustomizer.h"
#include "platform/app/RunState.h"

QUOR_COMPONENT(TextureCustomizer);
QUOR_COMPONENT(TextureCustomizerIgnore);

namespace {

bool SharesCopies(const quor::Material& m) {
  return m.ShaderName() == "Tarvik/ToonLighting" || m.ShaderName() == "Unlit/Texture";
}

std::string TextureName(const std::shared_ptr<quor::Texture>& t) { return t ? t->Name : std::string(); }

}  // namespace

namespace {

struct MadeMaterials {
  std::vector<std::shared_ptr<quor::Material>> list;
};

}  // namespace

std::vector<std::shared_ptr<quor::Material>>& TextureCustomizer::MaterialCache() {
  return quor::RunState::Get<MadeMaterials>().list;
}

void TextureCustomizer::Fields(quor::FieldVisitor& f) {
  PropertyCustomizer::Fields(f);
  f("Textures", Textures);
}

void TextureCustomizer::GatherRenderers() {
  Renderers.clear();
  for (quor::Renderer* r : GetObject().GetComponentsInChildren<quor::Renderer>(true)) {
    if (r->GetObject().GetComponentInParent<TextureCustomizerIgnore>(true)) continue;
    Renderers.emplace_back(r);
  }
}

std::shared_ptr<quor::Texture> TextureCustomizer::LookTexture(TextureClass source) const {
  const WorldCustomizer* look = Look();
  switch (source) {
    // The back terrain reads another region of the same palette (its material's offset).
    case TextureClass::FrontPalette:
    case TextureClass::BackPalette: return look->FrontPalette;
    case TextureClass::SkyGradient: return look->SkyGradient;
    case TextureClass::RampGame: return look->RampGame;
    case TextureClass::RampBack: return look->RampBack;
    case TextureClass::RampSelf: return look->RampSelf;
    case TextureClass::RampMilestone: return look->RampMilestone;
  }
  return nullptr;
}

void TextureCustomizer::Apply() {
  if (!Look() || Textures.empty()) return;
  if (Renderers.empty()) GatherRenderers();
  auto& cache = MaterialCache();
  for (auto& ref : Renderers) {
    quor::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    for (const TextureCustomize& entry : Textures) {
      const auto texture = LookTexture(entry.Source);
      if (!texture || !renderer->SharedMaterial) continue;
      const std::shared_ptr<quor::Material> shared = renderer->SharedMaterial;
      if (!shared->HasProperty(entry.Target)) continue;
      // A renderer lit by its own ramp keeps it.
      if (entry.Source == TextureClass::RampGame && TextureName(shared->GetTexture("_LightRamp")) == "Ramp_Self") continue;
      if (SharesCopies(*shared)) {
        // The last copy in the cache that matches is taken.
        const std::string& shader = shared->ShaderName();
        const auto ramp = shared->GetTexture("_LightRamp");
        const glm::vec2 offset = shared->GetTextureOffset("_MainTex");
        const glm::vec4 color = shared->GetColor("_Color");
        for (const auto& copy : cache) {
          if (copy->ShaderName() != shader) continue;
          if (copy->HasProperty("_LightRamp") && copy->GetTexture("_LightRamp") != ramp) continue;
          if (copy->HasProperty("_MainTex") && copy->GetTextureOffset("_MainTex") != offset) continue;
          // Platforms, coins and landers differ only in colour: each keeps its own.
          if (copy->HasProperty("_Color") && copy->GetColor("_Color") != color) continue;
          if (copy->Keywords() != shared->Keywords()) continue;
          renderer->SharedMaterial = copy;
        }
      }
      if (renderer->SharedMaterial->GetTexture(entry.Target) == texture) continue;
      auto own = renderer->GetMaterial();
      own->SetTexture(entry.Target, texture);
      // Only copies of the shaders that share are ever looked for, and of a copy kept twice
      // only its later place counts: each is kept once, at its latest place. (Keeping every
      // copy made the cache, and each wake's walk of it, grow with everything ever placed.)
      if (SharesCopies(*own)) {
        std::erase(cache, own);
        cache.push_back(own);
      }
    }
  }
}
