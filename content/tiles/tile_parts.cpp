/*
 * Fits out one tile part from its TileBox: scale and collider first, then, for a visible box, a
 * renderer with a near mesh and perhaps a plainer far one.
 */
#include "content/tiles/tile_parts.h"

#include "content/tiles/tile_meshes.h"
#include "content/tiles/tile_template.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora::content {

void addTilePart(Engine& engine, Object& part, const TileBox& box, glm::vec3 localScale) {
  // The unit cube scaled to the part's size: the collider scales with it.
  part.setLocalScale(localScale);
  part.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), box.trigger);
  // Hidden volumes stop here with their collider already in place. Without a MaterialLibrary a
  // visible part gets no renderer either.
  if (!box.visible) return;
  if (MaterialLibrary* library = engine.service<MaterialLibrary>()) {
    auto& r = part.add<MeshRenderer>(tilePartMesh(box), library->get(box.material));
    r.lowDetail = tilePartLowMesh(box);
    // The low mesh is null for parts that have no plainer form, and their switching distance is
    // then 0.
    r.lowDetailBeyond = r.lowDetail ? kTilePartLowDetailBeyond : 0.0f;
  }
}

}  // namespace kelvora::content
