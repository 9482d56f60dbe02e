/*
 * Places pooled instances at the enabled entries of an authored list that lie in the widened
 * window. Generate finds the window's edges by bisection, keeps the numbers already standing,
 * fills gaps and pools the rest. The list holds absolute x and must ascend in it, while objects
 * are set in current x, so the world offset is subtracted on placing.
 */
#include "world/PrePositionsGenerator.h"

#include <algorithm>

#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

void PrePositionsGenerator::Fields(quor::FieldVisitor& f) {
  PrefabGenerator::Fields(f);
  f("PrePosition", PrePosition);
}

glm::vec3 PrePositionsGenerator::GetInstancePosition(int n) const {
  if (n < 1 || n > Count()) return glm::vec3(0.0f);
  return PrePosition->Values[static_cast<size_t>(n - 1)].Position - glm::vec3(static_cast<float>(WorldOffset()), 0, 0);
}

void PrePositionsGenerator::Generate(WorldGenerator&, float startX, float endX) {
  const int offset = WorldOffset();
  const float s = static_cast<float>(offset) + startX - ExtraBounds;
  const float e = static_cast<float>(offset) + endX + ExtraBounds;
  const int count = Count();
  if (count <= 0) ClearKeepAlive();
  if (count > 0) {
    const auto& values = PrePosition->Values;
    const auto at = [&](int k) { return values[static_cast<size_t>(k)].Position.x; };
    const int a = FindX(s, 0, count - 1, at), b = FindX(e, 0, count - 1, at);
    // FindX can stop one short of the last entry, so the span runs one past b: a = 3 and b = 6
    // cover indexes 3 to 7, which are numbers 4 to 8.
    StartWindow(a + 1, std::min(b + 2, count));
    for (int k = a; k <= b + 1 && k < count; ++k) {
      const ::PrePosition::Value& value = values[static_cast<size_t>(k)];
      if (!value.Enabled || value.Position.x < s || value.Position.x > e || !ShouldPlaceInstance()) continue;
      const int n = k + 1;
      if (KeepPlaced(n)) continue;
      PrefabGeneratorInstance* instance = TakeInstance(false);
      if (!instance) continue;
      Number(*instance, n);
      quor::Transform& t = instance->GetTransform();
      t.SetLocalPosition(value.Position - glm::vec3(static_cast<float>(offset), 0.0f, 0.0f));
      if (MaxAngle != glm::vec3(0.0f)) {
        // Noise over absolute x gives an entry the same tilt whatever the offset.
        const float x = value.Position.x;
        t.SetLocalEulerAngles(
            {MaxAngle.x * Noise01(x + 100.0f), MaxAngle.y * Noise01(x + 200.0f), MaxAngle.z * Noise01(x + 300.0f)});
      }
    }
  }
  PoolUnkept();
}
