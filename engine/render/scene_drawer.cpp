/*
 * Turns the active mesh renderers, blob shadows, lines and particle bursts into GL draw calls.
 * BeginFrame must run once per frame before DrawCamera: it records each mesh's placement, colour
 * and bounds in _items, which DrawCamera then culls, sorts and groups for its own view. The
 * instance data of all groups goes up in one buffer, and DrawBatches points the attributes at each
 * group's share. Opaque meshes go first and write depth; the blended layers after them test
 * against that depth without writing it.
 */
#include "engine/render/scene_drawer.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_burst.hpp"
#include "engine/render/shaders.hpp"

namespace engine {
namespace {
// The longest column is the largest axis scale of a rotation-times-scale matrix, so a bounding
// radius multiplied by it still encloses the mesh. Scales of 1, 2 and 3 give 3, and a radius of
// 0.5 becomes 1.5. Squares are compared so that one root is enough.
float MaxColumnLength(const Mat4& m) {
  float best = 0;
  for (int c = 0; c < 3; ++c) {
    float l2 = m.At(0, c) * m.At(0, c) + m.At(1, c) * m.At(1, c) + m.At(2, c) * m.At(2, c);
    best = std::max(best, l2);
  }
  return std::sqrt(best);
}

// A sphere is rejected only when it lies wholly behind one plane: with radius 2, a distance of
// -1.5 stays and -2.5 goes. Near a corner of the frustum a sphere may pass although it is outside,
// which costs a little drawing but loses nothing visible.
bool InsideFrustum(const std::array<Plane, 6>& planes, const Vec3& centre, float radius) {
  for (const Plane& p : planes)
    if (p.GetDistanceToPoint(centre) < -radius) return false;
  return true;
}

}  // namespace

// Appends two triangles that share the p0-p2 diagonal. `half` is half the edge, so with unit
// `right` and `up` a value of 0.5 gives a square of side 1.
void SceneDrawer::AddBillboard(std::vector<ColorVertex>& out, const Vec3& centre, const Vec3& right, const Vec3& up,
                               float half, const Color& c) {
  Vec3 r = right * half, u = up * half;
  Vec3 p0 = centre - r - u, p1 = centre + r - u, p2 = centre + r + u, p3 = centre - r + u;
  for (const Vec3& p : {p0, p1, p2, p0, p2, p3}) out.push_back({p, c});
}

SceneDrawer::SceneDrawer() = default;
SceneDrawer::~SceneDrawer() = default;

// Builds the programs at the first draw and remembers the outcome. After a failure DrawCamera
// returns at once each time instead of compiling again every frame.
bool SceneDrawer::EnsurePrograms() {
  if (_programsTried) return _programsOk;
  _programsTried = true;
  _programsOk = _meshProgram.Build(shaders::kMeshVertex, shaders::kMeshFragment, "meshes") &&
                _blobProgram.Build(shaders::kBlobVertex, shaders::kBlobFragment, "blob shadows") &&
                _colorProgram.Build(shaders::kColorVertex, shaders::kColorFragment, "lines");
  return _programsOk;
}

void SceneDrawer::BeginFrame() {
  _items.clear();
  _frameMeshes.clear();
  ++_frames;
  for (MeshRenderer* r : ActiveList<MeshRenderer>::All()) {
    const MeshPtr& mesh = r->GetMesh();
    if (!mesh || mesh->indices.empty()) continue;
    Item it;
    it.mesh = mesh.get();
    // A new slot carries frame 0, which no real frame has because _frames is raised first. The
    // first renderer of a mesh therefore registers it, and later ones find the current stamp and
    // share its index. A stale entry left at a reused address fails the same test.
    FrameMesh& slot = _frameMeshIndex.try_emplace(mesh.get(), FrameMesh{0, 0}).first->second;
    if (slot.frame != _frames) {
      slot = {_frames, static_cast<uint32_t>(_frameMeshes.size())};
      _frameMeshes.push_back(mesh);
    }
    it.meshIndex = slot.index;
    it.model = r->transform().LocalToWorldMatrix();
    it.color = r->material.color;
    it.color.a = r->material.Opacity();
    it.centre = it.model.MultiplyPoint(mesh->BoundsCenter());
    it.radius = mesh->BoundsRadius() * MaxColumnLength(it.model);
    it.layer = r->sceneObject().Layer();
    it.shading = static_cast<uint8_t>(r->material.shading);
    // Only the material's opacity decides this; alpha in the mesh's vertex colours does not move
    // an item to the blended group.
    it.transparent = it.color.a < 0.999f;
    if (it.color.a <= 0.001f) continue;  // fully faded: nothing to draw
    _items.push_back(it);
  }
  // Forget GPU copies of meshes that no longer exist, and meshes not drawn lately, now and then.
  if (_frames % 120 == 0) {
    // The cache holds weak references, so it never keeps a mesh alive. Meshes gathered this frame
    // cannot expire here, since _frameMeshes owns them.
    std::erase_if(_gpuMeshes, [](const auto& kv) { return kv.second->source.expired(); });
    std::erase_if(_frameMeshIndex, [&](const auto& kv) { return kv.second.frame != _frames; });
  }
}

// Vertex and index data are copied once per mesh Id; later calls return the cached copy.
SceneDrawer::GpuMesh* SceneDrawer::Upload(const MeshPtr& mesh) {
  auto& slot = _gpuMeshes[mesh->Id()];
  if (slot) return slot.get();
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  // The vertex array must be bound before the buffers are set up, because it records the attribute
  // pointers and the index buffer.
  slot->vao.Bind();
  slot->vertices.Upload(mesh->vertices.data(), mesh->vertices.size() * sizeof(Vertex), GL_STATIC_DRAW);
  gl::FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  gl::FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  gl::FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  slot->indices.Upload(mesh->indices.data(), mesh->indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
  slot->indexCount = static_cast<GLsizei>(mesh->indices.size());
  glBindVertexArray(0);
  return slot.get();
}

// Adds to `counts` without resetting it, so one object can sum several cameras.
void SceneDrawer::DrawCamera(const Camera& camera, DrawCounts& counts) {
  if (!EnsurePrograms()) return;
  const Mat4 viewProjection = camera.ViewProjectionMatrix();
  const auto planes = camera.FrustumPlanes();
  const Vec3 eye = camera.transform().Position();

  // Visible items, grouped by what they can share a draw call with.
  _order.clear();
  for (uint32_t i = 0; i < _items.size(); ++i) {
    const Item& it = _items[i];
    // Masking with 31 keeps the shift inside 32 bits; layer 33 acts as layer 1. Items hidden by
    // the mask are not counted as culled.
    if (!(camera.cullingMask & (1u << (it.layer & 31)))) continue;
    if (!InsideFrustum(planes, it.centre, it.radius)) {
      ++counts.culled;
      continue;
    }
    _order.push_back(i);
  }
  // Batching below merges only neighbours, so mesh and shading are compared before distance.
  // See-through instances of one mesh then run far to near, while opaque ones fall back to their
  // index for a stable order.
  std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
    const Item &x = _items[a], &y = _items[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.mesh->Id() != y.mesh->Id()) return x.mesh->Id() < y.mesh->Id();
    if (x.shading != y.shading) return x.shading < y.shading;
    if (x.transparent) return (x.centre - eye).SqrLength() > (y.centre - eye).SqrLength();
    return a < b;
  });
  _instances.resize(_order.size());
  _batches.clear();
  for (size_t k = 0; k < _order.size(); ++k) {
    const Item& it = _items[_order[k]];
    Instance& inst = _instances[k];
    std::memcpy(inst.model, it.model.m, sizeof inst.model);
    inst.color[0] = it.color.r;
    inst.color[1] = it.color.g;
    inst.color[2] = it.color.b;
    inst.color[3] = it.color.a;
    // A batch is a run of equal neighbours: the order A, A, B gives {first 0, count 2} and {first
    // 2, count 1}. `first` indexes _instances, which runs parallel to _order.
    if (_batches.empty() || _batches.back().mesh != it.mesh || _batches.back().shading != it.shading ||
        _batches.back().transparent != it.transparent)
      _batches.push_back({it.mesh, it.meshIndex, it.shading, it.transparent, k, 0, 0});
    Batch& b = _batches.back();
    ++b.count;
    // The farthest instance stands for the whole batch when see-through batches are sorted against
    // each other.
    b.distance = std::max(b.distance, (it.centre - eye).Length());
  }
  counts.meshInstances += static_cast<int>(_order.size());
  counts.meshBatches += static_cast<int>(_batches.size());
  if (!_instances.empty()) _instanceBuffer.Upload(_instances.data(), _instances.size() * sizeof(Instance));

