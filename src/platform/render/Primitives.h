#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace quor {

// The primitive meshes authored data names: "Box" (1 x 1 x 1), "Sphere" (diameter 1),
// "Cylinder" and "Capsule" (height 2, radius 0.5, along y), "Cone" (height 1, base radius
// 0.5, tip up) and "Quad" (1 x 1 in the x-y plane, facing -z), all centred on the origin.
// Triangles wind so that the cross product of (b - a) and (c - a) points outwards.
class Primitives {
 public:
  static Mesh Box();
  static Mesh Sphere(int segments = 16, int rings = 12);
  static Mesh Cylinder(int segments = 16);
  static Mesh Cone(int segments = 16);
  static Mesh Capsule(int segments = 16, int rings = 12);
  static Mesh Quad();

  // A primitive by its name; none for another name.
  static std::shared_ptr<Mesh> Create(const std::string& name);
};

}  // namespace quor
