#include "engine/render/mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_library.hpp"

using engine::Mesh;
using engine::Vec3;

namespace {

// Seen from outside, every triangle must wind so that its face normal points along the vertex
// normals; the renderer culls the other side, so a wrong winding makes a shape vanish.
void ExpectOutwardWinding(const Mesh& m, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  int bad = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    Vec3 face = engine::Cross(b.position - a.position, c.position - a.position);
    if (face.Length() < 1e-7f) continue;  // degenerate triangle at a pole or apex
    if (engine::Dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << name << ": triangles wound inward";
  for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.Length(), 1, 1e-4f) << name;
}

TEST(Mesh, BuiltInShapesWindOutwardAndHaveTheirUnitSizes) {
  struct Case {
    const char* name;
    Vec3 halfExtents;
  } cases[] = {{"Box", {0.5f, 0.5f, 0.5f}},      {"Sphere", {0.5f, 0.5f, 0.5f}}, {"Cylinder", {0.5f, 1, 0.5f}},
               {"Capsule", {0.5f, 1, 0.5f}},     {"Cone", {0.5f, 0.5f, 0.5f}},   {"Plane", {5, 0, 5}},
               {"Quad", {0.5f, 0.5f, 0}},        {"RoundedBox", {0.5f, 0.5f, 0.5f}},
               {"Torus", {0.5f, 0.125f, 0.5f}},  {"Hemisphere", {0.5f, 0.5f, 0.5f}}, {"Disc", {0.5f, 0.5f, 0.05f}}};
  for (const Case& k : cases) {
    engine::MeshPtr m = engine::Meshes::Get(k.name);
    ASSERT_TRUE(m) << k.name;
    ExpectOutwardWinding(*m, k.name);
    Vec3 hi{};
    for (const auto& v : m->vertices)
      for (int a = 0; a < 3; ++a) hi[a] = std::max(hi[a], std::fabs(v.position[a]));
    EXPECT_TRUE(engine::ApproxEqual(hi, k.halfExtents, 1e-3f)) << k.name;
    // The bounding sphere encloses the shape and is no larger than the box around it.
    EXPECT_GE(m->BoundsRadius() + 1e-4f, std::max({hi.x, hi.y, hi.z})) << k.name;
    EXPECT_LE(m->BoundsRadius(), k.halfExtents.Length() + 1e-4f) << k.name;
  }
  EXPECT_EQ(engine::Meshes::Get("Teapot"), nullptr);
}

TEST(Mesh, RoundedBoxesKeepFlatFacesAndRoundOnlyTheirRims) {
  // A flat board: the radius is clamped to half its thinnest side, and the middle of each face
  // stays flat with the face's own normal.
  struct Case {
    Vec3 size;
    float radius;
  } cases[] = {{{2, 1, 1}, 0.2f}, {{3, 0.1f, 1}, 0.3f}, {{1, 1, 1}, 0}};
  for (const Case& k : cases) {
    auto m = Mesh::RoundedBox(k.size, k.radius, 3);
    const std::string name = "RoundedBox " + std::to_string(k.size.x) + "x" + std::to_string(k.size.y);
    ExpectOutwardWinding(*m, name);
    Vec3 hi{};
    for (const auto& v : m->vertices)
      for (int a = 0; a < 3; ++a) hi[a] = std::max(hi[a], std::fabs(v.position[a]));
    EXPECT_TRUE(engine::ApproxEqual(hi, k.size * 0.5f, 1e-4f)) << name;
    // No vertex sticks out past the rounded corner: every one lies within r of the inner box.
    const float r = std::min({k.radius, k.size.x / 2, k.size.y / 2, k.size.z / 2});
    const Vec3 in = k.size * 0.5f - Vec3{r, r, r};
    int flatTop = 0;
    for (const auto& v : m->vertices)
      if (r > 0 && std::fabs(v.position.x) <= in.x + 1e-5f && std::fabs(v.position.z) <= in.z + 1e-5f && v.position.y > 0) {
        EXPECT_TRUE(engine::ApproxEqual(v.normal, {0, 1, 0}, 1e-4f)) << name;
        ++flatTop;
      }
    if (r > 0) {
      EXPECT_GE(flatTop, 4) << name << ": the top keeps its flat middle";
    }
    for (const auto& v : m->vertices) {
      Vec3 core{std::clamp(v.position.x, -in.x, in.x), std::clamp(v.position.y, -in.y, in.y),
                std::clamp(v.position.z, -in.z, in.z)};
      EXPECT_NEAR((v.position - core).Length(), r, 1e-4f) << name;
    }
  }
}

TEST(Mesh, TheDomeStandsOnTheGround) {
  auto dome = Mesh::Hemisphere();
  float lowest = 1;
  for (const auto& v : dome->vertices) lowest = std::min(lowest, v.position.y);
  EXPECT_NEAR(lowest, 0, 1e-6f);
}

TEST(Mesh, CombinedShapesKeepOutwardWindingAndTintUnderNonUniformScale) {
  engine::MeshPtr box = engine::Meshes::Get("Box");
  engine::MeshPtr sphere = engine::Meshes::Get("Sphere");
  auto body = Mesh::Combine({
      {box, engine::Mat4::TRS({0, 0.5f, 0}, engine::Quat::Euler(0, 30, 0), {1, 0.5f, 2}), {0.8f, 0.5f, 0.2f, 1}},
      {sphere, engine::Mat4::TRS({0, 1, 1.2f}, engine::Quat::Identity(), {0.6f, 0.6f, 0.6f}), {1, 1, 1, 1}},
      {nullptr, {}, {}},
  });
  ASSERT_EQ(body->vertices.size(), box->vertices.size() + sphere->vertices.size());
  ASSERT_EQ(body->indices.size(), box->indices.size() + sphere->indices.size());
  ExpectOutwardWinding(*body, "combined");
  EXPECT_EQ(body->vertices.front().color, (engine::Color{0.8f, 0.5f, 0.2f, 1}));
  EXPECT_NE(body->Id(), box->Id());
  // The flattened box's top face still points straight up.
  bool foundTop = false;
  for (size_t i = 0; i < box->vertices.size(); ++i)
    if (box->vertices[i].normal.y > 0.9f) {
      foundTop = true;
      EXPECT_TRUE(engine::ApproxEqual(body->vertices[i].normal, {0, 1, 0}, 1e-4f));
    }
  EXPECT_TRUE(foundTop);
}

}  // namespace
