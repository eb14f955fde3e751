/*
 * Builds triangle meshes for basic solids and merges several into one. Most shapes reduce to a few
 * generators: AddQuad for flat faces, AddLathe for profiles turned about y and AddDisc for round
 * caps, while RoundedBox lays out its own grids. Each generator appends to the mesh and offsets
 * its indices by the vertex count it found, so several can run on one mesh. Every builder ends
 * with RecalculateBounds, because the stored bounding sphere does not follow changes to the
 * vertices.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
// Atomic, so meshes constructed on different threads at once still get different ids, starting
// from 1.
std::atomic<uint64_t> g_nextMeshId{1};

// Face of a box or a flat shape: corners c ± u ± v, with Cross(u, v) along the normal.
void AddQuad(Mesh& m, const Vec3& c, const Vec3& u, const Vec3& v, const Color& color) {
  Vec3 n = Cross(u, v).Normalized();
  // The four corners are new vertices, not shared with neighbouring faces, which keeps the normals
  // flat and the edges hard.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({c - u - v, n, color});
  m.vertices.push_back({c + u - v, n, color});
  m.vertices.push_back({c + u + v, n, color});
  m.vertices.push_back({c - u + v, n, color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A point of a profile turned about the y axis: radius, height and the normal in (r, y).
struct ProfilePoint {
  float r, y, nr, ny;
};

// Surface of revolution; the profile runs from top to bottom.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // One column more than segments: the last lies on the first in space but has its own vertices,
  // so the index arithmetic below needs no wrap-around. 16 segments give 17 columns.
  const uint32_t cols = static_cast<uint32_t>(segments) + 1;
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      m.vertices.push_back({{p.r * c, p.y, p.r * s}, Vec3{p.nr * c, p.ny, p.nr * s}.Normalized(), Color::White()});
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // a and d lie on the upper row, b and c below them. This order faces outward only because
      // the profile runs downward; a reversed profile would turn the surface inside out. Where a
      // row has radius 0, as at a sphere's pole, one of the two triangles has no area.
      uint32_t a = base + i * cols + j, b = a + cols, c = b + 1, d = a + 1;
      for (uint32_t k : {a, d, c, a, c, b}) m.indices.push_back(k);
    }
}

void AddDisc(Mesh& m, float y, float radius, bool facingUp, int segments) {
  uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  Vec3 n{0, facingUp ? 1.0f : -1.0f, 0};
  m.vertices.push_back({{0, y, 0}, n, Color::White()});
  for (int j = 0; j <= segments; ++j) {
    float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(phi), y, radius * std::sin(phi)}, n, Color::White()});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    uint32_t p = centre + 1 + j, q = p + 1;
    if (facingUp) {
      for (uint32_t k : {centre, q, p}) m.indices.push_back(k);
    } else {
      for (uint32_t k : {centre, p, q}) m.indices.push_back(k);
    }
  }
}

void AddHemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, float fromTheta, float toTheta,
                   int steps) {
  // The angle t is measured from the upward y axis: 0 is the top, kPi / 2 the equator, kPi the
  // bottom. Both ends are included, giving steps + 1 points, and steps must not be 0.
  for (int i = 0; i <= steps; ++i) {
    float t = fromTheta + (toTheta - fromTheta) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({radius * std::sin(t), centreY + radius * std::cos(t), std::sin(t), std::cos(t)});
  }
}
}  // namespace

Mesh::Mesh() : _id(g_nextMeshId++) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _boundsCenter = {};
    _boundsRadius = 0;
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v.position[k]);
      hi[k] = std::max(hi[k], v.position[k]);
    }
  // The centre is that of the axis-aligned box, so the sphere encloses all vertices but need not
  // be the smallest possible. A unit box gets radius sqrt(0.75), about 0.866.
  _boundsCenter = (lo + hi) * 0.5f;
  float r2 = 0;
  for (const Vertex& v : vertices) r2 = std::max(r2, (v.position - _boundsCenter).SqrLength());
  _boundsRadius = std::sqrt(r2);
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size, const Color& color) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
  // Each u, v pair is ordered so that its cross product points out of the box, such as Cross(z, y)
  // = -x for the second face.
  AddQuad(*m, x, y, z, color);
  AddQuad(*m, -x, z, y, color);
  AddQuad(*m, y, z, x, color);
  AddQuad(*m, -y, x, z, color);
  AddQuad(*m, z, x, y, color);
  AddQuad(*m, -z, y, x, color);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vec3& size, float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  // Taking the rounding off leaves a core box of half size inner: a unit box with radius 0.12 has
  // h 0.5 and inner 0.38. Without the upper limit a large radius would make inner negative and
  // hand std::clamp below its bounds in the wrong order.
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const Vec3 inner{h.x - r, h.y - r, h.z - r};
  segments = std::max(1, segments);
  // Grid coordinates along one face axis, from -half to +half: the flat middle, then each
  // rounded rim in steps that are even in angle (the face covers the first 45 degrees of it).
  auto axis = [&](float in) {
    std::vector<float> t;
    // At i = segments the tangent is 1, so the grid starts at the outer edge. With in 0.38, r 0.12
    // and 3 segments the values are about -0.5, -0.449 and -0.412, followed by -0.38.
    for (int i = segments; i >= 1; --i) t.push_back(-(in + r * std::tan(kPi / 4 * static_cast<float>(i) / static_cast<float>(segments))));
    t.push_back(-in);
    // When the flat middle has shrunk to nothing, -in and in coincide, and a second point would
    // only add an empty strip.
    if (in > 1e-6f) t.push_back(in);
    for (int i = 1; i <= segments; ++i) t.push_back(in + r * std::tan(kPi / 4 * static_cast<float>(i) / static_cast<float>(segments)));
    return t;
  };
  // Each face: its normal axis n and sign, and the two axes that span it.
  for (int n = 0; n < 3; ++n)
    for (float sign : {1.0f, -1.0f}) {
      const int u = (n + 1) % 3, v = (n + 2) % 3;
      const std::vector<float> tu = axis(inner[u]), tv = axis(inner[v]);
      const uint32_t base = static_cast<uint32_t>(m->vertices.size());
      for (float a : tu)
        for (float b : tv) {
          Vec3 p;
          p[n] = sign * h[n];
          p[u] = a;
          p[v] = b;
          // Pulls the grid point from the flat face onto the rounded surface: core is the nearest
          // point of the inner box, and the vertex lies r away from it in the direction of p.
          Vec3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                    std::clamp(p.z, -inner.z, inner.z)};
          Vec3 out = p - core;
          Vec3 normal = out.Length() > 1e-7f ? out.Normalized() : Vec3{};
          // With radius 0 the point lies on the core box and yields no direction, so the face
          // normal is used.
          if (normal.Length() < 0.5f) normal[n] = sign;
          m->vertices.push_back({core + normal * r, normal, Color::White()});
        }
      const uint32_t cols = static_cast<uint32_t>(tv.size());
      for (uint32_t i = 0; i + 1 < tu.size(); ++i)
        for (uint32_t j = 0; j + 1 < cols; ++j) {
          uint32_t a = base + i * cols + j, b = a + cols, c = b + 1, d = a + 1;
          // Cross(u, v) points along +n, so the winding flips on the negative faces.
          if (sign > 0)
            for (uint32_t k : {a, b, c, a, c, d}) m->indices.push_back(k);
          else
            for (uint32_t k : {a, c, b, a, d, c}) m->indices.push_back(k);
        }
    }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  AddHemisphere(profile, radius, 0, 0, kPi, std::max(2, rings));
  AddLathe(*m, profile, std::max(3, segments));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  AddLathe(*m, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
  AddDisc(*m, h, radius, true, segments);
  AddDisc(*m, -h, radius, false, segments);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  // Half the length of the straight wall, as height includes the caps. Height 2 and radius 0.5
  // give 0.5; a height below twice the radius gives 0, which leaves a sphere.
  float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  capRings = std::max(1, capRings);
  AddHemisphere(profile, radius, straight, 0, kPi / 2, capRings);
  AddHemisphere(profile, radius, -straight, kPi / 2, kPi, capRings);
  AddLathe(*m, profile, std::max(3, segments));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  float len = std::sqrt(height * height + radius * radius);
  // Perpendicular to the slope (radius, -height), since nr * radius - ny * height is 0. Radius 0.5
  // and height 1 give about 0.894 and 0.447.
  float nr = height / len, ny = radius / len;
  AddLathe(*m, {{0, h, nr, ny}, {radius, -h, nr, ny}}, segments);
  AddDisc(*m, -h, radius, false, segments);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float sizeX, float sizeZ) {
  auto m = std::make_shared<Mesh>();
  // u runs along z and v along x because Cross(z, x) is +y.
  AddQuad(*m, {}, {0, 0, sizeZ * 0.5f}, {sizeX * 0.5f, 0, 0}, Color::White());
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  AddQuad(*m, {}, {0, height * 0.5f, 0}, {width * 0.5f, 0, 0}, Color::White());
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int segments, int sides) {
  auto m = std::make_shared<Mesh>();
  // The tube's cross-section turned about y; the profile runs over the top, outward and back in.
  std::vector<ProfilePoint> profile;
  sides = std::max(3, sides);
  // i runs up to sides inclusive: the last point repeats the first and closes the tube.
  for (int i = 0; i <= sides; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    profile.push_back({majorRadius + minorRadius * std::sin(t), minorRadius * std::cos(t), std::sin(t), std::cos(t)});
  }
  AddLathe(*m, profile, std::max(3, segments));
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Hemisphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  std::vector<ProfilePoint> profile;
  AddHemisphere(profile, radius, 0, 0, kPi / 2, std::max(1, rings));
  AddLathe(*m, profile, segments);
  AddDisc(*m, 0, radius, false, segments);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<MeshPart>& parts) {
  auto m = std::make_shared<Mesh>();
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const Mat4& t = part.transform;
    // Normals go through the inverse transpose; for rotation times scale that is the matrix with
    // each column divided by its squared length.
    Vec3 cols[3] = {{t.At(0, 0), t.At(1, 0), t.At(2, 0)}, {t.At(0, 1), t.At(1, 1), t.At(2, 1)},
                    {t.At(0, 2), t.At(1, 2), t.At(2, 2)}};
    uint32_t base = static_cast<uint32_t>(m->vertices.size());
    for (const Vertex& v : part.mesh->vertices) {
      Vec3 n{};
      for (int k = 0; k < 3; ++k) {
        float s2 = cols[k].SqrLength();
        // A scale of 2 on x has squared length 4, so that normal component ends up halved, as a
        // stretched surface needs. An axis scaled to zero is left out to avoid dividing by zero.
        if (s2 > 1e-12f) n += cols[k] * (v.normal[k] / s2);
      }
      Color c{v.color.r * part.color.r, v.color.g * part.color.g, v.color.b * part.color.b, v.color.a * part.color.a};
      m->vertices.push_back({t.MultiplyPoint(v.position), n.Normalized(), c});
    }
    for (uint32_t i : part.mesh->indices) m->indices.push_back(base + i);
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace engine
