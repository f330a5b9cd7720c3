#include "game/app/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/camera/Screen.h"
#include "platform/core/Runtime.h"

namespace {
// Screen changes are noted after the window has pumped its events and before
// the input is applied, where the frame first sees them.
constexpr int kScreenOrder = -1500;
}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(Runtime& runtime, const std::filesystem::path& file,
                                                      const ReplayFile& header, std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) {
    error = "cannot write the replay " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  const std::string text = header.HeaderText();
  std::fputs(text.c_str(), out);
  std::fflush(out);
  return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(runtime, out, header));
}

ReplayRecorder::ReplayRecorder(Runtime& runtime, std::FILE* out, const ReplayFile& header)
    : runtime_(runtime), frameOrigin_(runtime.frameCount()), out_(out), step_(header.step), width_(header.width), height_(header.height) {
  clockHook_ = runtime.AddFrameHook(FrameStage::Clock, [this](float dt) {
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
  runtime.Service<InputService>().SetTap([this](const InputService::Event& event) {
    ReplayFile::Entry entry;
    entry.frame = frame();
    entry.event = event;
    Write(entry);
  });
}

ReplayRecorder::~ReplayRecorder() { Finish(); }

int ReplayRecorder::frame() const { return runtime_.frameCount() - frameOrigin_; }

void ReplayRecorder::Write(const ReplayFile::Entry& entry) {
  if (out_ == nullptr) return;
  std::fprintf(out_, "%s\n", ReplayFile::EntryText(entry).c_str());
  std::fflush(out_);
}

void ReplayRecorder::Finish() {
  if (out_ == nullptr) return;
  if (InputService* input = runtime_.FindService<InputService>()) input->SetTap({});
  runtime_.RemoveFrameHook(clockHook_);
  runtime_.RemoveFrameHook(screenHook_);
  std::fprintf(out_, "%s\n", ReplayFile::EndText(frame()).c_str());
  std::fclose(out_);
  out_ = nullptr;
}
