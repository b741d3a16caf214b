// The installed game: `cmake --install` into a temporary prefix puts the binary, its data, the
// desktop entry, the AppStream file, the icons and the manual page where a desktop looks for
// them, and the installed binary plays headless on the installed data, not the source tree's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

namespace fs = std::filesystem;

// Runs a shell command quietly; its exit status.
int shell(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    installStatus_ = shell(std::string("'") + KELVORA_CMAKE_COMMAND + "' --install '" + KELVORA_BUILD_DIR + "' --prefix '" +
                           prefix().string() + "'");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << "cmake --install failed"; }

  static fs::path prefix() { return dir_->path() / "prefix"; }
  static fs::path binary() { return prefix() / "bin" / "kelvora"; }
  static fs::path share() { return prefix() / "share"; }

  static TempDir* dir_;
  static int installStatus_;
};

TempDir* Installed::dir_ = nullptr;
int Installed::installStatus_ = -1;

TEST_F(Installed, EveryFileIsInItsStandardPlace) {
  for (const char* file : {"kelvora/songs.json", "kelvora/privacy_policy.html", "kelvora/tiles/tile_00.json",
                           "kelvora/tiles/tile_10.json", "applications/com.kelvora.game.desktop",
                           "metainfo/com.kelvora.game.metainfo.xml", "man/man6/kelvora.6.gz"})
    EXPECT_TRUE(fs::is_regular_file(share() / file)) << file;
  EXPECT_EQ(readFile(share() / "man/man6/kelvora.6.gz").substr(0, 2), "\x1f\x8b") << "the manual page is gzipped";
  const std::string desktop = readFile(share() / "applications/com.kelvora.game.desktop");
  EXPECT_NE(desktop.find("\nCategories=Game;"), std::string::npos);
  EXPECT_NE(desktop.find("\nExec=kelvora\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nIcon=kelvora\n"), std::string::npos);
}

// Each size is a picture of its own size: a rounded tile (clear corners, a solid middle).
TEST_F(Installed, IconsComeInEveryHicolorSizeFrom16To512) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string n = std::to_string(size);
    const fs::path png = share() / "icons/hicolor" / (n + "x" + n) / "apps/kelvora.png";
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    const auto alpha = [&](int x, int y) { return pixels[(y * w + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w - 1, h - 1), 0);
    EXPECT_EQ(alpha(w / 2, h / 2), 255);
    EXPECT_EQ(alpha(w / 2, h / 6), 255);
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) colours.insert(pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2]);
    EXPECT_GT(colours.size(), 8u) << "a drawing, not a flat square";
    stbi_image_free(pixels);
  }
}

TEST_F(Installed, DesktopEntryAndAppStreamFileValidate) {
  EXPECT_EQ(shell("desktop-file-validate '" + (share() / "applications/com.kelvora.game.desktop").string() + "'"), 0);
  EXPECT_EQ(shell("appstreamcli validate --no-net --pedantic '" +
                  (share() / "metainfo/com.kelvora.game.metainfo.xml").string() + "'"),
            0);
}

// With no KELVORA_CONTENT_DIR the installed binary reads <prefix>/share/kelvora: a broken
// template there stops it with that file's name, though the source tree's copy is sound.
TEST_F(Installed, BinaryRunsHeadlessOnTheInstalledData) {
  TempDir run;
  const std::vector<std::pair<std::string, std::string>> env = {{"KELVORA_CONTENT_DIR", ""}};
  auto version = runKelvoraAt(binary(), {"--version"}, run, env);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("kelvora ") + KELVORA_VERSION + "\n");

  auto level = runKelvoraAt(binary(), {"--headless", "--scene", "3", "--prefs", run.file("p.sqlite3").string()}, run, env);
  ASSERT_EQ(level.exitCode, 0) << level.err;
  const auto dumps = level.dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["scene"]["name"], "Level 1");
  int tiles = 0;
  for (const auto& o : dumps[0]["objects"]) tiles += o["tag"] == "Tile";
  EXPECT_GE(tiles, 5) << "the opening track";

  const fs::path tile = share() / "kelvora/tiles/tile_01.json";
  std::ofstream(tile) << "{\"cubes\": [{\"x\": 9, \"z\": 5}]}\n";
  auto broken = runKelvoraAt(binary(), {"--headless", "--scene", "3", "--prefs", run.file("q.sqlite3").string()}, run, env);
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.err.find(tile.string() + ":1: a cube stands off the track"), std::string::npos) << broken.err;
}

// The manual page's OPTIONS section documents every flag the binary's --help lists.
TEST_F(Installed, ManualPageNamesEveryFlag) {
  auto help = runKelvoraAt(binary(), {"--help"}, *dir_);
  ASSERT_EQ(help.exitCode, 0);
  const std::string page = readFile(fs::path(KELVORA_SOURCE_DIR) / "packaging/kelvora.6");
  const size_t from = page.find(".SH OPTIONS");
  ASSERT_NE(from, std::string::npos);
  const std::string options = page.substr(from, page.find(".SH", from + 1) - from);
  const std::regex flag("--([a-z][a-z-]*)");
  int flags = 0;
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), flag); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    // In roff each dash is "\-"; the name must not run on ("--autoplay" in "--autoplay-skill").
    std::string roff = "\\\\-\\\\-";
    for (char c : name) roff += c == '-' ? std::string("\\\\-") : std::string(1, c);
    EXPECT_TRUE(std::regex_search(options, std::regex(roff + "(?![a-z\\\\])"))) << "--" << name << " is not in packaging/kelvora.6";
    ++flags;
  }
  EXPECT_GT(flags, 10) << help.out;
}

}  // namespace
}  // namespace kelvora::testing
