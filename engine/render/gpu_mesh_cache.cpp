/*
 * Keeps GPU buffers in step with CPU meshes, keyed by mesh id. get() uploads when the entry is new
 * or its version differs from the mesh's, reusing the same GL names on a refresh. Entries hold
 * weak pointers, so the cache does not keep a mesh alive; collect() releases those whose mesh has
 * expired.
 */
#include "engine/render/gpu_mesh_cache.h"

#include <vector>

namespace kelvora {

namespace {

// Interleaved layout given to the attribute pointers: offsets 0, 12 and 24, with a stride of 32
// bytes.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, e] : entries_) release(e);
}

const GpuMeshCache::Entry& GpuMeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& e = entries_[mesh->id()];
  // operator[] creates a missing entry with vao 0, which forces its first upload whatever the
  // version.
  if (!e.vao || e.version != mesh->version()) {
    e.mesh = mesh;
    upload(e, *mesh);
  }
  return e;
}

void GpuMeshCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::upload(Entry& e, const Mesh& mesh) {
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
  }
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    // Missing normals point up and missing texture coordinates are zero, so shorter arrays are not
    // read past their end.
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound before this and unbound before the
  // element buffer could change.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  e.indexCount = static_cast<GLsizei>(mesh.indices.size());
  // Sphere around the bounding box, from its middle to a corner: a box from -1 to 1 on each axis
  // gives radius 1.73.
  e.center = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
  e.radius = glm::length(mesh.boundsMax() - e.center);
  e.version = mesh.version();
}

void GpuMeshCache::release(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ebo) glDeleteBuffers(1, &e.ebo);
  e.vao = e.vbo = e.ebo = 0;
}

}  // namespace kelvora
