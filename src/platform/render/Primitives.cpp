#include "platform/render/Primitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/ModelFile.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

// Adds vertices and triangles, turning each triangle to face along its vertices' normals.
class Builder {
 public:
  explicit Builder(std::string name) { mesh_.Name = std::move(name); }

  uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    mesh_.Vertices.push_back(p);
    mesh_.Normals.push_back(n);
    mesh_.Uvs.push_back(uv);
    return static_cast<uint32_t>(mesh_.Vertices.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.Vertices;
    const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(face, face) < 1e-12f) return;  // the poles of a sphere
    const glm::vec3 outward = mesh_.Normals[a] + mesh_.Normals[b] + mesh_.Normals[c];
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    mesh_.Indices.insert(mesh_.Indices.end(), {a, b, c});
  }

  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Rows of vertices joined into a band of quads; each row has segments + 1 vertices
  // (the seam is doubled for the texture coordinates).
  void JoinRows(uint32_t firstRow, int rows, int segments) {
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
      for (int s = 0; s < segments; ++s) {
        const uint32_t a = firstRow + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
        Quad(a, a + 1, a + stride + 1, a + stride);
      }
    }
  }

  // A flat disc at height y facing along normalY (+1 up, -1 down).
  void Disc(float y, float radius, float normalY, int segments) {
    const glm::vec3 n(0.0f, normalY, 0.0f);
    const uint32_t centre = Vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh_.Vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float t = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      Vertex({radius * std::cos(t), y, radius * std::sin(t)}, n, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int s = 0; s < segments; ++s) Triangle(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
  }

  Mesh Done() {
    mesh_.RecalculateBounds();
    mesh_.MarkChanged();
    return std::move(mesh_);
  }

 private:
  Mesh mesh_;
};

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

float Fraction(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// Rows of a sphere of `radius` from the top pole down to the bottom pole; rows above the
// equator are raised by `lift`, rows below lowered by it (a capsule), and with a lift the
// equator row is doubled so the straight part between has sideways normals.
void SphereRows(Builder& b, float radius, float lift, int segments, int rings) {
  const int half = rings / 2;
  for (int r = 0; r <= rings; ++r) {
    const float phi = glm::pi<float>() * Fraction(r, rings);
    const int copies = (lift > 0.0f && r == half) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const bool upper = r < half || (r == half && copy == 0);
      const float y = upper ? lift : -lift;
      for (int s = 0; s <= segments; ++s) {
        const float theta = glm::two_pi<float>() * Fraction(s, segments);
        const glm::vec3 n = Around(theta) * std::sin(phi) + glm::vec3(0.0f, std::cos(phi), 0.0f);
        b.Vertex(n * radius + glm::vec3(0.0f, y, 0.0f), n, {Fraction(s, segments), 1.0f - Fraction(r, rings)});
      }
    }
  }
  b.JoinRows(0, rings + 1 + (lift > 0.0f ? 1 : 0), segments);
}

}  // namespace

Mesh Primitives::Box() {
  Builder b("Box");
  // Each face: its normal and two axes spanning it.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const glm::vec3 c = n * 0.5f;
    const uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const uint32_t d = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const uint32_t e = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const uint32_t g = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(a, d, e, g);
  }
  return b.Done();
}

Mesh Primitives::Sphere(int segments, int rings) {
  Builder b("Sphere");
  SphereRows(b, 0.5f, 0.0f, segments, rings);
  return b.Done();
}

Mesh Primitives::Capsule(int segments, int rings) {
  Builder b("Capsule");
  SphereRows(b, 0.5f, 0.5f, segments, rings + rings % 2);
  return b.Done();
}

Mesh Primitives::Cylinder(int segments) {
  Builder b("Cylinder");
  for (float y : {1.0f, -1.0f}) {
    for (int s = 0; s <= segments; ++s) {
      const float t = glm::two_pi<float>() * Fraction(s, segments);
      b.Vertex(Around(t) * 0.5f + glm::vec3(0.0f, y, 0.0f), Around(t), {Fraction(s, segments), y > 0.0f ? 1.0f : 0.0f});
    }
  }
  b.JoinRows(0, 2, segments);
  b.Disc(1.0f, 0.5f, 1.0f, segments);
  b.Disc(-1.0f, 0.5f, -1.0f, segments);
  return b.Done();
}

Mesh Primitives::Cone(int segments) {
  Builder b("Cone");
  const float radius = 0.5f, height = 1.0f;
  for (int s = 0; s < segments; ++s) {
    // One tip vertex per side, so each side keeps its own slope normal.
    const float t0 = glm::two_pi<float>() * Fraction(s, segments);
    const float t1 = glm::two_pi<float>() * Fraction(s + 1, segments);
    auto slope = [&](float t) { return glm::normalize(Around(t) * height + glm::vec3(0.0f, radius, 0.0f)); };
    const uint32_t a = b.Vertex(Around(t0) * radius - glm::vec3(0, height / 2, 0), slope(t0), {Fraction(s, segments), 0});
    const uint32_t c = b.Vertex(Around(t1) * radius - glm::vec3(0, height / 2, 0), slope(t1), {Fraction(s + 1, segments), 0});
    const uint32_t tip = b.Vertex({0.0f, height / 2, 0.0f}, slope((t0 + t1) * 0.5f), {Fraction(s, segments), 1});
    b.Triangle(a, c, tip);
  }
  b.Disc(-height / 2, radius, -1.0f, segments);
  return b.Done();
}

Mesh Primitives::Quad() {
  Builder b("Quad");
  const glm::vec3 n(0, 0, -1);
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.Vertex({0.5f, -0.5f, 0}, n, {1, 0}), b.Vertex({0.5f, 0.5f, 0}, n, {1, 1}),
         b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Create(const std::string& name) {
  Mesh (*const builders[])() = {&Box, [] { return Sphere(); }, [] { return Cylinder(); },
                                [] { return Cone(); }, [] { return Capsule(); }, &Quad};
  const char* names[] = {"Box", "Sphere", "Cylinder", "Cone", "Capsule", "Quad"};
  for (size_t i = 0; i < std::size(names); ++i) {
    if (name == names[i]) return std::make_shared<Mesh>(builders[i]());
  }
  return nullptr;
}

// Meshes by name are the primitives, else the tools' models; generated meshes are made in code.
static std::shared_ptr<Mesh> LoadMesh(const std::string& name, std::string& error) {
  if (auto mesh = Primitives::Create(name)) return mesh;
  std::string modelError;
  if (auto model = ModelFile::Read(name, modelError)) return model;
  error = "No mesh named '" + name + "' (meshes by name are Box, Sphere, Cylinder, Cone, Capsule, Quad, or a model): " +
          modelError;
  return nullptr;
}
QUOR_ASSET_LOADER_ON_ANY_THREAD(Mesh, LoadMesh);

}  // namespace quor
