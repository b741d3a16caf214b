#pragma once
// The game's data folder: songs.json, tiles/, privacy_policy.html. Found once per call, in this
// order: $KELVORA_CONTENT_DIR; the installed copy beside the executable (<prefix>/share/kelvora
// for <prefix>/bin/kelvora); the source tree's content/ for runs from a build folder.
#include <filesystem>

namespace kelvora::content {

inline constexpr const char* kContentFolderVariable = "KELVORA_CONTENT_DIR";

std::filesystem::path contentFolder();

}  // namespace kelvora::content
