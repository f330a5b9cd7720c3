/*
 * Reads and writes the text form of a replay. Read checks the version line, hands the header to
 * ReadHeader, then takes one entry a line through ReadEntry until "end" or the end of the file;
 * the first bad line stops it with a message naming file and line. HeaderText, EntryText and
 * EndText make the lines Read accepts, so a change to one side's words, order or number format
 * needs the same change on the other. Floats go through Hex and ReadFloat, and the save through
 * ToHexBytes and FromHexBytes.
 */
#include "game/app/ReplayFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/input/KeyCode.h"

namespace {

using Event = InputService::Event;

// Bounds on what a replay may ask of the game: screen sizes in pixels and
// frame steps in seconds.
constexpr int kMaxScreenSide = 16384;
constexpr float kMaxStep = 1;
const std::string kScreenBounds = "a screen size of 1 to " + std::to_string(kMaxScreenSide) + " pixels each way";

bool ScreenInBounds(int width, int height) {
  return width >= 1 && width <= kMaxScreenSide && height >= 1 && height <= kMaxScreenSide;
}

// Steps are finite and at most a second; the header's step is above 0, while
// a frame's own step may be 0 (a clock that did not move).
bool StepInBounds(float step, bool mayBeZero) {
  return std::isfinite(step) && step <= kMaxStep && (mayBeZero ? step >= 0 : step > 0);
}

// A float widens to double exactly and %a prints its bits, so nothing is rounded: 0.5 gives
// "0x1p-1". The longest finite float takes well under 32 characters.
std::string Hex(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", double(v));
  return text;
}

// Takes a whole word and lets strtof parse it, since stream extraction does not reliably read
// hexadecimal floats. The word must be used up to its end, so "0.5x" is refused. strtof also takes
// "inf" and "nan"; ranges are left to the caller.
bool ReadFloat(std::istream& in, float& out) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return end == word.c_str() + word.size();
}

std::string ToHexBytes(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned so that one of 0x80 or above gives an index of 8 to 15 from
  // the shift, not a negative one.
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Accepts only the lowercase digits ToHexBytes writes, two to a byte: "7b" gives 7 * 16 + 11 =
// 123. On a bad digit, out keeps the bytes decoded before it, so it is of use only when the result
// is true.
bool FromHexBytes(const std::string& hex, std::string& out) {
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
  }
  return true;
}

// One entry after its frame number: an empty text, or what is wrong with it.
std::string ReadEntry(std::istringstream& in, const std::string& kind, ReplayFile::Entry& entry) {
  const std::string notAnEntry = "not an entry of a frame";
  int down = 0;
  if (kind == "step") {
    entry.kind = ReplayFile::Entry::Kind::Step;
    if (!ReadFloat(in, entry.step)) return notAnEntry;
    // The two messages differ on purpose: a step that does not parse is not an entry, while one
    // that parses but is out of range is told the range.
    return StepInBounds(entry.step, true) ? "" : "a step of 0 to 1 s";
  }
  if (kind == "screen") {
    entry.kind = ReplayFile::Entry::Kind::Screen;
    if (!(in >> entry.width >> entry.height)) return notAnEntry;
    return ScreenInBounds(entry.width, entry.height) ? "" : kScreenBounds;
  }
  entry.kind = ReplayFile::Entry::Kind::Input;
  if (kind == "move") {
    entry.event = {Event::Kind::Move, {}, 0, false};
    return ReadFloat(in, entry.event.position.x) && ReadFloat(in, entry.event.position.y) ? "" : notAnEntry;
  }
  if (kind == "button" || kind == "key") {
    entry.event = {kind == "button" ? Event::Kind::Button : Event::Kind::Key, {}, 0, false};
    // The state is read as a number and must be exactly 0 or 1, so a value such as 2 is refused
    // rather than taken as pressed.
    if (!(in >> entry.event.code >> down) || (down != 0 && down != 1)) return notAnEntry;
    entry.event.down = down == 1;
    const int limit = kind == "button" ? InputService::kButtonCount : kKeyCodeCount;
    // Button codes start at 0 but key codes at 1, so "key 0 1" is refused while "button 0 1" is
    // fine. Both limits are exclusive.
    return entry.event.code >= (kind == "button" ? 0 : 1) && entry.event.code < limit ? "" : notAnEntry;
  }
  return notAnEntry;
}

