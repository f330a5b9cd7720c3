/*
 * Checks where the packaged folder is looked for, and that a path set by hand overrides that
 * result until it is cleared. The data path is shared state, so the test puts back the old one at
 * its end.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "tests/support/TestRuntime.h"

namespace {

TEST(PackagedFolderTest, IsTheFolderBesideTheExecutableElseUnderTheContent) {
  TempFolder install;
  const auto previous = Application::dataPath();
  Application::SetDataPath(install.path() / "assets");
  const auto executable = install.path() / "bin" / "bastion";
  EXPECT_EQ(Application::FindPackaged(executable), install.path() / "assets" / "packaged");
  // Only the existence of this folder changes the answer below.
  std::filesystem::create_directories(install.path() / "bin" / "packaged");
  EXPECT_EQ(Application::FindPackaged(executable), install.path() / "bin" / "packaged");

  EXPECT_EQ(Application::streamingAssetsPath(), install.path() / "assets" / "packaged");
  Application::SetStreamingAssetsPath(install.path() / "bin" / "packaged");
  EXPECT_EQ(Application::streamingAssetsPath(), install.path() / "bin" / "packaged");
  // An empty path removes the override, so the folder under the data path counts again.
  Application::SetStreamingAssetsPath({});
  EXPECT_EQ(Application::streamingAssetsPath(), install.path() / "assets" / "packaged");
  Application::SetDataPath(previous);
}

}  // namespace
