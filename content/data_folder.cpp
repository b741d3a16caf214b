#include "content/data_folder.h"

#include "engine/platform/data_folder.h"

// Set by the build: the data folder relative to the installed executable, and the source tree.
#ifndef KELVORA_INSTALLED_DATA
#define KELVORA_INSTALLED_DATA "../share/kelvora"
#endif

namespace kelvora::content {

std::filesystem::path contentFolder() {
  return findDataFolder({kContentFolderVariable, KELVORA_INSTALLED_DATA,
                         std::filesystem::path(KELVORA_SOURCE_DIR) / "content", "songs.json"});
}

}  // namespace kelvora::content
