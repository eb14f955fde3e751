#pragma once
// Draws the 3D scene as one camera sees it: opaque meshes in instanced batches (one draw call per
// mesh and shading, whatever the number of objects or their colours), blob shadows, lines and
// particles, then see-through meshes far to near. Internal to the Renderer.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gl_buffer.hpp"
#include "engine/render/gl_shader.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Camera;

struct DrawCounts {
  int meshInstances = 0;
  int meshBatches = 0;
  int culled = 0;
};

class SceneDrawer {
 public:
  SceneDrawer();
  ~SceneDrawer();
  // Gathers the visible renderers of this frame (placements are computed once for all cameras).
  void BeginFrame();
  void DrawCamera(const Camera& camera, DrawCounts& counts);

 private:
  struct Item {
    const Mesh* mesh;
    uint32_t meshIndex;  // into _frameMeshes
    Mat4 model;
    Color color;
    Vec3 centre;
    float radius;
    int layer;
    uint8_t shading;
    bool transparent;
  };
  struct Instance {
    float model[16];
    float color[4];
  };
  struct Batch {
    const Mesh* mesh;
    uint32_t meshIndex;
    uint8_t shading;
    bool transparent;
    size_t first, count;
    float distance;
  };
  struct BlobInstance {
    float centreRadius[4];
    float strength;
  };
  struct ColorVertex {
    Vec3 position;
    Color color;
  };
  struct FrameMesh {
    uint64_t frame;  // the frame in which `index` was given
    uint32_t index;  // into _frameMeshes
  };
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    gl::Buffer vertices{GL_ARRAY_BUFFER};
    gl::Buffer indices{GL_ELEMENT_ARRAY_BUFFER};
    gl::VertexArray vao;
    GLsizei indexCount = 0;
  };

  bool EnsurePrograms();
  GpuMesh* Upload(const MeshPtr& mesh);
  void DrawBatches(const std::vector<Batch>& batches, const Mat4& viewProjection);
  void DrawShadows(const Mat4& viewProjection);
  void DrawLinesAndParticles(const Camera& camera, const Mat4& viewProjection);

  static void AddBillboard(std::vector<ColorVertex>& out, const Vec3& centre, const Vec3& right, const Vec3& up,
                           float half, const Color& c);

  // All kept from frame to frame and only cleared, so that drawing allocates nothing once they
  // have grown.
  std::vector<Item> _items;
  std::vector<MeshPtr> _frameMeshes;  // keeps this frame's meshes alive while they are drawn
  // A mesh's place in _frameMeshes; entries of other frames are stale and are dropped now and then.
  std::unordered_map<const Mesh*, FrameMesh> _frameMeshIndex;
  std::vector<uint32_t> _order;
  std::vector<Instance> _instances;
  std::vector<Batch> _batches, _opaque, _transparent;
  std::vector<BlobInstance> _blobs;
  std::vector<ColorVertex> _colorVertices;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> _gpuMeshes;
  uint64_t _frames = 0;

  gl::Program _meshProgram, _blobProgram, _colorProgram;
  gl::Buffer _instanceBuffer{GL_ARRAY_BUFFER};
  gl::Buffer _blobCorners{GL_ARRAY_BUFFER}, _blobInstances{GL_ARRAY_BUFFER};
  gl::VertexArray _blobVao;
  gl::Buffer _colorBuffer{GL_ARRAY_BUFFER};
  gl::VertexArray _colorVao;
  bool _programsTried = false, _programsOk = false;
};

}  // namespace engine
