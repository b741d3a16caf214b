/*
 * Tries the candidate folders in a fixed order, using error codes in place of exceptions, so a
 * failed lookup just moves the search on.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace kelvora {

std::filesystem::path executableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findDataFolder(const DataFolderSearch& search) {
  if (!search.variable.empty())
    if (const char* named = std::getenv(search.variable.c_str()); named && *named) return named;
  std::error_code ec;
  const auto holdsMarker = [&](const std::filesystem::path& folder) {
    return !folder.empty() && std::filesystem::is_regular_file(folder / search.marker, ec);
  };
  std::filesystem::path installed;
  // Folds ".." as text: /opt/app/bin with ../share/app gives /opt/app/share/app. If either part is
  // empty, `installed` stays empty and holdsMarker refuses it.
  if (const auto exe = executableFolder(); !exe.empty() && !search.fromExecutable.empty())
    installed = (exe / search.fromExecutable).lexically_normal();
  if (holdsMarker(installed)) return installed;
  if (holdsMarker(search.buildTree)) return search.buildTree;
  return installed.empty() ? search.buildTree : installed;
}

}  // namespace kelvora
