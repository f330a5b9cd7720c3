// The recorder and the player on a bare runtime: a window's uneven steps, a
// resize and pointer input come back on the frames they had, bit for bit.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/ReplayFile.h"
#include "game/app/ReplayPlayer.h"
#include "game/app/ReplayRecorder.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "tests/support/TestRuntime.h"

namespace {

// What a frame looks like from outside. Comparison is exact, floats included, so a value rounded
// on its way through the file would show. The time is a running sum, so one wrong step also upsets
// the frames after it.
struct Seen {
  double unscaledTime;
  int width;
  float x, y;
  bool down;
  bool operator==(const Seen&) const = default;
};

Seen Look(const Runtime& runtime) {
  const Vector3 pointer = Input::mousePosition();
  return {runtime.unscaledTime(), Screen::width(), pointer.x, pointer.y, Input::GetMouseButton(0)};
}

class ReplayRecorderTest : public RuntimeTest {};

TEST_F(ReplayRecorderTest, StepsScreenSizeAndInputReplayOnTheirFrames) {
  const std::filesystem::path file = data.path() / "run.replay";
  const std::vector<float> steps = {1.0f / 60, 0.0213f, 0.0371f, 1.0f / 60, 0.0049f};
  std::vector<Seen> recorded;
  {
    // The recorder lives only in this block. It is gone before Read opens the file, and the file
    // is expected to be complete by then.
    ReplayFile header;
    header.width = Screen::width();
    header.height = Screen::height();
    std::string error;
    auto recorder = ReplayRecorder::Start(*runtime, file, header, error);
    ASSERT_TRUE(recorder) << error;
    for (std::size_t frame = 0; frame < steps.size(); ++frame) {
      // Input is injected before the step of its frame. Values such as 7/3 have no short decimal
      // form, so they test that the file keeps each bit.
      if (frame == 1) Input::InjectPointer({100.25f, 7.0f / 3}, true);
      if (frame == 2) Screen::SetResolution(720, 1280);
      if (frame == 3) Input::InjectPointer({-3.5f, 1e-3f}, false);
      runtime->Step(steps[frame]);
      recorded.push_back(Look(*runtime));
    }
  }
  std::string error;
  std::optional<ReplayFile> replay = ReplayFile::Read(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_TRUE(replay->complete);
  EXPECT_EQ(replay->frames, int(steps.size()));

  // The old runtime is destroyed before the new one is built. A plain assignment would build the
  // new one first and have both alive at once.
  runtime.reset();
  runtime = std::make_unique<Runtime>();
  // The recording ended at 720 by 1280, so the size from the header has to be put back before the
  // first frame plays.
  Screen::SetResolution(replay->width, replay->height);
  ReplayPlayer player(*runtime, *replay);
  Input::InjectPointer({1, 1}, true);  // live input is dropped while a replay plays
  std::vector<Seen> replayed;
  while (player.StepFrame()) replayed.push_back(Look(*runtime));
  EXPECT_EQ(replayed, recorded);
}

TEST_F(ReplayRecorderTest, AFileCutShortPlaysUpToItsLastEntry) {
  const std::filesystem::path file = data.path() / "cut.replay";
  ReplayFile header;
  header.width = 1080;
  header.height = 1920;
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // Two entries follow the header and nothing closes the file, so it reads as incomplete. Its
    // length is then taken from the last entry, frame 4.
    std::fputs((header.HeaderText() + "3 button 0 1\n4 move 0x1p+0 0x1p+1\n").c_str(), out);
    std::fclose(out);
  }
  std::string error;
  const std::optional<ReplayFile> replay = ReplayFile::Read(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_FALSE(replay->complete);
  EXPECT_EQ(replay->frames, 4);
  ASSERT_EQ(replay->entries.size(), 2u);
  // The hexadecimal 0x1p+1 is 1 times 2 to the power 1, so 2.
  EXPECT_EQ(replay->entries[1].event.position.y, 2.0f);
}

TEST_F(ReplayRecorderTest, AReplayThatCannotBeWrittenIsAnError) {
  std::string error;
  // On Linux this device can be opened, but writes to it fail for lack of space. Start therefore
  // has to notice a failed write, not just a failed open, before any frame is recorded.
  EXPECT_EQ(ReplayRecorder::Start(*runtime, "/dev/full", ReplayFile{}, error), nullptr);
  EXPECT_EQ(error, "cannot write the replay /dev/full: No space left on device");
}

}  // namespace
