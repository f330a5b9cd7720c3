#pragma once
// ReplaySession: what --record, --replay, --start-level and --digest-every
// add around a run of the game. main calls it at four points:
//   Prepare      before the runtime: reads a replay and refuses one made with
//                other content; fixes the seed (a recording without --seed
//                draws one and writes it down); a replay gets a fresh data
//                folder unless --data-dir names one
//   BeforeScene  the runtime exists: the screen size and the saved record a
//                replay starts from
//   Begin        the scene and the window are up: starts the recorder, the
//                digest lines, the later start level and, where no autoplay
//                prints them, the per-level lines
//   Play         runs a replay's frames and quits
// Digest and level lines go to standard output.

#include <memory>
#include <optional>
#include <string>

#include "app/bastion/CommandLine.h"
#include "game/app/ReplayFile.h"

class LevelStart;
class LevelWatch;
class ReplayPlayer;
class ReplayRecorder;
class Runtime;
class StateDigestPrinter;

class ReplaySession {
 public:
  ReplaySession();
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // False when the run cannot go on (the reason is on the console).
  bool Prepare(CommandLine& line);
  void BeforeScene();
  bool Begin(Runtime& runtime, const CommandLine& line);
  // Exit code of a replayed run.
  int Play(Runtime& runtime);
  // Closes the recording and lets go of the runtime; before the runtime goes.
  void End();

  [[nodiscard]] bool replaying() const { return replay_.has_value(); }

 private:
  void PrintLevelLines();

 public:
  // Ends the session when it leaves scope: declare it after the runtime.
  struct EndGuard {
    ReplaySession& session;
    ~EndGuard() { session.End(); }
  };

 private:
  std::optional<ReplayFile> replay_;
  std::filesystem::path tempData_;
  ReplayFile header_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<StateDigestPrinter> digests_;
  std::unique_ptr<LevelStart> levelStart_;
  std::unique_ptr<LevelWatch> watch_;
  int watchHook_ = 0;
  Runtime* runtime_ = nullptr;
};
