/*
 * Checks that frame hooks run by stage first and by ascending order within a stage, whatever order
 * they were added in, and that changes made from inside a hook wait until its stage has ended.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestRuntime.h"

namespace {

using FrameHookTest = RuntimeTest;

TEST_F(FrameHookTest, HooksRunByStageAndOrderOncePerFrame) {
  std::vector<int> calls;
  runtime->AddFrameHook(FrameStage::Render, [&](float) { calls.push_back(3); }, 5);
  runtime->AddFrameHook(FrameStage::Input, [&](float) { calls.push_back(2); }, 10);
  runtime->AddFrameHook(FrameStage::Input, [&](float) { calls.push_back(1); }, -10);
  runtime->Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameHookTest, AHookAddedOrRemovedDuringItsStageChangesNothingUntilTheStageEnds) {
  int runs = 0, added = 0;
  int self = 0;
  // The hook captures self by reference because its id is known only after AddFrameHook returns.
  // Frame 1 adds the second hook, frame 2 removes this one, and the added hook runs in frames 2 to
  // 4.
  self = runtime->AddFrameHook(FrameStage::Input, [&](float) {
    if (++runs == 1) runtime->AddFrameHook(FrameStage::Input, [&](float) { ++added; }, -100);
    if (runs == 2) runtime->RemoveFrameHook(self);
  });
  runtime->Step();
  EXPECT_EQ(runs, 1) << "a hook inserted before the running one must not make it run again";
  EXPECT_EQ(added, 0);
  runtime->RunFrames(3);
  EXPECT_EQ(runs, 2) << "removed during its own call";
  EXPECT_EQ(added, 3);
}

}  // namespace
