#pragma once
// Renderer: draws the frame with OpenGL 3.3 core (through libepoxy) as the engine's render
// step: every camera's 3D view (opaque meshes near to far, the sky where they left room,
// transparent ones far to near, then particles, added) into an offscreen image, a cheap bloom
// over it, the image laid into the output (the composite), then the canvases. Meshes wholly
// outside the view (after the world's bend) are skipped, far ones drawn in their low detail.
// The quality follows the GL renderer (render_settings.h): a GPU draws the 3D image
// multisampled and resolves it; a software rasteriser draws one sample and the composite
// smooths its edges. The 720x1280 reference layout is fitted into the output and centred; the
// bars stay black.
//
// Constructing one needs a current GL context and registers it with the engine as a system;
// the windowed backend and the screenshot runner own one. It reads the MaterialLibrary,
// ShaderGlobals and WorldShader services (RenderServices) when present: the world shader's
// bend is built into the world and particle programs, and every shader global is uploaded to
// both by name each frame. Start reading at drawFrame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/gl_program.h"
#include "engine/render/global_uniforms.h"
#include "engine/render/gpu_mesh_cache.h"
#include "engine/render/render_settings.h"
#include "engine/input/reference_viewport.h"

namespace kelvora {

class Camera;
class MeshRenderer;
class Material;
class ShaderGlobals;
class ParticleEmitter;
class UiRenderer;

struct RenderStats {
  int drawCalls = 0;  // every glDraw* of the frame, post passes and UI batches included
  int triangles = 0;
  int cameras = 0;
  int meshesCulled = 0;
  int particles = 0;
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

  // Chosen for the GL renderer when made (settingsFor(qualityFor(...))); free to change.
  RenderSettings settings;
  bool autoDraw = true;
  const RenderStats& stats() const { return stats_; }
  // With `keepDrawn` on, every mesh of the last frame's 3D views with the triangles it sent
  // (its low detail's where that was drawn), for benchmarks that break the count down.
  struct DrawnMesh {
    const MeshRenderer* renderer;
    int triangles;
  };
  bool keepDrawn = false;
  const std::vector<DrawnMesh>& drawn() const { return drawn_; }
  // Samples per pixel of the 3D image as made (after clamping), 0 before the first frame.
  int samples() const { return sceneFbo_ ? samples_ : 0; }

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
  // The side planes of a camera's view: tangents of the half angles and their secants.
  struct Frustum {
    float tx, ty, secX, secY;
  };
  Frustum frustumOf(const Camera& camera, float aspect) const;
  // Whether a view-space sphere can show in the view (false: wholly outside a side plane).
  bool inView(const Frustum& frustum, glm::vec3 center, float radius, bool curved) const;
  void gather();
  void drawCamera(const Camera& camera, glm::ivec2 size);
  // A camera shown by a CameraView: into `area`, clipped to `clip` (window pixels).
  void drawCameraInto(const Camera& camera, const Rect& area, const Rect& clip);
  void drawItems(const std::vector<Item>& items);
  void applyMaterial(const Material& m);
  void drawParticles(const glm::mat4& view, const glm::mat4& projection);
  void drawSky(const Camera& camera, const glm::mat4& view, const glm::mat4& projection);
  void ensureTargets(glm::ivec2 size);
  void bloomPass(glm::ivec2 size);
  void releaseTargets();

  Engine& engine_;
  bool software_ = false;
  int flushEvery_ = 0, sinceFlush_ = 0;  // triangles per hand-over to a software rasteriser (0: no extra flushes)
  bool bends_ = false;  // the world shader has a bend
  std::function<glm::vec3(const glm::vec3&, const ShaderGlobals&)> bendPoint_;  // its CPU twin, if any  // the GL renderer is a software rasteriser (every pixel costs CPU)
  GLuint target_ = 0;
  ReferenceViewport viewport_ = ReferenceViewport::fit(720, 1280);
  RenderStats stats_;
  std::vector<DrawnMesh> drawn_;

  // The composite in the variant of its switches (SCALED 1, SMOOTH 2, BLOOM 4), made when first used.
  GlProgram& composite(int key);
  std::unordered_map<int, std::unique_ptr<GlProgram>> composites_;
  GlProgram particles_, bright_, blur_, sky_;
  std::string worldVertex_;  // with the game's bend in place; the variants add their switches
  struct WorldUniforms {
    GLint modelView, normalMatrix, projection, curved, color, emission, edgeGlow, shininess, lightDir,
        lightColor, ambient, fogColor, fogDistance;
  };
  struct SurfaceUniforms {
    GLint viewToWorld, glow, topGlow, rim, rimColor, patternColor, patternScale, fogAmount;
  };
  // The world's program in one variant of its features (shader_sources.h), made the first time
  // a material needs it; it takes the current camera pass's values when bound (usePass).
  struct WorldVariant {
    GlProgram program;
    WorldUniforms wu{};
    SurfaceUniforms su{};
    GlobalUniforms globals;
    uint64_t pass = 0;  // the camera pass whose values it holds
  };
  // What every world program of one camera pass shares.
  struct PassValues {
    glm::mat4 projection{1.0f}, viewToWorld{1.0f};
    glm::vec3 lightDir{0.0f}, fogColor{0.0f};
    float fogDistance = 0;
  };
  WorldVariant& variant(int key);
  void usePass(WorldVariant& v);
  std::unordered_map<int, std::unique_ptr<WorldVariant>> variants_;
  WorldVariant* world_ = nullptr;  // bound, or null after another program was
  PassValues pass_;
  uint64_t passSerial_ = 0;
  struct ParticleUniforms {
    GLint view, projection;
  } pu_{};
  GlobalUniforms particleGlobals_;
  GpuMeshCache meshes_;
  std::unique_ptr<UiRenderer> ui_;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;

  // Offscreen targets of the 3D image (sized to the layout's area): the multisampled one drawn
  // into (none when samples is 1), the resolved one the bloom and the composite read.
  glm::ivec2 targetSize_{0, 0};
  int samples_ = 1, samplesAsked_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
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
  glm::vec3 rimColor_{0.55f, 0.6f, 0.9f};
};

}  // namespace kelvora
