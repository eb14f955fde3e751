/*
 * Small value types with their arithmetic inline, while the longer quaternion and matrix functions
 * are only declared here. Quaternions rotate vectors directly, and Mat4::TRS turns a position,
 * rotation and scale into one matrix. The == operators compare exactly, so computed values need
 * ApproxEqual. Normalising a vector that is almost zero gives zero, not NaN, and callers can test
 * for that.
 */
#pragma once
// Vectors, quaternions and matrices. World axes: x right, y up, z forward (a left-handed frame,
// so that content authored with "forward is +z" reads naturally). Angles in the API are degrees.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  Vec2 Normalized() const {
    float l = Length();
    // Below this length the direction is mostly noise, so the result is zero and there is no
    // division by zero.
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
};

// Two integers: a grid cell, or a range with x the lowest and y the highest value.
struct Vec2Int {
  int32_t x = 0, y = 0;
  constexpr Vec2Int() = default;
  constexpr Vec2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vec2Int&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Indices 0, 1 and 2 are x, y and z; any other index also lands on z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root when only comparing lengths; the limit must then be squared too, so
  // 1e-12 stands for a length of 1e-6.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments flips the sign. Up x Forward gives Right, the order
// LookRotation uses to get its right axis.
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
// t is not clamped: 0 gives a, 1 gives about b, and values outside that range go past the ends.
constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// Does not overshoot: from 0 towards x = 10 with a step of 3 gives x = 3, and a target within the
// step is returned exactly. A negative step moves away from the target.
inline Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  Vec3 d = to - from;
  float l = d.Length();
  if (l <= maxStep || l < 1e-6f) return to;
  return from + d / l * maxStep;
}
// Compares axis by axis with an absolute eps, so for large coordinates the default may be finer
// than float precision.
inline bool ApproxEqual(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Starts as opaque white, and leaving out alpha means opaque. ParseHexColour fills the channels in
// the range 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// For a rotation, x, y and z are the axis times the sine of half the angle and w is its cosine.
// The default is no rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Exact on the four numbers, so q and -q differ here although they rotate alike.
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, const Vec3& axis);
  // Rotation by z, then x, then y (the usual order for yaw-pitch-roll content).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  static Quat FromToRotation(const Vec3& from, const Vec3& to);
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  static float Angle(const Quat& a, const Quat& b);

  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  // This is the conjugate, which is the inverse only for a unit quaternion; normalise first if the
  // length may have drifted.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // a * b rotates by b first, then by a. Lengths multiply, so long chains of products need
  // normalising.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v without building a matrix; the quaternion must be unit length. For 90 degrees about
  // up and v = (0, 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and the last cross product is (0,
  // 0, -1), which sums to (1, 0, 0).
  Vec3 operator*(const Vec3& v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
};

// For unit quaternions this is the cosine of half the angle between them, negative when one is
// stored with the opposite sign.
inline float QuatDot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
bool ApproxEqual(const Quat& a, const Quat& b, float eps = 1e-4f);  // same rotation (q or -q)

// Column-major 4x4 matrix, m[col*4+row], as GL expects.
struct Mat4 {
  // Orthographic and Inverse rely on this identity default for the entries they leave alone.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  // Left-handed perspective (view space looks down +z) mapping depth to [-1, 1].
  static Mat4 Perspective(float fovYDeg, float aspect, float near, float far);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float near, float far);
  // The translation is in column 3, so At(0, 3) is m[12].
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(const Vec3& p) const;   // with perspective divide
  Vec3 MultiplyVector(const Vec3& v) const;  // no translation
  Mat4 Inverse() const;
};

// Expects lo <= hi. NaN fails both comparisons and comes back as NaN.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpF(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
