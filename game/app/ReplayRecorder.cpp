/*
 * Writes a replay while the game runs. Start writes the header and makes the recorder, whose two
 * hooks and input tap turn step changes, screen changes and input events into entries with the
 * current frame number. They all go through Write, until Finish takes the hooks off and adds the
 * "end" line.
 */
#include "game/app/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/camera/Screen.h"
#include "platform/console/Console.h"
#include "platform/core/Runtime.h"

namespace {
// Screen changes are noted after the window has pumped its events and before
// the input is applied, where the frame first sees them.
constexpr int kScreenOrder = -1500;
}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(Runtime& runtime, const std::filesystem::path& file,
                                                      const ReplayFile& header, std::string& error) {
  FilePtr out(std::fopen(file.c_str(), "w"));
  // The flush brings out a disk error now, while Start can still return null. On each early return
  // FilePtr closes the file if it was opened.
  if (out == nullptr || std::fputs(header.HeaderText().c_str(), out.get()) < 0 || std::fflush(out.get()) != 0) {
    error = "cannot write the replay " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(runtime, file, std::move(out), header));
}

// The header's step and size are the starting values to compare with, so a first frame that
// already differs from them gets an entry.
ReplayRecorder::ReplayRecorder(Runtime& runtime, std::filesystem::path file, FilePtr out, const ReplayFile& header)
    : runtime_(runtime),
      frameOrigin_(runtime.frameCount()),
      file_(std::move(file)),
      out_(std::move(out)),
      step_(header.step),
      width_(header.width),
      height_(header.height) {
  clockHook_ = runtime.AddFrameHook(FrameStage::Clock, [this](float dt) {
    // Compared with the header's step, not the last frame's, because the player goes back to the
    // header's step each frame. Two frames in a row with the same odd step need two entries.
    if (dt != step_) Write({ReplayFile::Entry::Kind::Step, frame(), dt});
  });
  screenHook_ = runtime.AddFrameHook(
      FrameStage::Input,
      [this](float) {
        if (Screen::width() == width_ && Screen::height() == height_) return;
        width_ = Screen::width();
        height_ = Screen::height();
        Write({ReplayFile::Entry::Kind::Screen, frame(), 0, width_, height_});
      },
      kScreenOrder);
  // The entry's kind is left at its default, Input.
  runtime.Service<InputService>().SetTap([this](const InputService::Event& event) {
    ReplayFile::Entry entry;
    entry.frame = frame();
    entry.event = event;
    Write(entry);
  });
}

ReplayRecorder::~ReplayRecorder() { Finish(); }

// Has no + 1, unlike ReplayPlayer::StepFrame: it is asked while a frame runs, when the count
// already includes it. Between frames it gives the number of frames run.
int ReplayRecorder::frame() const { return runtime_.frameCount() - frameOrigin_; }

void ReplayRecorder::Write(const ReplayFile::Entry& entry) {
  if (out_ != nullptr) WriteLine(ReplayFile::EntryText(entry));
}

void ReplayRecorder::WriteLine(const std::string& line) {
  if (std::fprintf(out_.get(), "%s\n", line.c_str()) < 0 || std::fflush(out_.get()) != 0) Failed();
}

void ReplayRecorder::Failed() {
  if (failed_) return;
  failed_ = true;
  Console::Error("cannot write the replay " + file_.string() + ": " + std::strerror(errno) +
                 "; the replay is cut short");
}

// Does nothing the second time, as out_ is null by then, so the destructor may follow an explicit
// call. The tap and hooks go first so that no entry can land after the "end" line.
void ReplayRecorder::Finish() {
  if (out_ == nullptr) return;
  if (InputService* input = runtime_.FindService<InputService>()) input->SetTap({});
  runtime_.RemoveFrameHook(clockHook_);
  runtime_.RemoveFrameHook(screenHook_);
  WriteLine(ReplayFile::EndText(frame()));
  // release gives up ownership, so FilePtr does not close the file again, and leaves out_ null.
  // fclose is checked because it can report a write error too.
  if (std::fclose(out_.release()) != 0) Failed();
}
