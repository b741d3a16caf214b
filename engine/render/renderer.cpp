#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_sources.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/world_shader.h"
#include "engine/particles/particle_emitter.h"

namespace kelvora {

namespace {

// The bloom's image is this many times smaller than the 3D image along each side.
constexpr int kBloomDivisor = 8;

// Triangles a software rasteriser is handed at a time (see drawItems).
constexpr int kFlushEveryTriangles = 6000;

// Floats a particle takes in the vertex buffer: two triangles of position, corner and colour.
constexpr size_t kParticleFloats = 6 * 9;

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The light when a scene has none: from above, a little from the left and behind the camera.
const glm::vec3 kDefaultLightDir = glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));

// The features of the world's program a material needs, as a key: pattern, lit, gloss, edge.
int variantKey(const Material& m) {
  const int pattern = std::clamp(static_cast<int>(m.getFloat("_Pattern", 0.0f)), 0, 4);
  const bool gloss = m.lit && (m.getFloat("_Shininess", 0.25f) > 0 || m.getFloat("_Rim", 0.3f) > 0);
  return pattern | (m.lit ? 8 : 0) | (gloss ? 16 : 0) | (m.getFloat("_EdgeGlow", 0.35f) > 0 ? 32 : 0);
}

// A source with `defines` after its #version line.
std::string withDefines(const std::string& text, const std::string& defines) {
  const size_t line = text.find('\n') + 1;
  return text.substr(0, line) + defines + text.substr(line);
}

// A source with the variant's switches after its #version line.
std::string withFeatures(const std::string& text, int key) {
  return withDefines(text, "#define PATTERN " + std::to_string(key & 7) + "\n#define LIT " +
                               std::to_string((key >> 3) & 1) + "\n#define GLOSS " +
                               std::to_string((key >> 4) & 1) + "\n#define EDGE " + std::to_string((key >> 5) & 1) +
                               "\n");
}

std::string bendOf(const Engine& engine) {
  const WorldShader* world = engine.service<WorldShader>();
  return world ? world->bend : std::string();
}

}  // namespace

