#include "content/scenes/level_look.h"

#include "engine/render/material_library.h"

namespace kelvora::content {

void addLevelMaterials(MaterialLibrary& library) {
  library.add("Track", {0.10f, 0.08f, 0.22f, 1}, {0.02f, 0.01f, 0.06f, 1});
  library.add("Edge", {0.2f, 0.9f, 1.0f, 1}, {0.3f, 1.6f, 2.0f, 1});
  library.add("Cube", {1.0f, 0.18f, 0.6f, 1}, {0.9f, 0.1f, 0.5f, 1});
  library.add("Hurdle", {1.0f, 0.45f, 0.1f, 1}, {1.2f, 0.4f, 0.05f, 1});
  library.add("Runner", {0.95f, 0.95f, 1.0f, 1}, {0.1f, 0.1f, 0.2f, 1});
  library.add("Piece", {1.0f, 0.18f, 0.6f, 1}, {0.9f, 0.1f, 0.5f, 1});
  library.add("CurvedPiece", {1.0f, 0.18f, 0.6f, 1}, {0.9f, 0.1f, 0.5f, 1});
  library.add("SideLamp", {0.55f, 0.2f, 1.0f, 1}, {0.5f, 0.2f, 1.2f, 1});
  library.add("Background", {0.0f, 1.0f, 1.0f, 1}, {0.05f, 0.5f, 0.6f, 1});
  library.add("Rotating", {0.9f, 0.9f, 1.0f, 1}, {1.0f, 0.2f, 0.6f, 1});
  library.add("TopLight", {1.0f, 0.95f, 0.7f, 1}, {2.0f, 1.8f, 1.0f, 1});
  library.add("WinStage", {1.0f, 0.82f, 0.2f, 1}, {0.8f, 0.6f, 0.1f, 1});
}

}  // namespace kelvora::content
