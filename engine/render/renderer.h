#pragma once
// Renderer: draws the frame with OpenGL 3.3 core (through libepoxy) as the engine's render
// step: every camera's 3D view (opaque meshes grouped by material, then transparent ones far
// to near, then particles, added), a cheap bloom over the 3D image, then the canvases.
// The 720x1280 reference layout is fitted into the output and centred; the bars stay black.
//
// Constructing one needs a current GL context and registers it with the engine as a system;
// the windowed backend and the screenshot runner own one. It reads the MaterialLibrary,
// ShaderGlobals and WorldShader services (RenderServices) when present: the world shader's
// bend is built into the world and particle programs, and every shader global is uploaded to
// both by name each frame. Start reading at drawFrame.
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/gl_program.h"
#include "engine/render/global_uniforms.h"
#include "engine/render/gpu_mesh_cache.h"
#include "engine/input/reference_viewport.h"

namespace kelvora {

class Camera;
class MeshRenderer;
class Material;
class ParticleEmitter;
class UiRenderer;

struct RenderStats {
  int drawCalls = 0;  // every glDraw* of the frame, post passes and UI batches included
  int triangles = 0;
  int cameras = 0;
  int meshesCulled = 0;
  int particles = 0;
};

struct RenderSettings {
  bool bloom = true;
  float bloomThreshold = 0.7f;  // brightness above which colours glow
  float bloomStrength = 0.9f;
};

class Renderer : public EngineSystem {
 public:
  // Throws RenderError when a shader does not build (the message says which).
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The engine's render step: draws when autoDraw is on.
  void render(Engine&) override;
  // Draws one frame into framebuffer `target()` (0: the window's).
  void drawFrame();

  // Output size in framebuffer pixels (a high-DPI window's drawable size).
  void setOutputSize(int width, int height);
  void setTarget(GLuint framebuffer) { target_ = framebuffer; }
  GLuint target() const { return target_; }
  const ReferenceViewport& viewport() const { return viewport_; }

  RenderSettings settings;
  bool autoDraw = true;
  const RenderStats& stats() const { return stats_; }

 private:
  struct Item {
    const MeshRenderer* renderer;
    const GpuMeshCache::Entry* gpu;
    glm::mat4 modelView;
    float depth;  // distance ahead of the camera, world units
  };
  struct Bounds {
    glm::vec3 center;
    float radius;
  };
  void gather();
  void drawCamera(const Camera& camera, glm::ivec2 size);
  // A camera shown by a CameraView: into `area`, clipped to `clip` (window pixels).
  void drawCameraInto(const Camera& camera, const Rect& area, const Rect& clip);
  void drawItems(const std::vector<Item>& items);
  void applyMaterial(const Material& m);
  void drawParticles(const glm::mat4& view, const glm::mat4& projection);
  void ensureTargets(glm::ivec2 size);
  void bloomPass(glm::ivec2 size);
  void releaseTargets();

  Engine& engine_;
  GLuint target_ = 0;
  ReferenceViewport viewport_ = ReferenceViewport::fit(720, 1280);
  RenderStats stats_;

  GlProgram world_, particles_, bright_, blur_, composite_;
  struct WorldUniforms {
    GLint modelView, normalMatrix, projection, curved, color, emission, lit, edgeGlow, shininess, lightDir,
        lightColor, ambient, fogColor, fogDistance;
  } wu_{};
  struct ParticleUniforms {
    GLint view, projection;
  } pu_{};
  GlobalUniforms worldGlobals_, particleGlobals_;
  GpuMeshCache meshes_;
  std::unique_ptr<UiRenderer> ui_;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;

  // Offscreen targets of the 3D image for the bloom (sized to the layout's area).
  glm::ivec2 targetSize_{0, 0};
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint bloomFbo_[2] = {0, 0}, bloomTex_[2] = {0, 0};

  // Scratch reused every frame (no allocation once warm).
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<const ParticleEmitter*> emitters_;
  std::vector<Item> opaque_, transparent_;
  std::vector<float> particleVertices_;
  const Material* boundMaterial_ = nullptr;
  glm::vec3 lightDirWorld_{0.0f};
  glm::vec3 lightColor_{1.0f};
  glm::vec3 ambient_{0.3f};
};

}  // namespace kelvora
