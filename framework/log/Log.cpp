/*
 * Holds the logger's non-template parts: the per-thread text buffer, the colour-tagged messages
 * and the drawing entry points with empty bodies. A message borrows the thread's text for as long
 * as its Buffer lives, and one built meanwhile on the same thread uses its own string.
 */
#include "framework/log/Log.h"

#include <algorithm>
#include <cmath>

namespace QV {

namespace {

thread_local std::string threadBuffer;
thread_local bool threadBufferInUse = false;

int ChannelByte(float channel) {
  // 0.5 gives 127.5, which rounds to 128; 1.2 gives 306 and is clamped to 255.
  return static_cast<int>(std::clamp(std::lround(channel * 255.0f), 0L, 255L));
}

}  // namespace

// The reference may bind to own because that member is declared, and so constructed, before text.
Log::Buffer::Buffer() : text(threadBufferInUse ? own : threadBuffer) {
  if (&text == &threadBuffer) {
    threadBufferInUse = true;
    text.clear();
  }
}

Log::Buffer::~Buffer() {
  // A nested Buffer must leave the flag set, since the outer message is still using the shared
  // text.
  if (&text == &threadBuffer) threadBufferInUse = false;
}

std::string Log::HexColor(Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex = "#";
  for (float channel : {color.r, color.g, color.b}) {
    const int value = ChannelByte(channel);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0xF];
  }
  return hex;
}

void Log::DebugColor(std::string_view str, LogColor logColor) {
  if (!GetEnable(LogLevel::Debug)) return;
  Buffer buffer;
  buffer.text.append(" <color=").append(ToString(logColor)).append(">").append(str).append("</color>");
  Console::Info(buffer.text);
}

void Log::DebugColor(std::string_view str, Color logColor) {
  if (!GetEnable(LogLevel::Debug)) return;
  Buffer buffer;
  buffer.text.append(" <color=").append(HexColor(logColor)).append(">").append(str).append("</color>");
  Console::Info(buffer.text);
}

void Log::DrawPoint(Vector3, Color, float, float) {}
void Log::DrawPoint(Vector3) {}
void Log::DrawRay(Vector3, Vector3, Color, float, float) {}
void Log::DrawLine(Vector3, Vector3, Color, float, float) {}
void Log::DrawCircle(Vector3, float, Color, float, float) {}
void Log::DrawFan(Vector3, Vector3, float, float, Color, float, float) {}

}  // namespace QV
