// Bound operations: an overload pair told apart by the argument, names without a target caught
// where they are bound (a table of bad bindings), the driver's calls checked with the script,
// names not available yet warned about once, and the headless policy ending the process.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/platform/driver_script.h"
#include "engine/ui/button.h"

namespace kelvora {
namespace {

// Operation names are bound through buttons, delayed calls, driver scripts and direct checks, and
// each route must either reach the right method or report one exact line. The component here
// appends each call it receives to a list, so a test can compare what ran and in which order.
// Errors and log lines gather in process-wide queues that the tests empty by taking from them, so
// the fixture drains both first and collects failures rather than exiting. The death test at the
// end works without the fixture because it needs the exit policy itself.
class Panel : public Component {
  KELVORA_COMPONENT(Panel)

 public:
  std::vector<std::string> calls;
  void Setting() { calls.push_back("Setting()"); }
  void Setting(int v) { calls.push_back("Setting(" + std::to_string(v) + ")"); }
  void Plain() { calls.push_back("Plain()"); }
  void Count(int v) { calls.push_back("Count(" + std::to_string(v) + ")"); }
  static void bindOperations(Bindings<Panel>& b) {
    // The same expression stands twice because the address of an overloaded method has no type of
    // its own; the two parameter types of op pick the plain form and the integer form.
    b.op("Setting", &Panel::Setting, &Panel::Setting).op("Plain", &Panel::Plain).op("Count", &Panel::Count);
  }
};

// Go gets two plain forms under one name. Adding the component reports the duplicate; no call is
// needed.
class Twice : public Component {
  KELVORA_COMPONENT(Twice)

 public:
  void Go() {}
  void Went() {}
  static void bindOperations(Bindings<Twice>& b) { b.op("Go", &Twice::Go).op("Go", &Twice::Went); }
};

namespace first {
// The macro receives only the bare name, so the two namespaces do not keep these classes apart in
// the registry.
class Clash : public Component {
  KELVORA_COMPONENT(Clash)
};
}  // namespace first
namespace second {
class Clash : public Component {
  KELVORA_COMPONENT(Clash)
};
}  // namespace second

// Bind errors are collected instead of ending the test binary.
class BoundOperations : public ::testing::Test {
 protected:
  // Members are initialised before SetUp runs, so engine and panel already exist here and were
  // created under the earlier policy. Draining both queues keeps lines left by other tests out of
  // the exact comparisons below.
  void SetUp() override {
    previous_ = Operations::bindFailure();
    Operations::setBindFailure(BindFailure::Collect);
    Operations::takeBindErrors();
    Log::takeLines();
  }
  // The policy is static and would otherwise carry over into the tests that run next.
  void TearDown() override { Operations::setBindFailure(previous_); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(0.1);
  }
  // Taking the lines empties the log for every level, so a second call for another level finds
  // nothing from before the first.
  std::vector<std::string> logged(LogLevel level) {
    std::vector<std::string> out;
    for (auto& l : Log::takeLines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }

  Engine engine;
  // Must stay declared after engine, which its initialiser uses and which owns the component.
  Panel& panel = engine.createObject("Host").add<Panel>();

 private:
  BindFailure previous_ = BindFailure::Exit;
};

TEST_F(BoundOperations, AnOverloadPairIsPickedByTheArgument) {
  Button& on = engine.createObject("On").add<Button>();
  Button& off = engine.createObject("Off").add<Button>();
  on.addAction(panel, "Setting", 1);
  off.addAction(panel, "Setting");
  off.addAction(panel, "Count");     // only an integer form: 0
  off.addAction(panel, "Plain", 5);  // only a plain form: the argument is dropped
  // A click runs the button's actions in the order they were added: one entry from the first
  // button, then three from the second.
  on.click();
  off.click();
  panel.callLater("Setting", 0.1);  // a delayed call has no argument
  frames(2);
  std::ostringstream dumps;
  DriverScript driver(engine, dumps, [this] { engine.runFrame(DriverScript::kFrameSeconds); });
  // An argument of 0 is not the same as none: the first step gives Setting(0), the second
  // Setting().
  driver.run(nlohmann::json::parse(R"([{"call": "Panel.Setting", "arg": 0}, {"call": "Panel.Setting"}])"));
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"Setting(1)", "Setting()", "Count(0)", "Plain()", "Setting()",
                                                   "Setting(0)", "Setting()"}));
  // Dropping a surplus argument or filling in 0 is accepted behaviour and leaves no error.
  EXPECT_TRUE(Operations::takeBindErrors().empty());
}