// The header's fields, in the order written; false with what was expected.
bool ReadHeader(std::istream& file, ReplayFile& replay, int& lineNumber, std::string& what) {
  std::string line, key;
  const char* keys[] = {"seed", "content", "scene", "start-level", "screen", "step", "save"};
  for (const char* expected : keys) {
    ++lineNumber;
    // Set before the line is read, so that a file ending here also reports which line was
    // expected.
    what = std::string("a \"") + expected + "\" line";
    if (!std::getline(file, line)) return false;
    std::istringstream in(line);
    if (!(in >> key) || key != expected) return false;
    std::string text;
    bool ok = true;
    if (key == "screen") what += " with " + kScreenBounds;
    if (key == "step") what += " with a step above 0 and at most 1 s";
    // Extraction fails on text that is no number or is too large for the field, which makes ok
    // false. A "save" line with nothing after the key is valid and leaves the save empty.
    if (key == "seed") ok = bool(in >> replay.seed);
    else if (key == "content") ok = bool(in >> std::hex >> replay.content);
    else if (key == "scene") ok = bool(in >> replay.scene);
    else if (key == "start-level") ok = bool(in >> replay.startLevel) && replay.startLevel >= 1;
    else if (key == "screen") ok = bool(in >> replay.width >> replay.height) && ScreenInBounds(replay.width, replay.height);
    else if (key == "step") ok = ReadFloat(in, replay.step) && StepInBounds(replay.step, false);
    else if (key == "save") ok = !(in >> text) || FromHexBytes(text, replay.save);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Read(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot open the replay " + path.string();
    return std::nullopt;
  }
  ReplayFile replay;
  std::string line, what = "\"bastion-replay " + std::to_string(kVersion) + "\"";
  int lineNumber = 1;
  auto fail = [&](const std::string& message) {
    error = path.string() + ":" + std::to_string(lineNumber) + ": " + message;
    return std::nullopt;
  };
  // The whole line must match, so a replay of another version is refused here and not misread
  // further down.
  if (!std::getline(file, line) || line != "bastion-replay " + std::to_string(kVersion))
    return fail("not a replay of this game (it should begin with " + what + ")");
  if (!ReadHeader(file, replay, lineNumber, what)) return fail("expected " + what);
  while (std::getline(file, line)) {
    ++lineNumber;
    std::istringstream in(line);
    std::string first, kind;
    // Blank lines are passed over but still counted, so the line numbers in messages stay right.
    if (!(in >> first)) continue;
    // Reading stops at "end", and only this line sets complete; whatever follows it is ignored.
    if (first == "end") {
      if (!(in >> replay.frames) || replay.frames < 0) return fail("a bad frame count");
      replay.complete = true;
      break;
    }
    Entry entry;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a range error.
    errno = 0;
    const long frame = std::strtol(first.c_str(), &end, 10);
    // The first word must be a number to its last character, so "12a step" is refused.
    if (end != first.c_str() + first.size() || !(in >> kind))
      return fail("not an entry of a frame: \"" + line + "\"");
    // The lowest frame allowed is 1 for the first entry, then the frame of the entry before.
    // Several entries may share a frame, and ReplayPlayer relies on this order.
    const int last = replay.entries.empty() ? 1 : replay.entries.back().frame;
    // ERANGE catches numbers too large for a long; the INT_MAX test catches those that fit a long
    // but not the int they are stored in.
    if (errno == ERANGE || frame < last || frame > INT_MAX)
      return fail("frame " + first + " is not from " + std::to_string(last) + " to " + std::to_string(INT_MAX) +
                  " (frames never go back): \"" + line + "\"");
    entry.frame = int(frame);
    if (const std::string wrong = ReadEntry(in, kind, entry); !wrong.empty())
      return fail(wrong + ": \"" + line + "\"");
    replay.entries.push_back(entry);
  }
  // Without an "end" line the last entry's frame is the best known length, as frames without
  // entries leave no trace. With one, the count must reach the last entry: "end 10" after an entry
  // of frame 12 is refused.
  if (!replay.complete) replay.frames = replay.entries.empty() ? 0 : replay.entries.back().frame;
  else if (!replay.entries.empty() && replay.entries.back().frame > replay.frames)
    return fail("entries after the last frame");
  return replay;
}

// The field order must match the keys in ReadHeader. The text ends with a newline, while EntryText
// and EndText leave theirs to the caller.
std::string ReplayFile::HeaderText() const {
  char content_[24];
  // Padded with zeros to 16 digits, the full width of 64 bits; the cast gives %llx the type it
  // needs whatever std::uint64_t is on the platform.
  std::snprintf(content_, sizeof content_, "%016llx", static_cast<unsigned long long>(content));
  std::ostringstream out;
  out << "bastion-replay " << kVersion << "\nseed " << seed << "\ncontent " << content_ << "\nscene " << scene
      << "\nstart-level " << startLevel << "\nscreen " << width << ' ' << height << "\nstep " << Hex(step)
      << "\nsave " << ToHexBytes(save) << '\n';
  return out.str();
}

// Gives the line ReadEntry parses, after the frame number. A step of 0.017578125 in frame 12
// becomes "12 step 0x1.2p-6". Input entries leave the first switch and are worded by their event's
// kind in the second.
std::string ReplayFile::EntryText(const Entry& entry) {
  std::string text = std::to_string(entry.frame);
  switch (entry.kind) {
    case Entry::Kind::Step: return text + " step " + Hex(entry.step);
    case Entry::Kind::Screen: return text + " screen " + std::to_string(entry.width) + ' ' + std::to_string(entry.height);
    case Entry::Kind::Input: break;
  }
  const Event& e = entry.event;
  switch (e.kind) {
    case Event::Kind::Move: return text + " move " + Hex(e.position.x) + ' ' + Hex(e.position.y);
    case Event::Kind::Button: return text + " button " + std::to_string(e.code) + (e.down ? " 1" : " 0");
    case Event::Kind::Key: return text + " key " + std::to_string(e.code) + (e.down ? " 1" : " 0");
  }
  return text;
}

// Read refuses a count below the frame of the last entry, so frames must cover every entry
// written.
std::string ReplayFile::EndText(int frames) { return "end " + std::to_string(frames); }
