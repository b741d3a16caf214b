// The stack layout closes the gaps of hidden entries; active links keep a copy shown exactly
// while its original is, from the frame of the change on.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/active_links.h"
#include "engine/ui/canvas.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

TEST(StackLayout, ShownChildrenStandOneUnderTheOtherAndHiddenOnesTakeNoRoom) {
  Engine engine;
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& list = engine.createObject("List", &canvas);
  list.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {400, 1000});  // top at y 1140
  auto& stack = list.add<StackLayout>();
  stack.paddingTop = 10;
  stack.spacing = 4;
  std::vector<Object*> rows;
  for (float h : {100.0f, 0.0f, 50.0f, 80.0f}) {
    Object& r = engine.createObject("Row", &list);
    r.add<UiRect>().place({0.5f, 1.0f}, {0, -999}, {400, h});
    rows.push_back(&r);
  }
  auto top = [&](int i) { return rows[i]->get<UiRect>()->layoutRect().max.y; };
  stack.layout();
  EXPECT_FLOAT_EQ(top(0), 1130);
  EXPECT_FLOAT_EQ(top(2), 1130 - 100 - 4) << "the empty row adds no spacing";
  EXPECT_FLOAT_EQ(top(3), 1130 - 100 - 4 - 50 - 4);
  EXPECT_FLOAT_EQ(stack.contentHeight(), 10 + 100 + 4 + 50 + 4 + 80);
  rows[2]->setActive(false);
  engine.runFrame(1.0 / 60);  // laid out after the frame's logic
  EXPECT_FLOAT_EQ(top(3), 1130 - 100 - 4);
  EXPECT_FLOAT_EQ(stack.contentHeight(), 10 + 100 + 4 + 80);
}

TEST(ActiveLinks, AFollowerFollowsItsLeadersOwnFlagInTheSameFrame) {
  Engine engine;
  Object& keeper = engine.createObject("Keeper");
  auto& links = keeper.add<ActiveLinks>();
  Object& leaderParent = engine.createObject("Hidden");
  Object& leader = engine.createObject("Leader", &leaderParent);
  Object& follower = engine.createObject("Follower");
  follower.setActive(false);
  links.link(follower, leader);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(follower.activeSelf());
  leaderParent.setActive(false);  // the leader's own flag still says shown
  leader.setActive(false);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(follower.activeSelf());
  engine.destroy(leader);
  engine.runFrame(1.0 / 60);
  follower.setActive(true);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(follower.activeSelf()) << "a gone leader leaves the follower alone";
}

}  // namespace
}  // namespace kelvora
