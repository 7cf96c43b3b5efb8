#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/base/hash.h"
#include "engine/core/math.h"

namespace engine {

/// A 64-bit FNV-1a hash of everything a frame's picture is drawn from. Two frames with the
/// same signature draw the same pixels, so the window need not draw the second one again.
class FrameSignature {
 public:
  void add(const void* data, std::size_t size) {
    hash_ = fnv1a(std::string_view(static_cast<const char*>(data), size), hash_);
  }
  void add(float v) {
    if (v == 0) v = 0;  // -0 draws as 0
    add(&v, sizeof v);
  }
  void add(int v) { add(&v, sizeof v); }
  void add(bool v) { add(v ? 1 : 0); }
  void add(const void* pointer) { add(&pointer, sizeof pointer); }
  /// The length first, so that "ab" + "c" and "a" + "bc" differ.
  void add(std::string_view text) {
    add(static_cast<int>(text.size()));
    add(text.data(), text.size());
  }
  void add(const Vec2& v) { add(v.x), add(v.y); }
  void add(const Vec3& v) { add(v.x), add(v.y), add(v.z); }
  void add(const Quat& q) { add(q.x), add(q.y), add(q.z), add(q.w); }
  void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
  void add(const Rect& r) { add(r.x), add(r.y), add(r.width), add(r.height); }

  [[nodiscard]] std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kFnv1aStart;
};

}  // namespace engine
