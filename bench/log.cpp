// The logger beside spdlog: a disabled message (one bit test) and an enabled
// message formatted and handed to a console sink that drops it, against spdlog's
// synchronous logger writing to its null sink.

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "framework/log/Log.h"
#include "platform/console/Console.h"

namespace {

using QV::Log;
using QV::LogLevel;

// Routes the console to one sink that drops every message, for the run of one benchmark.
class NullConsole {
 public:
  NullConsole() : hadStandardOutput_(Console::StandardOutput()) {
    Console::SetStandardOutput(false);
    sinkId_ = Console::AddSink([](LogChannel, std::string_view text) { benchmark::DoNotOptimize(text.data()); });
  }
  ~NullConsole() {
    Console::RemoveSink(sinkId_);
    Console::SetStandardOutput(hadStandardOutput_);
  }

 private:
  bool hadStandardOutput_;
  int sinkId_;
};

void BM_LogInfoDisabled(benchmark::State& state) {
  NullConsole console;
  Log::SetLogLevel(LogLevel::Error);
  int value = 0;
  for (auto _ : state) {
    Log::Info("frame {0} took {1:f3} ms", value++, 16.6);
  }
  Log::SetLogLevel(LogLevel::Info | LogLevel::Debug | LogLevel::Warn | LogLevel::Error);
}
BENCHMARK(BM_LogInfoDisabled);

void BM_SpdlogInfoDisabled(benchmark::State& state) {
  auto logger = std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>());
  logger->set_level(spdlog::level::err);
  int value = 0;
  for (auto _ : state) {
    logger->info("frame {} took {:.3f} ms", value++, 16.6);
  }
}
BENCHMARK(BM_SpdlogInfoDisabled);

void BM_LogInfoEnabled(benchmark::State& state) {
  NullConsole console;
  int value = 0;
  for (auto _ : state) {
    Log::Info("frame {0} took {1:f3} ms", value++, 16.6);
  }
}
BENCHMARK(BM_LogInfoEnabled);

void BM_SpdlogInfoEnabled(benchmark::State& state) {
  auto logger = std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>());
  int value = 0;
  for (auto _ : state) {
    logger->info("frame {} took {:.3f} ms", value++, 16.6);
  }
}
BENCHMARK(BM_SpdlogInfoEnabled);

void BM_LogInfoEnabledPlainText(benchmark::State& state) {
  NullConsole console;
  for (auto _ : state) {
    Log::Info("resource system ready");
  }
}
BENCHMARK(BM_LogInfoEnabledPlainText);

void BM_SpdlogInfoEnabledPlainText(benchmark::State& state) {
  auto logger = std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>());
  for (auto _ : state) {
    logger->info("resource system ready");
  }
}
BENCHMARK(BM_SpdlogInfoEnabledPlainText);

}  // namespace
