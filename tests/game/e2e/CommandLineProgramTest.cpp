// The game's command line, through the executable.

#include <gtest/gtest.h>

#include "tests/support/ProgramRun.h"

namespace {

TEST(CommandLineProgramTest, VersionPrintsTheVersionAndExits) {
  const ProgramRun run = ProgramRun::Start("app/bastion/bastion", "--version");
  EXPECT_EQ(run.status, 0);
  // The run's whole output goes into the failure message, so an unexpected extra line can be read
  // there.
  EXPECT_EQ(run.Lines("bastion").size(), 1u) << run.output;
  // Fixes only the major number: 1.4 and 1.5 both pass, 2.0 does not.
  EXPECT_NE(run.output.find("bastion 1."), std::string::npos) << run.output;
}

}  // namespace
