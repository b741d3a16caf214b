// The executable's picture and window flags: --screenshot writes a PNG of the size asked for,
// bad sizes are refused, and without a display the game says so and runs headless.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "support/run_binary.h"

namespace kelvora {
namespace {

using testing::RunResult;
using testing::TempDir;
using testing::runKelvora;

// Width and height from a PNG's header, or (0, 0) when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in || h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) { return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(RenderScreenshot, WritesAPngOfTheSceneAtTheSizeAsked) {
  TempDir dir;
  RunResult r = runKelvora({"--screenshot", "menu.png", "--scene", "1", "--frames", "3", "--prefs", "p.sqlite"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pngSize(dir.file("menu.png")), (std::pair<uint32_t, uint32_t>{720, 1280}));

  r = runKelvora({"--screenshot", "small.png", "--size", "360x640", "--prefs", "p.sqlite"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pngSize(dir.file("small.png")), (std::pair<uint32_t, uint32_t>{360, 640}));
}

TEST(RenderScreenshot, BadFlagsExitWithTwo) {
  TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--screenshot", "a.png", "--size", "720"},
           {"--screenshot", "a.png", "--size", "0x100"},
           {"--headless", "--windowed"},
           {"--windowed", "--screenshot", "a.png"}}) {
    const RunResult r = runKelvora(args, dir);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1];
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
  }
}

TEST(RenderScreenshot, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  TempDir dir;  // runKelvora gives the game SDL's offscreen driver only: no display
  const RunResult r = runKelvora({"--prefs", "p.sqlite"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("kelvora: no window ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos);
  ASSERT_FALSE(r.dumps().empty());
  EXPECT_EQ(r.dumps().back()["label"], "end");
}

}  // namespace
}  // namespace kelvora
