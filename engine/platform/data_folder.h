#pragma once
// Finding a program's read-only data folder (its catalogues, templates, pages) wherever the
// program runs from: an installed tree, a build folder, or a folder a variable names.
#include <filesystem>
#include <string>

namespace kelvora {

struct DataFolderSearch {
  std::string variable;                    // an environment variable that names the folder outright
  std::filesystem::path fromExecutable;    // relative to the executable's folder, e.g. ../share/<name>
  std::filesystem::path buildTree;         // the source tree's copy, for runs from a build folder
  std::filesystem::path marker;            // a file every real data folder holds
};

// The folder the variable names when it is set and not empty (taken as it is, so a wrong
// folder shows up in the first error that names a file); else the installed folder beside
// the executable when it holds the marker; else the build tree's when it holds it; else the
// installed folder, where the data should have been.
std::filesystem::path findDataFolder(const DataFolderSearch& search);

// The folder of the running executable (empty when the system cannot tell).
std::filesystem::path executableFolder();

}  // namespace kelvora
