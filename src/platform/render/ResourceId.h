#pragma once

#include <atomic>
#include <cstdint>

namespace quor {

// Process-wide unique numbers that GPU-side caches key on. A copy of an owner gets a
// fresh id, so two meshes or textures never share a GPU copy by accident.
class ResourceId {
 public:
  ResourceId() : value_(Next()) {}
  ResourceId(const ResourceId&) : value_(Next()) {}
  ResourceId& operator=(const ResourceId&) { return *this; }
  uint64_t Value() const { return value_; }

  // Also used for content versions: a new version never equals any earlier one.
  static uint64_t Next() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  uint64_t value_;
};

}  // namespace quor
