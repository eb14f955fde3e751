/*
 * Builds, blends and takes apart rotations, and builds, multiplies and inverts 4x4 matrices.
 * Rotations are kept as unit quaternions: most builders finish with Normalized, which also turns a
 * near-zero quaternion into the identity. Slerp carries the blending, and RotateTowards only works
 * out how far along it to go. Degrees become radians inside the functions that need a sine, cosine
 * or tangent.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Uses half the angle, as quaternions do: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  Vec3 a = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {
// AngleAxis about a unit axis (0: x, 1: y, 2: z), bit for bit: normalising a unit axis changes
// nothing, and a turn of +0 degrees is the identity without a sine and a cosine (poses and
// bounces turn about one axis, so Euler gets two of those in most calls).
Quat AboutAxis(float degrees, int axis) {
  // -0 also equals 0, but its sine is -0, so it takes the long way to keep the sign bit.
  if (degrees == 0 && !std::signbit(degrees)) return Quat::Identity();
  const float h = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  // 0 * s is -0 for a negative sine, just as AngleAxis gets from its zero axis parts; a plain 0
  // would differ in the sign bit.
  Quat q{0 * s, 0 * s, 0 * s, std::cos(h)};
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
  return q;
}
}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  Quat qx = AboutAxis(xDeg, 0);
  Quat qy = AboutAxis(yDeg, 1);
  Quat qz = AboutAxis(zDeg, 2);
  // The rightmost factor acts first on a vector. Normalising removes the rounding left by the two
  // products.
  return (qy * qx * qz).Normalized();
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

// Maps -30 to 330. Values within 1e-4 below 360 become 0, so a tiny negative angle from rounding
// does not read as a full turn.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so the x angle comes from the (1,2) element.
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold z into y.
    ex = std::asin(sinX);
    // With x at 90 degrees, y and z turn about the same line and only their difference counts
    // (their sum at -90). Euler(90, 50, 20) therefore reads back as about (90, 30, 0), which is
    // the same rotation.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    // asin covers only -90 to 90, so a steeper x comes back as an equal rotation: Euler(100, 0, 0)
    // reads as about (80, 180, 180).
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = forwardIn.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(upIn, f);
  // An up that is zero or parallel to forward gives no right axis, so another reference is used.
  // Looking straight up, f.y is 1 and Right is chosen, since Up would be parallel again.
  if (r.SqrLength() < 1e-12f) r = Cross(std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Right(), f);
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by s, four times the quaternion component it solves for first, and the
  // tests pick a component that is not near zero. The identity has trace 3, so s = 4 and w = 1; a
  // half turn has w = 0 and trace -1, and must use one of the other branches.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite directions the cross product vanishes and gives no axis, so any axis
  // perpendicular to a will do. It comes from x, or from y when a lies along x.
  if (d < -0.999999f) {
    Vec3 axis = Cross({1, 0, 0}, a);
    if (axis.SqrLength() < 1e-6f) axis = Cross({0, 1, 0}, a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  // (a x b, 1 + a.b) points the same way as the half-angle quaternion, so no trigonometry is
  // needed. From x to y it is (0, 0, 1, 1), which normalises to 90 degrees about z. A zero-length
  // input gives the identity.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
  t = Clamp01(t);
  Quat b = bIn;
  float cosTheta = QuatDot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Near-equal rotations have a sine close to 0, which is divided by below, so they are blended
  // linearly and normalised instead.
  if (cosTheta > 0.9995f) {
    return Quat{LerpF(a.x, b.x, t), LerpF(a.y, b.y, t), LerpF(a.z, b.z, t), LerpF(a.w, b.w, t)}.Normalized();
  }
  float theta = std::acos(cosTheta);
  float s = std::sin(theta);
  // theta is half the angle between the rotations. For theta = 60 degrees and t = 0.5 both weights
  // are 0.5 / 0.866 = 0.577. The result is unit length only if both inputs are.
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The absolute value makes q and -q count as equal, which keeps the result within 0 to 180; the
  // cap at 1 keeps rounding from making acos return NaN.
  float d = std::min(std::fabs(QuatDot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also avoids dividing by zero below. With 90 degrees to go and a limit of 30, t is 1/3.
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// eps bounds the cosine of half the angle, not the angle itself: the default 1e-4 accepts
// rotations up to about 1.6 degrees apart.
bool ApproxEqual(const Quat& a, const Quat& b, float eps) {
  return std::fabs(std::fabs(QuatDot(a.Normalized(), b.Normalized())) - 1.0f) <= eps;
}

// The columns are the rotated, scaled axes and then the translation, so a point is scaled first,
// then rotated, then moved.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  Mat4 r;
  Vec3 cx = q * Vec3{1, 0, 0} * s.x;
  Vec3 cy = q * Vec3{0, 1, 0} * s.y;
  Vec3 cz = q * Vec3{0, 0, 1} * s.z;
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // A new Mat4 is the identity; the 1 left in its last corner would be added to w.
  for (float& v : r.m) v = 0;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // With n = 1 and f = 3 these two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3
  // gives (6 - 3) / 3 = 1. n and f must differ.
  r.At(2, 2) = (f + n) / (f - n);
  r.At(2, 3) = -2.0f * f * n / (f - n);
  r.At(3, 2) = 1.0f;
  return r;
}

// Entries not set here keep their identity values, so w stays 1. With l = 0 and rr = 10, x = 0
// maps to -1 and x = 10 to 1.
Mat4 Mat4::Orthographic(float l, float rr, float b, float t, float n, float f) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (rr - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = 2.0f / (f - n);
  r.At(0, 3) = -(rr + l) / (rr - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

// In a product a * b, b acts on the point first.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
  float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  // The divide is skipped for w = 1, the usual affine case, and for w near 0, where the undivided
  // values are returned.
  if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// Computes the matrix of cofactors and divides it by the determinant. The same formulas serve
// row-major and column-major storage, because transposing and inverting can be swapped.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four cofactors already computed, so inv must be filled first.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that cannot be inverted gives the identity. A uniform scale of 1e-7 already counts as
  // such, since its determinant is about 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace engine
