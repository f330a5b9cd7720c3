/*
 * Wraps a run of the game so that it can be recorded or replayed. A recording fills header_ in
 * stages: Prepare sets seed, content, scene and start level, BeforeScene the saved record, Begin
 * the screen size and step, and only then does the recorder get it. A replay goes the other way,
 * from replay_ into the command line, the screen and the settings. Helpers made in Begin hang on
 * the runtime until End drops them.
 */
#include "app/bastion/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/app/ContentDigest.h"
#include "game/app/LevelStart.h"
#include "game/app/LevelWatch.h"
#include "game/app/ReplayPlayer.h"
#include "game/app/ReplayRecorder.h"
#include "game/app/StateDigest.h"
#include "platform/camera/Screen.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Prefs.h"

namespace {

constexpr int kDefaultDigestEvery = 60;
// The settings key of the saved record a run starts from.
constexpr const char* kSaveKey = "data";
// After LevelWatch has seen the frame, before the digest line.
constexpr int kLevelLineOrder = 550;

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed per line so that a reader on a pipe sees it at once.
  std::fflush(stdout);
}

std::string HexDigest(std::uint64_t digest) {
  // Sixteen digits and the terminator take 17 bytes. Leading zeros are kept, so 255 ends in 0ff
  // and digests have equal length.
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

}  // namespace

ReplaySession::ReplaySession() = default;

ReplaySession::~ReplaySession() {
  // End comes first so the helpers are gone before the folder is removed. The error_code overload
  // keeps a failed removal from throwing out of the destructor.
  End();
  std::error_code ignored;
  if (!tempData_.empty()) std::filesystem::remove_all(tempData_, ignored);
}

bool ReplaySession::Prepare(CommandLine& line) {
  // A plain run leaves here with its command line untouched and no content digest computed.
  if (line.record.empty() && line.replay.empty()) return true;
  std::string error;
  std::uint64_t content = 0;
  if (!ContentDigest(Application::dataPath(), content, error)) {
    Console::Error("bastion: " + error);
    return false;
  }
  if (!line.record.empty()) {
    header_.seed = line.seed ? *line.seed : std::random_device{}();
    header_.content = content;
    header_.scene = line.scene;
    header_.startLevel = line.startLevel;
    // Written back so the run really uses the seed that the header records, also when it was drawn
    // just now.
    line.seed = header_.seed;
    return true;
  }
  replay_ = ReplayFile::Read(line.replay, error);
  if (!replay_) {
    Console::Error("bastion: " + error);
    return false;
  }
  if (replay_->content != content) {
    Console::Error("bastion: the replay " + line.replay.string() + " was recorded with other content (digest " +
                   HexDigest(replay_->content) + ", this content is " + HexDigest(content) + "); it is not played");
    return false;
  }
  if (!replay_->complete) Console::Warning("bastion: the replay was cut short; it plays up to its last entry");
  // These replace whatever --seed, --scene and --start-level said.
  line.seed = replay_->seed;
  line.scene = replay_->scene;
  line.startLevel = replay_->startLevel;
  if (line.dataDir.empty()) {
    // Replays never touch the player's own save.
    std::string pattern = (std::filesystem::temp_directory_path() / "bastion-replay-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern must be a writable string and afterwards
    // holds the folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
      Console::Error("bastion: cannot make a data folder for the replay in " +
                     std::filesystem::temp_directory_path().string());
      return false;
    }
    // tempData_ marks the folder as ours to delete; one named with --data-dir never gets in here
    // and is kept.
    tempData_ = line.dataDir = pattern;
  }
  return true;
}

void ReplaySession::BeforeScene() {
  if (replay_) {
    Screen::SetResolution(replay_->width, replay_->height);
    // An empty record is restored by deleting the key, so no leftover value stays behind.
    if (replay_->save.empty()) Prefs::DeleteKey(kSaveKey);
    else Prefs::SetString(kSaveKey, replay_->save);
  } else {
    header_.save = Prefs::GetString(kSaveKey);
  }
}

bool ReplaySession::Begin(Runtime& runtime, const CommandLine& line) {
  runtime_ = &runtime;
  if (line.startLevel > 1) levelStart_ = std::make_unique<LevelStart>(runtime, line.startLevel);
  const bool recording = !line.record.empty();
  // An explicit --digest-every wins; without it a recording or replay prints every 60 frames, and
  // a plain run gets 0 and no printer.
  const int every = line.digestEvery > 0 ? line.digestEvery : recording || replay_ ? kDefaultDigestEvery : 0;
  if (every > 0) digests_ = std::make_unique<StateDigestPrinter>(runtime, every, PrintLine);
  if (!line.autoplay && (recording || replay_)) {
    watch_ = std::make_unique<LevelWatch>(runtime);
    // The hook captures this and reads watch_, so watch_ is made first and End removes the hook
    // before freeing it.
    watchHook_ = runtime.AddFrameHook(FrameStage::EndOfFrame, [this](float) { PrintLevelLines(); }, kLevelLineOrder);
  }
  if (replay_) {
    player_ = std::make_unique<ReplayPlayer>(runtime, *replay_);
  } else if (recording) {
    header_.width = Screen::width();
    header_.height = Screen::height();
    header_.step = runtime.options().fixedStep;
    std::string error;
    recorder_ = ReplayRecorder::Start(runtime, line.record, header_, error);
    if (!recorder_) {
      Console::Error("bastion: " + error);
      return false;
    }
  }
  return true;
}

void ReplaySession::PrintLevelLines() {
  if (const std::optional<LevelResult> result = watch_->TakeResult()) PrintLine(LevelWatch::Format(*result));
}

int ReplaySession::Play(Runtime& runtime) {
  // Needs a successful Begin on a replay, which creates player_. A quit request is looked at
  // before each step, and StepFrame returning false ends the run too.
  while (!runtime.quitRequested() && player_->StepFrame()) {
  }
  runtime.Quit();
  return 0;
}

void ReplaySession::End() {
  recorder_.reset();
  // A hook id of 0 means none was added. Since the pointers and the id are cleared here, a second
  // End, as from the guard and then the destructor, does nothing.
  if (runtime_ != nullptr && watchHook_ != 0) runtime_->RemoveFrameHook(watchHook_);
  watchHook_ = 0;
  watch_.reset();
  digests_.reset();
  levelStart_.reset();
  player_.reset();
  runtime_ = nullptr;
}
