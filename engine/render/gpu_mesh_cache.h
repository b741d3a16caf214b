#pragma once
// GpuMeshCache: the GPU copies of meshes (one vertex array per mesh), made the first time a
// mesh is drawn and refreshed when its version changes. An entry whose mesh is gone is freed
// by collect(). Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/mesh.h"

namespace kelvora {

class GpuMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 center{0.0f};  // model-space bounding sphere
    float radius = 0.0f;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The uploaded copy of `mesh` (uploading it now if needed).
  const Entry& get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the copies of meshes that no longer exist.
  void collect();
  size_t size() const { return entries_.size(); }

 private:
  static void upload(Entry& e, const Mesh& mesh);
  static void release(Entry& e);
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace kelvora