  _opaque.clear();
  _transparent.clear();
  for (const Batch& b : _batches) (b.transparent ? _transparent : _opaque).push_back(b);
  // Far to near; equal distances keep their order (std::stable_sort would allocate a buffer).
  std::sort(_transparent.begin(), _transparent.end(), [](const Batch& a, const Batch& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.first < b.first;
  });

  // All state is set here rather than assumed, because SpriteBatch::Flush leaves depth testing,
  // depth writes and culling off and blending on.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // our winding is clockwise as seen on screen (left-handed world)
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(_opaque, viewProjection);

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawShadows(viewProjection);
  DrawLinesAndParticles(camera, viewProjection);
  // The shadow and line steps switch culling off when they draw.
  glEnable(GL_CULL_FACE);
  DrawBatches(_transparent, viewProjection);
  // Depth writes must be back on, as glClear leaves the depth buffer untouched while they are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void SceneDrawer::DrawBatches(const std::vector<Batch>& batches, const Mat4& viewProjection) {
  if (batches.empty()) return;
  _meshProgram.Use();
  glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  Light* light = Light::Active();
  // The shader wants the vector towards the light, hence the negation. Without an active light a
  // fixed slanted direction, white light and a bluish ambient keep the scene readable.
  Vec3 toLight = light ? -light->Direction() : -(Quat::Euler(50, -30, 0) * Vec3::Forward());
  Color lc = light ? light->color : Color::White();
  float intensity = light ? light->intensity : 1.0f;
  Color ambient = light ? light->ambientColor : Color{0.42f, 0.45f, 0.5f, 1};
  glUniform3f(_meshProgram.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  glUniform3f(_meshProgram.Uniform("uLightColor"), lc.r * intensity, lc.g * intensity, lc.b * intensity);
  glUniform3f(_meshProgram.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
  for (const Batch& b : batches) {
    GpuMesh* gpu = Upload(_frameMeshes[b.meshIndex]);
    glUniform1f(_meshProgram.Uniform("uUnlit"), b.shading == 1 ? 1.0f : 0.0f);
    gpu->vao.Bind();
    // Attribute pointers capture the buffer bound at that moment, and Upload may have bound the
    // mesh's vertices, so the instance buffer is bound again for each batch.
    _instanceBuffer.Bind();
    // The draw call takes no starting instance, so the pointers move instead. An Instance is 80
    // bytes: for first = 2 the matrix columns start at 160, 176, 192 and 208, and the colour at
    // 224.
    const size_t base = b.first * sizeof(Instance);
    for (int col = 0; col < 4; ++col)
      gl::FloatAttribute(3 + col, 4, sizeof(Instance), base + offsetof(Instance, model) + col * 4 * sizeof(float), 1);
    gl::FloatAttribute(7, 4, sizeof(Instance), base + offsetof(Instance, color), 1);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    gl::NoteDrawCall();
  }
}

void SceneDrawer::DrawShadows(const Mat4& viewProjection) {
  std::vector<BlobInstance>& blobs = _blobs;
  blobs.clear();
  for (BlobShadow* s : ActiveList<BlobShadow>::All()) {
    float strength = s->CurrentStrength();
    if (strength <= 0.001f) continue;
    Vec3 p = s->transform().Position();
    // The blob sits under the object at ground height. The 0.02 lift and the polygon offset below
    // keep it from flickering against the ground.
    blobs.push_back({{p.x, s->CurrentGroundHeight() + 0.02f, p.z, s->radius}, strength});
  }
  if (blobs.empty()) return;
  static const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  _blobVao.Bind();
  if (_blobCorners.Size() == 0) _blobCorners.Upload(corners, sizeof corners, GL_STATIC_DRAW);
  _blobCorners.Bind();
  gl::FloatAttribute(0, 2, 2 * sizeof(float), 0);
  _blobInstances.Upload(blobs.data(), blobs.size() * sizeof(BlobInstance));
  gl::FloatAttribute(1, 4, sizeof(BlobInstance), offsetof(BlobInstance, centreRadius), 1);
  gl::FloatAttribute(2, 1, sizeof(BlobInstance), offsetof(BlobInstance, strength), 1);
  _blobProgram.Use();
  glUniformMatrix4fv(_blobProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
  gl::NoteDrawCall();
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneDrawer::DrawLinesAndParticles(const Camera& camera, const Mat4& viewProjection) {
  std::vector<ColorVertex>& verts = _colorVertices;
  verts.clear();
  const Vec3 eye = camera.transform().Position();
  for (LineRenderer* line : ActiveList<LineRenderer>::All()) {
    if (!(camera.cullingMask & (1u << (line->sceneObject().Layer() & 31)))) continue;
    const float half = line->width * 0.5f;
    for (int i = 0; i + 1 < line->PositionCount(); ++i) {
      Vec3 a = line->WorldPosition(i), b = line->WorldPosition(i + 1);
      Vec3 along = b - a;
      // The side vector is perpendicular to both the segment and the view towards its middle, so
      // the flat strip turns its face to the eye.
      Vec3 side = Cross(along, eye - (a + b) * 0.5f).Normalized() * half;
      // A segment of no length, or one aimed straight at the eye, has no sideways direction and
      // gets no quad.
      if (side.SqrLength() == 0) continue;
      for (const Vec3& p : {a - side, b - side, b + side, a - side, b + side, a + side}) verts.push_back({p, line->color});
    }
  }
  // All particles share the camera's axes, so their squares lie parallel to the image plane.
  const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
  for (ParticleBurst* burst : ActiveList<ParticleBurst>::All()) {
    if (!(camera.cullingMask & (1u << (burst->sceneObject().Layer() & 31)))) continue;
    for (const auto& p : burst->Particles())
      AddBillboard(verts, p.position, right, up, burst->SizeOf(p) * 0.5f, burst->ColorOf(p));
  }
  if (verts.empty()) return;
  _colorVao.Bind();
  _colorBuffer.Upload(verts.data(), verts.size() * sizeof(ColorVertex));
  gl::FloatAttribute(0, 3, sizeof(ColorVertex), offsetof(ColorVertex, position));
  gl::FloatAttribute(1, 4, sizeof(ColorVertex), offsetof(ColorVertex, color));
  _colorProgram.Use();
  glUniformMatrix4fv(_colorProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  gl::NoteDrawCall();
}

}  // namespace engine
