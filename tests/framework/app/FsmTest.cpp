/*
 * Tests the state machine by what its states write down. Each LoggingState appends its enter, exit
 * and update calls to the log of the controller that owns it, so one list shows calls and their
 * order across states. The fixture adds Idle and Walk before each test and leaves Fight without a
 * state for the tests of absent keys.
 */
#include "framework/app/Fsm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/KeyErrors.h"

namespace {

enum class Phase { None, Idle, Walk, Fight };

class Controller : public Fsm::ControllerBase<Phase> {
 public:
  std::vector<std::string> log;
};

class LoggingState : public Fsm::StateBase<Phase> {
 public:
  LoggingState(Phase phase, Controller* owner, std::string name)
      : StateBase(phase, owner), owner_(owner), name_(std::move(name)) {}
  void OnEnter(const Fsm::Args& args) override {
    std::string text = name_ + ".enter";
    for (const std::any& arg : args) {
      // The pointer form of any_cast gives null for another type instead of throwing, so each
      // argument is tried as both types and others are left out.
      if (const int* number = std::any_cast<int>(&arg)) text += " " + std::to_string(*number);
      if (const std::string* word = std::any_cast<std::string>(&arg)) text += " " + *word;
    }
    owner_->log.push_back(text);
  }
  void OnExit() override { owner_->log.push_back(name_ + ".exit"); }
  void OnUpdate() override { owner_->log.push_back(name_ + ".update"); }

 private:
  Controller* owner_;
  std::string name_;
};

class FsmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.InitState();
    machine.AddState(std::make_shared<LoggingState>(Phase::Idle, &machine, "idle"));
    machine.AddState(std::make_shared<LoggingState>(Phase::Walk, &machine, "walk"));
  }
  Controller machine;
};

TEST_F(FsmTest, SwitchExitsThenEntersWithArguments) {
  EXPECT_EQ(machine.GetCurrentState(), nullptr);
  EXPECT_EQ(machine.GetCurrrentStateType(), Phase::None);
  machine.SwitchState(Phase::Idle);
  machine.UpdateState();
  // Wrapped in std::string because a bare literal would be stored as const char* and not match the
  // cast in OnEnter.
  machine.SwitchState(Phase::Walk, {3, std::string("fast")});
  machine.SwitchState(Phase::Walk);  // re-enters the current state
  EXPECT_EQ(machine.log, (std::vector<std::string>{"idle.enter", "idle.update", "idle.exit", "walk.enter 3 fast",
                                                   "walk.exit", "walk.enter"}));
  EXPECT_EQ(machine.GetCurrrentStateType(), Phase::Walk);
  EXPECT_EQ(machine.GetCurrentState(), machine.GetState(Phase::Walk));
  EXPECT_EQ(machine.GetState(Phase::Walk)->controller, &machine);
}

TEST_F(FsmTest, SwitchToAKeyWithoutAStateLeavesNone) {
  machine.SwitchState(Phase::Idle);
  machine.SwitchState(Phase::Fight);
  machine.UpdateState();
  // Idle still exits, and the update after it adds no entry because no state is current.
  EXPECT_EQ(machine.log, (std::vector<std::string>{"idle.enter", "idle.exit"}));
  EXPECT_EQ(machine.GetCurrentState(), nullptr);
}

TEST_F(FsmTest, DuplicateAndMissingKeysThrow) {
  EXPECT_THROW(machine.AddState(std::make_shared<LoggingState>(Phase::Idle, &machine, "again")), DuplicateKeyError);
  // GetState throws for the same key that SwitchState accepts quietly.
  EXPECT_THROW(machine.GetState(Phase::Fight), KeyNotFoundError);
}

TEST_F(FsmTest, InitStateDropsTheMapButKeepsTheCurrentState) {
  machine.SwitchState(Phase::Walk);
  machine.InitState();
  EXPECT_TRUE(machine.allStates.empty());
  machine.UpdateState();  // the current state is still alive
  EXPECT_EQ(machine.log.back(), "walk.update");
  machine.SwitchState(Phase::Walk);  // no longer in the map
  // Walk was current, yet switching to it ends with no state: the lookup uses the emptied map.
  EXPECT_EQ(machine.GetCurrentState(), nullptr);
}

}  // namespace
