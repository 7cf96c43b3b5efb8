#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  friend bool operator==(const Vec3&, const Vec3&) = default;

  [[nodiscard]] constexpr Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
  [[nodiscard]] constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  [[nodiscard]] float length() const { return std::sqrt(dot(*this)); }
  // A zero vector stays zero instead of dividing by zero.
  [[nodiscard]] Vec3 normalized() const {
    const float l = length();
    return l > 0 ? *this * (1.0f / l) : Vec3{};
  }
};

/// a + b, held at the ends of int's range rather than running past them: counts that a data
/// file sets may be anywhere in that range, and their sums must still mean something.
[[nodiscard]] constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Moves `from` toward `to` by at most `maxStep`, never past it.
[[nodiscard]] inline Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  const Vec3 d = to - from;
  const float dist = d.length();
  // Returning `to` itself makes arrival exact, and the zero test keeps a negative maxStep from
  // dividing by zero. Otherwise, going from 0 to 10 with maxStep 4 scales the offset by 0.4 and
  // lands on 4.
  if (dist <= maxStep || dist == 0.0f) return to;
  return from + d * (maxStep / dist);
}

/// Unit quaternion. Euler angles are degrees applied z, then x, then y (the usual game convention).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  [[nodiscard]] static Quat axisAngle(const Vec3& axis, float degrees) {
    const Vec3 a = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about y gives w and y both about 0.707.
    const float h = degrees * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
  }
  [[nodiscard]] static Quat euler(const Vec3& deg) {
    return axisAngle({0, 1, 0}, deg.y) * axisAngle({1, 0, 0}, deg.x) * axisAngle({0, 0, 1}, deg.z);
  }

  // The right operand turns first: (a * b).rotate(v) matches a.rotate(b.rotate(v)), up to
  // rounding.
  constexpr Quat operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
  }
  [[nodiscard]] constexpr Quat conjugate() const { return {w, -x, -y, -z}; }
  [[nodiscard]] Vec3 rotate(const Vec3& v) const {
    const Vec3 u{x, y, z};
    // For a unit q this equals q * v * conjugate(q), worked out with two cross products.
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  [[nodiscard]] Quat normalized() const {
    const float l = std::sqrt(w * w + x * x + y * y + z * z);
    return l > 0 ? Quat{w / l, x / l, y / l, z / l} : Quat{};
  }
  /// Euler angles in degrees, each in [0, 360).
  [[nodiscard]] Vec3 eulerAngles() const;
  friend bool operator==(const Quat&, const Quat&) = default;

 private:
  static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

/// Wraps an angle in degrees into [0, 360).
[[nodiscard]] inline float wrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay in
  // range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

inline Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): q = Ry * Rx * Rz.
  const float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would give NaN, so the angle is pinned
  // to 90 degrees with the sine's sign; -90 then wraps to 270.
  const float ex = std::abs(sinX) >= 1.0f ? std::copysign(90.0f, sinX) : std::asin(sinX) * kRadToDeg;
  const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
  const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

/// x, y, width, height in reference units.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  // The far edges are excluded, so a point on an edge shared by two neighbours belongs to one of
  // them: x = 10 with width 5 holds 10 but not 15.
  [[nodiscard]] constexpr bool contains(float px, float py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