TEST_F(BoundOperations, NamesWithoutATargetAreErrorsWhereTheyAreBound) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Panel&)> bind;
    std::string line;
  };
  // The rows share one engine and panel, so objects from earlier rows stay alive. Each row's
  // errors are taken before the next one binds.
  const std::vector<Case> cases = {
      {"button to an operation its target lacks",
       [](Engine& e, Panel& p) {
         Object& canvas = e.createObject("Canvas");
         e.createObject("Go", &canvas).add<Button>().addAction(p, "Settings", 1);
       },
       "button Canvas/Go: Panel has no operation Settings"},
      {"delayed call by a wrong name", [](Engine&, Panel& p) { p.callLater("Plian", 0.1); },
       "delayed call on Host (Panel): Panel has no operation Plian"},
      {"repeating call by a wrong name", [](Engine&, Panel& p) { p.callRepeating("count", 0, 0.1); },
       "delayed call on Host (Panel): Panel has no operation count"},
      {"call by name at run time", [](Engine&, Panel& p) { EXPECT_FALSE(Operations::invoke(p, "Nope")); },
       "call of Panel.Nope: Panel has no operation Nope"},
      {"a class nobody registered",
       [](Engine&, Panel&) { EXPECT_FALSE(Operations::check("Ghost", "Go", [] { return "reward 9"; })); },
       "reward 9: no class Ghost for Ghost.Go"},
      {"one form bound twice", [](Engine& e, Panel&) { e.createObject("T").add<Twice>(); },
       "Twice.Go is bound twice without an argument"},
      {"two classes of one name",
       [](Engine& e, Panel&) {
         e.createObject("A").add<first::Clash>();
         e.createObject("B").add<second::Clash>();
       },
       "two component classes are named Clash"},
  };
  for (const Case& c : cases) {
    c.bind(engine, panel);
    frames(3);  // a delayed call without a target stays quiet when it comes due
    // Exactly one line proves that the error comes from binding alone. The repeating call would
    // come due several times in these 0.3 s, and each would add a line if it reported again.
    EXPECT_EQ(Operations::takeBindErrors(), std::vector<std::string>{c.line}) << c.name;
    EXPECT_EQ(logged(LogLevel::Error), std::vector<std::string>{c.line}) << c.name;
  }
  EXPECT_TRUE(panel.calls.empty());
}

TEST_F(BoundOperations, DriverCallsAreCheckedWithTheScript) {
  auto rejects = [](const char* script, const std::string& message) {
    try {
      DriverScript::validate(nlohmann::json::parse(script));
      ADD_FAILURE() << script << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  // Steps are numbered from 1, so the valid frames step is step 1 and the bad call step 2.
  rejects(R"([{"frames": 1}, {"call": "Ghost.Go"}])", "script step 2: call Ghost.Go: no class Ghost for Ghost.Go");
  rejects(R"([{"call": "Panel.Nope", "arg": 1}])", "script step 1: call Panel.Nope: Panel has no operation Nope");
  EXPECT_NO_THROW(DriverScript::validate(nlohmann::json::parse(R"([{"call": "Panel.Count", "arg": 2}])")));

  // A registered class with no live instance is only known when the step runs.
  engine.destroy(panel.object());
  // Destruction completes during a frame, so one has to pass before the class has no live
  // instance.
  frames(1);
  std::ostringstream dumps;
  DriverScript driver(engine, dumps, [this] { engine.runFrame(DriverScript::kFrameSeconds); });
  EXPECT_THROW(driver.run(nlohmann::json::parse(R"([{"call": "Panel.Plain"}])")), ScriptError);
  EXPECT_TRUE(Operations::takeBindErrors().empty());
}

TEST_F(BoundOperations, NamesNotAvailableYetWarnOnceAndFailNothing) {
  // One name has an unregistered class, the other a registered class without that operation; the
  // list must cover both.
  static constexpr BoundName kLater[] = {{"Later", "Thing"}, {"Panel", "Soon"}};
  // The list is process-wide, so it is saved here and put back before the results are checked.
  const auto gameList = Operations::notYetAvailable();
  Operations::setNotYetAvailable(kLater);
  Button& b = engine.createObject("B").add<Button>();
  b.addAction(panel, "Soon");
  b.addAction(panel, "Soon");
  b.click();
  EXPECT_FALSE(Operations::check("Later", "Thing", [] { return "reward 7"; }));
  EXPECT_NO_THROW(DriverScript::validate(nlohmann::json::parse(R"([{"call": "Later.Thing"}])")));
  Operations::setNotYetAvailable(gameList);

  EXPECT_TRUE(Operations::takeBindErrors().empty());
  EXPECT_TRUE(panel.calls.empty());
  // One line per name, worded by whoever asked first: the second button action, the click and the
  // script validation add nothing.
  EXPECT_EQ(logged(LogLevel::Warning), (std::vector<std::string>{"button B: Panel.Soon is not available yet and does nothing",
                                                                 "reward 7: Later.Thing is not available yet and does nothing"}));
  // Off the list, the same name is an error again.
  b.addAction(panel, "Soon");
  EXPECT_EQ(Operations::takeBindErrors(), std::vector<std::string>{"button B: Panel has no operation Soon"});
}

TEST(BoundOperationsDeathTest, HeadlessPolicyEndsTheProcessWithTheLine) {
  // The block runs in a child process, so neither the exit nor the policy change touches the other
  // tests. The process must end while binding, as no frame runs to make the call due. The expected
  // text is a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        Operations::setBindFailure(BindFailure::Exit);
        Engine engine;
        engine.createObject("Host").add<Panel>().callLater("Plian", 1);
      },
      ::testing::ExitedWithCode(2), "kelvora: delayed call on Host \\(Panel\\): Panel has no operation Plian");
}

}  // namespace
}  // namespace kelvora