Renderer::Renderer(Engine& engine)
    : engine_(engine),
      particles_("particles", shaders::particleVertex(bendOf(engine)).c_str(), shaders::kParticleFragment),
      bright_("bloom bright pass", shaders::kFullscreenVertex, shaders::kBrightFragment),
      blur_("bloom blur", shaders::kFullscreenVertex, shaders::kBlurFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      worldVertex_(shaders::worldVertex(bendOf(engine))) {
  // Every feature builds now, so a shader fault shows here and not mid-game; each variant is
  // still made only when a material first needs it.
  for (int key : {0, 8 | 16 | 32 | 1, 8 | 2, 8 | 3, 4}) variant(key);
  for (int key : {0, 1, 2 | 4, 1 | 4}) composite(key);
  if (const WorldShader* world = engine.service<WorldShader>()) {
    bends_ = !world->bend.empty();
    bendPoint_ = world->bendPoint;
  }
  if (!engine.service<ShaderGlobals>()) bendPoint_ = nullptr;
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  software_ = isSoftwareRasteriser(name ? name : "");
  flushEvery_ = software_ ? kFlushEveryTriangles : 0;
  settings = settingsFor(qualityFor(name ? name : ""));
  Log::info(std::string("render quality: ") + describe(settings) + " (" + (name ? name : "unknown renderer") + ")");
  pu_ = {particles_.uniform("uView"), particles_.uniform("uProjection")};
  particleGlobals_ = GlobalUniforms(particles_.id());
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  ui_ = std::make_unique<UiRenderer>();
  ui_->setViewDrawer([this](const Camera& camera, const Rect& area, const Rect& clip) {
    drawCameraInto(camera, area, clip);
  });
  engine_.addSystem(this);
}

Renderer::~Renderer() {
  engine_.removeSystem(this);
  releaseTargets();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
}

Renderer::WorldVariant& Renderer::variant(int key) {
  auto& slot = variants_[key];
  if (slot) return *slot;
  slot = std::make_unique<WorldVariant>();
  GlProgram& w = slot->program;
  w = GlProgram("world", withFeatures(worldVertex_, key).c_str(),
                withFeatures(shaders::kWorldFragment, key).c_str());
  slot->wu = {w.uniform("uModelView"), w.uniform("uNormalMatrix"), w.uniform("uProjection"), w.uniform("uCurved"),
              w.uniform("uColor"),     w.uniform("uEmission"),     w.uniform("uEdgeGlow"),   w.uniform("uShininess"),
              w.uniform("uLightDir"),  w.uniform("uLightColor"),   w.uniform("uAmbient"),    w.uniform("uFogColor"),
              w.uniform("uFogDistance")};
  slot->globals = GlobalUniforms(w.id());
  slot->su = {w.uniform("uViewToWorld"), w.uniform("uGlow"),         w.uniform("uTopGlow"),
              w.uniform("uRim"),         w.uniform("uRimColor"),     w.uniform("uPatternColor"),
              w.uniform("uPatternScale"), w.uniform("uFogAmount")};
  return *slot;
}

// Binds a world program; the first time in a camera pass it takes that pass's values.
void Renderer::usePass(WorldVariant& v) {
  if (world_ != &v) {
    v.program.use();
    world_ = &v;
    boundMaterial_ = nullptr;
  }
  if (v.pass == passSerial_) return;
  v.pass = passSerial_;
  const WorldUniforms& wu = v.wu;
  glUniformMatrix4fv(wu.projection, 1, GL_FALSE, glm::value_ptr(pass_.projection));
  if (const ShaderGlobals* globals = engine_.service<ShaderGlobals>()) v.globals.upload(*globals);
  glUniform3fv(wu.lightDir, 1, glm::value_ptr(pass_.lightDir));
  glUniform3fv(wu.lightColor, 1, glm::value_ptr(lightColor_));
  glUniform3fv(wu.ambient, 1, glm::value_ptr(ambient_));
  glUniform3fv(v.su.rimColor, 1, glm::value_ptr(rimColor_));
  glUniformMatrix4fv(v.su.viewToWorld, 1, GL_FALSE, glm::value_ptr(pass_.viewToWorld));
  glUniform3fv(wu.fogColor, 1, glm::value_ptr(pass_.fogColor));
  glUniform1f(wu.fogDistance, pass_.fogDistance);
}

GlProgram& Renderer::composite(int key) {
  auto& slot = composites_[key];
  if (!slot) {
    const std::string defines = "#define SCALED " + std::to_string(key & 1) + "\n#define SMOOTH " +
                                std::to_string((key >> 1) & 1) + "\n#define BLOOM " + std::to_string((key >> 2) & 1) +
                                "\n";
    slot = std::make_unique<GlProgram>("composite", shaders::kFullscreenVertex,
                                       withDefines(shaders::kCompositeFragment, defines).c_str());
  }
  return *slot;
}

void Renderer::setOutputSize(int width, int height) { viewport_ = ReferenceViewport::fit(width, height); }

void Renderer::render(Engine&) {
  if (autoDraw) drawFrame();
}

void Renderer::gather() {
  cameras_.clear();
  renderers_.clear();
  emitters_.clear();
  const Light* light = nullptr;
  engine_.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      if (!c->enabled() || c->isDestroyed()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
        if (r->visible && r->mesh && r->material && !r->mesh->indices.empty()) renderers_.push_back(r);
      } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
        if (!cam->onlyInViews) cameras_.push_back(cam);
      } else if (auto* l = dynamic_cast<Light*>(c.get())) {
        if (!light) light = l;
      } else if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) {
        if (!e->particles().empty()) emitters_.push_back(e);
      }
    }
  });
  // By priority, keeping the gathered order among equals; an insertion sort, as a stable
  // sort's buffer would be an allocation every frame (cameras are few).
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->priority < cameras_[j - 1]->priority; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // A camera that clears colour hides every camera drawn before it.
  for (size_t i = cameras_.size(); i-- > 0;)
    if (cameras_[i]->clear == CameraClear::Color) {
      cameras_.erase(cameras_.begin(), cameras_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (light) {
    lightDirWorld_ = glm::normalize(light->object().forward());
    lightColor_ = rgb(light->color) * light->intensity;
    ambient_ = rgb(light->ambient);
    rimColor_ = rgb(light->rim);
  } else {
    lightDirWorld_ = kDefaultLightDir;
    lightColor_ = {1.0f, 0.96f, 0.92f};
    ambient_ = {0.28f, 0.24f, 0.38f};
    rimColor_ = {0.55f, 0.6f, 0.9f};
  }
}

void Renderer::drawFrame() {
  stats_ = {};
  drawn_.clear();
  gather();
  meshes_.collect();

  const Rect area = viewport_.area();
  const glm::ivec2 origin{static_cast<int>(std::lround(area.min.x)), static_cast<int>(std::lround(area.min.y))};
  const glm::ivec2 size = glm::max(glm::ivec2(static_cast<int>(std::lround(area.width())),
                                               static_cast<int>(std::lround(area.height()))),
                                   glm::ivec2(1));
  const glm::ivec2 window{static_cast<int>(viewport_.windowSize.x), static_cast<int>(viewport_.windowSize.y)};

  // The bars around the layout. A software rasteriser pays for every pixel a clear writes, so
  // there only the bars are cleared, and only when there are any: the composite covers the
  // layout's area, and nothing drawn into the target reads its depth without clearing it
  // first (a camera view clears its own rect). A GPU clears everything (cheap there, and it
  // spares a tiled GPU from loading the old picture).
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, window.x, window.y);
  if (!software_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (origin != glm::ivec2(0) || size != window) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Rows at the layout's foot under opaque UI (a banner; all of them under a full-screen page),
  // less the row its edge may leave part-covered: the 3D image is not laid out there, and not
  // drawn where nothing shown reads it.
  const float foot = ui_->coveredFoot(engine_);
  const int hidden = foot >= ReferenceViewport::kHeight
                         ? size.y
                         : std::clamp(static_cast<int>(std::floor(foot * viewport_.scale)) - 1, 0, size.y);
  if (hidden >= size.y) {
    stats_.drawCalls += ui_->draw(engine_, viewport_);
    glBindVertexArray(0);
    return;
  }

  // The 3D image: drawn multisampled (at sceneScale of the layout's size), resolved, bloomed,
  // then laid into the layout's area.
  const float scale = std::clamp(settings.sceneScale, 0.25f, 1.0f);
  const glm::ivec2 scene =
      scale >= 1.0f ? size : glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
  ensureTargets(scene);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : sceneFbo_);
  glViewport(0, 0, scene.x, scene.y);
  // Shown rows read the image a few rows further down (rows of the 3D image): the filtered
  // scale-up one, the bloom's bright pass, blur and scale-up together at most 35.
  const int reach = settings.bloom ? 5 * kBloomDivisor : 2;
  const int sceneHidden = std::max(0, hidden * scene.y / size.y - reach);
  if (sceneHidden > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, sceneHidden, scene.x, scene.y - sceneHidden);
  }
  if (cameras_.empty()) {
    glClearColor(0.02f, 0.01f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* cam : cameras_) drawCamera(*cam, scene);
  glDisable(GL_SCISSOR_TEST);
  if (msFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, scene.x, scene.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  const bool bloom = settings.bloom;
  if (bloom) bloomPass(scene);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(origin.x, origin.y, size.x, size.y);
  const bool scaled = scene != size;
  const bool smooth = settings.edgeSmoothing && samples_ == 1 && !scaled;
  GlProgram& composite = this->composite((scaled ? 1 : 0) | (smooth ? 2 : 0) | (bloom ? 4 : 0));
  composite.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomTex_[0]);
  glUniform1i(composite.uniform("uScene"), 0);
  glUniform1i(composite.uniform("uBloom"), 1);
  glUniform1f(composite.uniform("uStrength"), settings.bloomStrength);
  glUniform2i(composite.uniform("uOrigin"), origin.x, origin.y);
  glBindVertexArray(emptyVao_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (hidden > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y + hidden, size.x, size.y - hidden);
  }
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_SCISSOR_TEST);
  ++stats_.drawCalls;
  glActiveTexture(GL_TEXTURE0);

  glViewport(0, 0, window.x, window.y);
  stats_.drawCalls += ui_->draw(engine_, viewport_);
  glBindVertexArray(0);
}

