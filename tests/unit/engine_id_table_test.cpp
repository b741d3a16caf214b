#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/id_table.h"

namespace kelvora {
namespace {

Object* fake(uint64_t n) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(n * 16)); }

// Random inserts and erases, mostly of ids handed out in runs as the engine does, checked
// against a standard map after every change. The small start makes the probe runs wrap
// around the end of the array and the table grow several times.
TEST(IdTable, AgreesWithAMapThroughInsertsErasesAndGrowth) {
  IdTable table(16);
  std::unordered_map<uint64_t, Object*> expected;
  std::vector<uint64_t> live;
  std::mt19937_64 random(7);
  uint64_t next = 1;
  for (int step = 0; step < 20000; ++step) {
    const bool add = live.size() < 8 || random() % 100 < 55;
    if (add) {
      const uint64_t id = random() % 10 == 0 ? next + random() % 1000 : next;
      next = id + 1 + random() % 3;  // components take ids between objects
      table.insert(id, fake(id));
      expected[id] = fake(id);
      live.push_back(id);
    } else {
      const size_t at = random() % live.size();
      table.erase(live[at]);
      expected.erase(live[at]);
      live[at] = live.back();
      live.pop_back();
    }
    ASSERT_EQ(table.size(), expected.size()) << "step " << step;
    if (step % 97 == 0)
      for (uint64_t id = 1; id < next + 2; ++id) {
        auto it = expected.find(id);
        ASSERT_EQ(table.find(id), it == expected.end() ? nullptr : it->second) << "id " << id << " at step " << step;
      }
  }
  for (uint64_t id : live) EXPECT_EQ(table.find(id), fake(id));
}

TEST(IdTable, ZeroAndAbsentIdsFindNothingAndEraseQuietly) {
  IdTable table;
  table.insert(5, fake(5));
  table.erase(6);
  table.erase(0);
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(6), nullptr);
  EXPECT_EQ(table.find(5), fake(5));
  table.insert(5, fake(9));  // replaces
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.find(5), fake(9));
}

}  // namespace
}  // namespace kelvora
