/*
 * Resolves property values for a shader and builds materials from JSON. A getter looks at the
 * material's own values first and then, except for textures, at the shader's default. Loading runs
 * from the named file through FromJson, which gets the shader before reading properties, because
 * each property's declared type decides how its value is read. Problems found on the way come back
 * as a null material and an error text.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture2D.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"

namespace quor {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

const std::string& Material::ShaderName() const {
  // Static, so the returned reference stays valid when there is no shader to take a name from.
  static const std::string none;
  return shader_ ? shader_->Name() : none;
}

bool Material::HasProperty(const std::string& name) const {
  return (shader_ && shader_->FindProperty(name)) || values_.Has(name);
}

glm::vec4 Material::GetVector(const std::string& name) const {
  if (auto* v = values_.FindVector(name)) return *v;
  const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr;
  // A Float property's default is not widened to a vector: it reads as zero here, and GetFloat is
  // the way to get it.
  return p && p->Type != ShaderPropertyType::Float ? p->Default : glm::vec4(0.0f);
}

float Material::GetFloat(const std::string& name) const {
  if (auto* v = values_.FindFloat(name)) return *v;
  const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr;
  return p && p->Type == ShaderPropertyType::Float ? p->Default.x : 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  if (auto* t = values_.FindTexture(name)) return *t;
  return nullptr;
}

// The "_ST" vector holds the scale in x and y and the offset in z and w, so it is read first to
// keep the scale. Offset (0.5, 0) on (2, 2, 0, 0) stores (2, 2, 0.5, 0).
void Material::SetTextureOffset(const std::string& name, const glm::vec2& offset) {
  const glm::vec4 st = GetVector(name + "_ST");
  SetVector(name + "_ST", {st.x, st.y, offset.x, offset.y});
}

void Material::SetTextureScale(const std::string& name, const glm::vec2& scale) {
  const glm::vec4 st = GetVector(name + "_ST");
  SetVector(name + "_ST", {scale.x, scale.y, st.z, st.w});
}

namespace {

// Stores one value in the form the shader declares for it; a value of the wrong kind ends in an
// exception that FromJson catches.
void ReadProperty(Material& m, const ShaderProperty& p, const Json& value, const FieldReadContext& ctx) {
  switch (p.Type) {
    case ShaderPropertyType::Color: m.SetColor(p.Name, ReadColor(value, ctx)); break;
    case ShaderPropertyType::Vector: m.SetVector(p.Name, ReadVector<4>(value, ctx)); break;
    case ShaderPropertyType::Float: m.SetFloat(p.Name, ReadNumber(value, ctx)); break;
    case ShaderPropertyType::Texture: {
      if (value.is_null()) {
        m.SetTexture(p.Name, nullptr);
        break;
      }
      if (!value.is_string()) ThrowFieldError(ctx, "expected a texture name or null");
      std::string error;
      auto texture = Resources::LoadErased(typeid(Texture2D), value.get<std::string>(), error);
      if (!texture) ThrowFieldError(ctx, error);
      // The loader returns an untyped pointer; this cast is right only because Texture2D was the
      // type requested above.
      m.SetTexture(p.Name, std::static_pointer_cast<Texture2D>(texture));
      break;
    }
  }
}

// Needs a material that already has its shader, since property names are looked up there without a
// null check.
void ReadMaterial(Material& m, const Json& json, const std::string& where) {
  FieldReadContext ctx{where, nullptr};
  if (!json.is_object()) ThrowFieldError(ctx, "expected an object");
  for (auto it = json.begin(); it != json.end(); ++it) {
    // Unknown members are refused, so a misspelt "properties" is reported instead of being
    // silently ignored.
    if (it.key() != "shader" && it.key() != "properties" && it.key() != "keywords")
      ThrowFieldError(ctx, "unknown member '" + it.key() + "'");
  }
  if (json.contains("properties")) {
    const Json& properties = json["properties"];
    if (!properties.is_object()) ThrowFieldError(ctx, "properties: expected an object");
    for (auto it = properties.begin(); it != properties.end(); ++it) {
      // A context for each property, so that an error names the property as well as the material.
      FieldReadContext at{where + ", property " + it.key(), nullptr};
      const ShaderProperty* p = m.GetShader()->FindProperty(it.key());
      if (!p) ThrowFieldError(at, "the shader '" + m.ShaderName() + "' has no such property");
      ReadProperty(m, *p, it.value(), at);
    }
  }
  if (json.contains("keywords")) {
    const Json& keywords = json["keywords"];
    if (!keywords.is_array()) ThrowFieldError(ctx, "keywords: expected an array of names");
    for (auto& k : keywords) {
      if (!k.is_string()) ThrowFieldError(ctx, "keywords: expected an array of names");
      m.EnableKeyword(k.get<std::string>());
    }
  }
}

std::shared_ptr<Material> LoadMaterial(const std::string& name, std::string& error) {
  const std::string path = "resources/materials/" + name + ".json";
  // Checked before loading so that the error can name both the material and the path it was
  // expected at.
  if (!Content::Exists(path)) {
    error = "No material named '" + name + "' (" + path + ")";
    return nullptr;
  }
  auto json = Resources::LoadJson("materials/" + name, error);
  if (!json) return nullptr;
  return Material::FromJson(name, *json, error);
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(Material, LoadMaterial);

std::shared_ptr<Material> Material::FromJson(const std::string& name, const Json& json, std::string& error) {
  const std::string where = "Material '" + name + "'";
  if (!json.is_object() || !json.contains("shader") || !json["shader"].is_string()) {
    error = where + ": expected {\"shader\": name, ...}";
    return nullptr;
  }
  std::string shaderError;
  auto shader = Resources::LoadErased(typeid(Shader), json["shader"].get<std::string>(), shaderError);
  if (!shader) {
    error = where + ": " + shaderError;
    return nullptr;
  }
  auto material = std::make_shared<Material>(std::static_pointer_cast<Shader>(shader));
  material->Name = name;
  // The readers report errors by throwing, while callers expect a null result with a text.
  // Converting here also drops the half-filled material, so callers never receive one.
  try {
    ReadMaterial(*material, json, where);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return material;
}

}  // namespace quor
