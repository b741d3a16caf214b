// The run-state table: every reset point and the dump read it, so an entry added to it is reset
// and dumped with no other edit; and each owner resets its entries at its moment of a level load.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// A value unlike the process-start one, of the field's type.
RunFlag::Value poked(const RunFlag& f) {
  return std::visit(
      [](auto v) -> RunFlag::Value {
        using T = decltype(v);
        if constexpr (std::is_same_v<T, bool>) return !v;
        else if constexpr (std::is_same_v<T, Color>) return Color{v.r + 0.25f, v.g + 0.5f, v.b + 0.75f, v.a + 1};
        else return static_cast<T>(v + 7);
      },
      f.atStart);
}

void pokeAll(std::span<const RunFlag> table) {
  for (const RunFlag& f : table) f.set(poked(f));
}

bool atStart(const RunFlag& f) { return f.value() == f.atStart; }

class RunStateTable : public ::testing::Test {
 protected:
  void SetUp() override {
    table.assign(runFlags().begin(), runFlags().end());
    // An entry only this test knows of, reset at two points.
    table.push_back(runFlag("Extra.counter", extra, 3, {ResetPoint::PlayerCreated, ResetPoint::RunStartFirstFrame}));
  }
  void TearDown() override { resetRunState(); }

  static inline int extra = 3;
  std::vector<RunFlag> table;
};

TEST_F(RunStateTable, EachResetPointResetsExactlyItsEntriesAndTheDumpShowsEveryOne) {
  struct Case {
    const char* what;
    std::optional<ResetPoint> point;  // none: back to process start
  };
  for (const Case& c : {Case{"level controller created", ResetPoint::LevelControllerCreated},
                        Case{"level controller first frame", ResetPoint::LevelControllerFirstFrame},
                        Case{"player created", ResetPoint::PlayerCreated},
                        Case{"run start first frame", ResetPoint::RunStartFirstFrame},
                        Case{"process start", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    pokeAll(table);
    if (c.point) kelvora::resetRunState(*c.point, table);
    else resetRunStateToProcessStart(table);
    const nlohmann::json dump = dumpRunState(table);
    EXPECT_EQ(dump.size(), table.size());
    for (const RunFlag& f : table) {
      SCOPED_TRACE(std::string(f.name));
      EXPECT_EQ(atStart(f), !c.point || f.resetsAt(*c.point));
      ASSERT_TRUE(dump.contains(std::string(f.name)));
      EXPECT_EQ(dump[std::string(f.name)], f.toJson());
    }
  }
  EXPECT_EQ(extra, 3);
  extra = 9;
  EXPECT_EQ(dumpRunState(table)["Extra.counter"], 9);
}

TEST_F(RunStateTable, ColourAndNumbersDumpAsTheirValues) {
  ChangeColor::forexplosion = Color{0.5f, 0.25f, 1, 1};
  PlayerMovement::TestingSpeed = 27.5f;
  PlayerController::_Score = 15;
  const nlohmann::json dump = dumpRunState();
  EXPECT_EQ(dump["ChangeColor.forexplosion"], nlohmann::json({0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(dump["PlayerMovement.TestingSpeed"], 27.5f);
  EXPECT_EQ(dump["PlayerController._Score"], 15);
  EXPECT_EQ(dump["Events.VibStrength"], true);
}

// The owners call their reset points: scene creation resets the entries of the two creation
// points and leaves the rest, the first frame resets the entries of the two first-frame points.
class RunStateLevelLoad : public LevelFixture {};

TEST_F(RunStateLevelLoad, OwnersResetTheirEntriesAtTheirMoments) {
  const auto created = [](const RunFlag& f) {
    return f.resetsAt(ResetPoint::LevelControllerCreated) || f.resetsAt(ResetPoint::PlayerCreated);
  };
  const auto firstFrame = [](const RunFlag& f) {
    return f.resetsAt(ResetPoint::LevelControllerFirstFrame) || f.resetsAt(ResetPoint::RunStartFirstFrame);
  };
  pokeAll(runFlags());
  open();
  for (const RunFlag& f : runFlags()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(atStart(f), created(f));
  }
  // A calm first frame: only the entries still waiting for their reset stay poked.
  for (const RunFlag& f : runFlags())
    if (!firstFrame(f)) f.reset();
  frames(1);
  for (const RunFlag& f : runFlags())
    if (firstFrame(f)) {
      SCOPED_TRACE(std::string(f.name));
      EXPECT_TRUE(atStart(f));
    }
}

}  // namespace
}  // namespace kelvora::testing