void Renderer::drawCameraInto(const Camera& camera, const Rect& area, const Rect& clip) {
  const Rect shown = area.intersect(clip);
  if (shown.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  const glm::ivec2 size = glm::max(glm::ivec2(static_cast<int>(std::lround(area.width())),
                                               static_cast<int>(std::lround(area.height()))),
                                   glm::ivec2(1));
  glViewport(static_cast<int>(std::lround(area.min.x)), static_cast<int>(std::lround(area.min.y)), size.x, size.y);
  const int x0 = static_cast<int>(std::floor(shown.min.x)), y0 = static_cast<int>(std::floor(shown.min.y));
  const int x1 = static_cast<int>(std::ceil(shown.max.x)), y1 = static_cast<int>(std::ceil(shown.max.y));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  drawCamera(camera, size);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::drawCamera(const Camera& camera, glm::ivec2 size) {
  ++stats_.cameras;
  const Color& cc = camera.clearColor;
  const bool sky = camera.gradientSky && camera.clear == CameraClear::Color;
  // The sky covers every pixel the world leaves, so on a software rasteriser its colour clear
  // would be written for nothing.
  const bool clearColor = camera.clear == CameraClear::Color && !(sky && software_);
  glClearColor(cc.r, cc.g, cc.b, 1.0f);
  glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

  const glm::mat4 view = camera.viewMatrix();
  const glm::mat4 projection = camera.projectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y));

  opaque_.clear();
  transparent_.clear();
  const Frustum frustum = frustumOf(camera, static_cast<float>(size.x) / static_cast<float>(size.y));
  for (const MeshRenderer* r : renderers_) {
    const GpuMeshCache::Entry& gpu = meshes_.get(r->mesh);
    const glm::mat4 world = r->object().drawMatrix();  // bodies smoothed between physics steps
    const glm::mat4 mv = view * world;
    const glm::vec3 c = glm::vec3(mv * glm::vec4(gpu.center, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    const float radius = gpu.radius * scale;
    // Behind the camera or past the far plane (before the bend, which moves only sideways
    // and up).
    if (c.z - radius > -camera.nearPlane || -c.z - radius > camera.farPlane ||
        !inView(frustum, c, radius, r->material->curved)) {
      ++stats_.meshesCulled;
      continue;
    }
    // Far enough ahead, the same shape in fewer triangles: each one costs the rasteriser's
    // set-up on the drawing thread, however few pixels it covers.
    const bool low = r->lowDetail && r->lowDetailBeyond > 0 && -c.z > r->lowDetailBeyond &&
                     !r->lowDetail->indices.empty();
    const GpuMeshCache::Entry* drawn = low ? &meshes_.get(r->lowDetail) : &gpu;
    (r->material->transparent ? transparent_ : opaque_).push_back({r, drawn, mv, -c.z});
  }
  // Near to far: what is hidden behind nearer surfaces fails the depth test before it is
  // shaded, which on a software rasteriser is most of the frame's cost.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  // The world programs take these when first bound in this pass (usePass).
  ++passSerial_;
  pass_.projection = projection;
  pass_.viewToWorld = glm::inverse(view);
  pass_.lightDir = glm::normalize(glm::mat3(view) * lightDirWorld_);
  pass_.fogColor = rgb(cc);
  pass_.fogDistance = camera.fogDistance;
  world_ = nullptr;
  boundMaterial_ = nullptr;
  sinceFlush_ = 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the mirrored view (Camera::viewMatrix) turns counter-clockwise faces round
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawItems(opaque_);
  // The sky fills only what no surface covered.
  if (sky) drawSky(camera, view, projection);

  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(transparent_);
    glDepthMask(GL_TRUE);
  }
  drawParticles(view, projection);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

Renderer::Frustum Renderer::frustumOf(const Camera& camera, float aspect) const {
  const float ty = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float tx = ty * (aspect > 0 ? aspect : 1.0f);
  return {tx, ty, std::sqrt(1.0f + tx * tx), std::sqrt(1.0f + ty * ty)};
}

// A view-space sphere, moved as the bend moves its centre when the mesh is curved, against
// the four side planes of the view. The bend grows with depth, so across the sphere it moves
// the far and the near point most differently from the centre: the sphere grows by the larger
// of those differences, and nothing the bend brings into the view is left out.
bool Renderer::inView(const Frustum& f, glm::vec3 c, float radius, bool curved) const {
  if (curved && bendPoint_) {
    const ShaderGlobals& globals = *engine_.service<ShaderGlobals>();
    const glm::vec3 bent = bendPoint_(c, globals);
    const glm::vec3 moved = bent - c;
    const glm::vec3 far = c - glm::vec3(0, 0, radius), near = c + glm::vec3(0, 0, radius);
    const float spread = std::max(glm::length(bendPoint_(far, globals) - far - moved),
                                  glm::length(bendPoint_(near, globals) - near - moved));
    c = bent;
    radius += spread;
  } else if (curved && bends_) {
    return true;  // bent in a way the CPU cannot follow: only the depth tests apply
  }
  const float depth = -c.z;
  // Signed distances to the planes, positive inside; out when a whole radius outside one.
  return f.tx * depth - std::abs(c.x) > -radius * f.secX && f.ty * depth - std::abs(c.y) > -radius * f.secY;
}

void Renderer::applyMaterial(const Material& m) {
  const WorldUniforms& wu = world_->wu;
  const SurfaceUniforms& su = world_->su;
  glUniform4f(wu.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3f(wu.emission, m.emission.r, m.emission.g, m.emission.b);
  glUniform1i(wu.curved, m.curved ? 1 : 0);
  glUniform1f(wu.edgeGlow, m.getFloat("_EdgeGlow", 0.35f));
  glUniform1f(wu.shininess, m.getFloat("_Shininess", 0.25f));
  glUniform1f(su.glow, m.getFloat("_Glow", 0.0f));
  glUniform1f(su.topGlow, m.getFloat("_TopGlow", 0.0f));
  glUniform1f(su.rim, m.getFloat("_Rim", 0.3f));
  glUniform1f(su.fogAmount, m.getFloat("_Fog", 1.0f));
  glUniform1f(su.patternScale, std::max(1e-3f, m.getFloat("_PatternScale", 1.0f)));
  const glm::vec4 pattern = m.getVector("_PatternColor", glm::vec4(1.0f));
  glUniform4fv(su.patternColor, 1, glm::value_ptr(pattern));
}

void Renderer::drawSky(const Camera& camera, const glm::mat4& view, const glm::mat4& projection) {
  sky_.use();
  const glm::mat4 inverseProjection = glm::inverse(projection);
  const glm::mat3 viewToWorld = glm::inverse(glm::mat3(view));
  glUniformMatrix4fv(sky_.uniform("uInverseProjection"), 1, GL_FALSE, glm::value_ptr(inverseProjection));
  glUniformMatrix3fv(sky_.uniform("uViewToWorld"), 1, GL_FALSE, glm::value_ptr(viewToWorld));
  const glm::vec3 horizon = rgb(camera.clearColor), top = rgb(camera.skyTop), below = rgb(camera.skyBelow);
  glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(horizon));
  glUniform3fv(sky_.uniform("uTop"), 1, glm::value_ptr(top));
  glUniform3fv(sky_.uniform("uBelow"), 1, glm::value_ptr(below));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // it lies on the far plane
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  world_ = nullptr;  // the world's program is bound again by the next item
}

void Renderer::drawItems(const std::vector<Item>& items) {
  GLuint boundVao = 0;
  for (const Item& item : items) {
    const Material* m = item.renderer->material.get();
    if (m != boundMaterial_ || !world_) {
      usePass(variant(variantKey(*m)));
      applyMaterial(*m);
      boundMaterial_ = m;
    }
    if (item.gpu->vao != boundVao) {
      glBindVertexArray(item.gpu->vao);
      boundVao = item.gpu->vao;
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.modelView)));
    glUniformMatrix4fv(world_->wu.modelView, 1, GL_FALSE, glm::value_ptr(item.modelView));
    glUniformMatrix3fv(world_->wu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += item.gpu->indexCount / 3;
    if (keepDrawn) drawn_.push_back({item.renderer, item.gpu->indexCount / 3});
    // A software rasteriser sets triangles up on this thread and shades them on its workers
    // only once the commands are flushed: handing them over in parts lets the workers shade
    // the near part while this thread sets up the rest.
    if (flushEvery_ > 0 && (sinceFlush_ += item.gpu->indexCount / 3) >= flushEvery_) {
      glFlush();
      sinceFlush_ = 0;
    }
  }
  glBindVertexArray(0);
}

void Renderer::drawParticles(const glm::mat4& view, const glm::mat4& projection) {
  particleVertices_.clear();
  // The camera's right and up in world space, so quads face it.
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  // Room for every emitter at its limit, so the buffer grows only when a scene brings more
  // emitters, never as their particles come and go.
  size_t room = 0;
  for (const ParticleEmitter* e : emitters_) room += static_cast<size_t>(std::max(0, e->maxParticles()));
  particleVertices_.reserve(room * kParticleFloats);
  size_t count = 0;
  for (const ParticleEmitter* e : emitters_) {
    for (const Particle& p : e->particles()) {
      const float h = p.size * 0.5f;
      // Fades out over the last third of its life.
      const float life = p.lifetime > 0 ? (p.lifetime - p.age) / (p.lifetime * 0.33f) : 1.0f;
      const float alpha = p.color.a * std::clamp(life, 0.0f, 1.0f);
      const glm::vec3 corners[4] = {p.position + (-right - up) * h, p.position + (right - up) * h,
                                    p.position + (right + up) * h, p.position + (-right + up) * h};
      const glm::vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const glm::vec3& q = corners[k];
        particleVertices_.insert(particleVertices_.end(),
                                 {q.x, q.y, q.z, uv[k].x, uv[k].y, p.color.r, p.color.g, p.color.b, alpha});
      }
      ++count;
    }
  }
  if (count == 0) return;
  stats_.particles += static_cast<int>(count);
  particles_.use();
  glUniformMatrix4fv(pu_.view, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(pu_.projection, 1, GL_FALSE, glm::value_ptr(projection));
  if (const ShaderGlobals* globals = engine_.service<ShaderGlobals>()) particleGlobals_.upload(*globals);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const size_t bytes = particleVertices_.size() * sizeof(float);
  if (bytes > particleCapacity_) {
    particleCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  world_ = nullptr;
}

void Renderer::ensureTargets(glm::ivec2 size) {
  if (size == targetSize_ && sceneFbo_ && settings.samples == samplesAsked_) return;
  releaseTargets();
  targetSize_ = size;
  samplesAsked_ = settings.samples;
  auto makeTexture = [](GLuint& tex, glm::ivec2 s) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::clamp(settings.samples, 1, std::max(1, static_cast<int>(most)));
  if (samples_ > 1) {
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw RenderError("the 3D image's multisampled target is not usable on this GPU");
  }
  makeTexture(sceneColor_, size);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  if (!msFbo_) {  // drawn into directly: it needs its own depth
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError("the 3D image's offscreen target is not usable on this GPU");
  const glm::ivec2 small = glm::max(size / kBloomDivisor, glm::ivec2(1));
  for (int i = 0; i < 2; ++i) {
    makeTexture(bloomTex_[i], small);
    glGenFramebuffers(1, &bloomFbo_[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomTex_[i], 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void Renderer::bloomPass(glm::ivec2 size) {
  const glm::ivec2 small = glm::max(size / kBloomDivisor, glm::ivec2(1));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glViewport(0, 0, small.x, small.y);
  glActiveTexture(GL_TEXTURE0);

  glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[0]);
  bright_.use();
  glUniform1i(bright_.uniform("uScene"), 0);
  glUniform2f(bright_.uniform("uTexel"), 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  glUniform1f(bright_.uniform("uThreshold"), settings.bloomThreshold);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  blur_.use();
  glUniform1i(blur_.uniform("uImage"), 0);
  const GLint step = blur_.uniform("uStep");
  glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[1]);
  glBindTexture(GL_TEXTURE_2D, bloomTex_[0]);
  glUniform2f(step, 1.0f / static_cast<float>(small.x), 0.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[0]);
  glBindTexture(GL_TEXTURE_2D, bloomTex_[1]);
  glUniform2f(step, 0.0f, 1.0f / static_cast<float>(small.y));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls += 3;
}

void Renderer::releaseTargets() {
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  msFbo_ = msColor_ = msDepth_ = 0;
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  for (int i = 0; i < 2; ++i) {
    if (bloomFbo_[i]) glDeleteFramebuffers(1, &bloomFbo_[i]);
    if (bloomTex_[i]) glDeleteTextures(1, &bloomTex_[i]);
    bloomFbo_[i] = bloomTex_[i] = 0;
  }
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  targetSize_ = {0, 0};
}

}  // namespace kelvora
