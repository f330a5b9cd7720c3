// Kills a process doing the first-run copy, many times, and checks the data
// folder after each kill. Run by scripts/soak:
//   copy_soak PACKAGED_FOLDER DATA_FOLDER KILLS
// The child starts a headless runtime on the two folders and runs
// ResourceManager::Init, reporting on a pipe when it starts and after each
// copied file. The parent kills it with SIGKILL after a random number of
// copied files and a random pause, then checks that every file under a final
// name in DATA/Android is whole: a file the local list names has the listed
// size and md5, an unlisted one the packaged size and md5 (only a ".part"
// name may hold a partial copy). Then, mostly, an uninterrupted start must
// complete the copy and leave the local list equal to the packaged one with
// every file correct and no ".part" file; sometimes a second kill comes first.
// The folder is emptied after each completed start, so each round begins as a
// first run.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "framework/resources/ListText.h"
#include "framework/resources/ResourceAb.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/util/Md5.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/util/FileContents.h"

namespace {

namespace fs = std::filesystem;

enum Report : char { kStarted = 's', kCopied = 'c', kDone = 'd' };

void Send(int fd, Report report) {
  if (::write(fd, &report, 1) != 1) std::_Exit(1);
}

[[noreturn]] void StartOnce(const fs::path& packaged, const fs::path& data, int report) {
  Console::SetStandardOutput(false);
  Application::SetPersistentDataPath(data);
  Application::SetStreamingAssetsPath(packaged);
  QV::ResourcePathConfig::Reset();
  RuntimeOptions options;
  options.assetsFolder = data.parent_path() / "content";
  options.dataFolder = data;
  Runtime runtime(options);
  Send(report, kStarted);
  bool ready = false;
  QV::ResourceManager::Instance().Init([&ready] { ready = true; },
                                       [report](float, const std::string&) { Send(report, kCopied); });
  while (!ready) {
    runtime.Step();
    if (!ready) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Send(report, kDone);
  std::_Exit(0);
}

// The next report, or nothing when the pipe stays quiet for `wait` or closes.
std::optional<Report> Await(int fd, std::chrono::milliseconds wait) {
  pollfd waiting{fd, POLLIN, 0};
  if (::poll(&waiting, 1, int(wait.count())) != 1) return std::nullopt;
  char report = 0;
  if (::read(fd, &report, 1) != 1) return std::nullopt;
  return Report(report);
}

using Entries = std::map<std::string, QV::ResourceAb>;

// The entries of a file list, and how many non-empty lines did not parse.
Entries ReadList(const fs::path& file, int& unparsable) {
  Entries entries;
  const std::optional<std::string> text = ReadFileText(file);
  if (!text) return entries;
  for (std::string_view line : ListText::SplitLines(*text)) {
    if (ListText::SplitFields(line).empty()) continue;
    if (std::optional<QV::ResourceAb> entry = QV::ResourceAb::Parse(line))
      entries.insert_or_assign(entry->shortPath, *entry);
    else
      ++unparsable;
  }
  return entries;
}

bool Matches(const fs::path& file, const QV::ResourceAb& entry) {
  const std::optional<std::string> bytes = ReadFileText(file);
  return bytes && std::int64_t(bytes->size()) == entry.size && Md5::GetMd5(*bytes) == entry.md5;
}

struct Findings {
  int halfWritten = 0;  // a file under a final name that is not whole
  int unparsable = 0;   // local list lines that do not parse
  int parts = 0;        // ".part" files
  int strays = 0;       // files neither list knows
  bool listComplete = false;
};

Findings CheckFolder(const fs::path& data, const Entries& packaged) {
  Findings found;
  const Entries local = ReadList(data / "filelist.txt", found.unparsable);
  const fs::path platform = data / "Android";
  for (const auto& [shortPath, entry] : local)
    if (!Matches(platform / shortPath, entry)) ++found.halfWritten;
  std::error_code error;
  for (fs::recursive_directory_iterator it(platform, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string shortPath = it->path().lexically_relative(platform).generic_string();
    if (it->path().extension() == ".part") {
      ++found.parts;
    } else if (!local.contains(shortPath)) {
      const auto known = packaged.find(shortPath);
      if (known == packaged.end())
        ++found.strays;
      else if (!Matches(it->path(), known->second))
        ++found.halfWritten;
    }
  }
  found.listComplete = local.size() == packaged.size();
  for (const auto& [shortPath, entry] : packaged) {
    const auto copied = local.find(shortPath);
    if (copied == local.end() || copied->second.ToString() != entry.ToString()) found.listComplete = false;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: copy_soak PACKAGED_FOLDER DATA_FOLDER KILLS\n");
    return 2;
  }
  const fs::path packagedFolder = argv[1];
  const fs::path data = argv[2];
  const int kills = std::atoi(argv[3]);
  Console::SetStandardOutput(false);
  int unparsablePackaged = 0;
  const Entries packaged = ReadList(packagedFolder / "Android" / "filelist.txt", unparsablePackaged);
  if (packaged.empty() || unparsablePackaged > 0) {
    std::fprintf(stderr, "copy_soak: no readable packaged file list in %s\n", argv[1]);
    return 1;
  }
  fs::create_directories(data.parent_path() / "content");
  fs::create_directories(data);
  std::mt19937 random(12345);
  int killed = 0, duringCopy = 0, afterCopy = 0, checked = 0, halfWritten = 0, unparsable = 0, strays = 0;
  int partsSeen = 0, starts = 0, incomplete = 0;
  // Runs one start; with `killAfter` files copied (plus a pause) it is killed.
  // Returns whether the child reported the copy done.
  auto runStart = [&](std::optional<int> killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const pid_t child = ::fork();
    if (child < 0) std::exit(1);
    if (child == 0) {
      ::close(fds[0]);
      StartOnce(packagedFolder, data, fds[1]);
    }
    ::close(fds[1]);
    bool done = false;
    int copied = 0;
    const auto limit = std::chrono::milliseconds(20000);
    for (std::optional<Report> report; !done && (report = Await(fds[0], limit));) {
      if (*report == kDone) done = true;
      if (*report == kCopied) ++copied;
      if (killAfter && (*report == kStarted || *report == kCopied) && copied >= *killAfter) break;
    }
    if (killAfter) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
      ::kill(child, SIGKILL);
      while (std::optional<Report> report = Await(fds[0], std::chrono::milliseconds(0)))
        if (*report == kDone) done = true;
    }
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    return done;
  };
  while (killed < kills) {
    const bool done = runStart(int(random() % packaged.size()));
    ++killed;
    (done ? afterCopy : duringCopy) += 1;
    const Findings afterKill = CheckFolder(data, packaged);
    ++checked;
    halfWritten += afterKill.halfWritten;
    unparsable += afterKill.unparsable;
    strays += afterKill.strays;
    partsSeen += afterKill.parts;
    // One round in four is killed again before it may finish.
    if (killed < kills && random() % 4 == 0) continue;
    ++starts;
    const bool completed = runStart(std::nullopt);
    const Findings afterStart = CheckFolder(data, packaged);
    if (!completed || !afterStart.listComplete || afterStart.halfWritten > 0 || afterStart.parts > 0 ||
        afterStart.unparsable > 0 || afterStart.strays > 0)
      ++incomplete;
    fs::remove_all(data);
    fs::create_directories(data);
  }
  std::printf(
      "copy kills: %d, folders checked: %d, half-written files under a final name: %d, unparsable list lines: %d, "
      "unknown files: %d\n",
      killed, checked, halfWritten, unparsable, strays);
  std::printf("kills during the copy: %d, after it had finished: %d, .part files seen after kills: %d\n", duringCopy,
              afterCopy, partsSeen);
  std::printf("uninterrupted starts after kills: %d, incomplete or incorrect folders after them: %d\n", starts,
              incomplete);
  return halfWritten + unparsable + strays + incomplete == 0 && killed == kills ? 0 : 1;
}
