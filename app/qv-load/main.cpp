// qv-load: N clients x M requests against a game server; reports requests
// per second, latency percentiles and errors. See LoadOptions::Usage.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/qv-load/AsioLoad.h"
#include "app/qv-load/FrameworkLoad.h"
#include "app/qv-load/LoadOptions.h"
#include "framework/net/MessageTypes.h"

namespace {

// Many clients need many descriptors: take what the hard limit allows.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // A process may raise its soft limit up to the hard one without privileges. If a call fails, the
  // run simply goes on with the old limit.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Takes the nearest rank from values sorted in ascending order. With 100 latencies and p 0.99,
// 0.99 * 99 + 0.5 is 98.51, so index 98 is returned; an empty list gives 0.
std::int64_t Percentile(std::vector<std::int64_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

int Report(const LoadOptions& options, const std::vector<std::unique_ptr<Load::ClientLog>>& logs, double seconds) {
  // Widened before multiplying, because the largest options allowed, 100000 clients with 100000000
  // requests each, overflow 32 bits.
  const std::int64_t requests = static_cast<std::int64_t>(options.clients) * options.requests;
  std::int64_t good = 0;
  std::vector<std::int64_t> latencies;
  latencies.reserve(static_cast<std::size_t>(requests));
  std::string firstError;
  for (const auto& log : logs) {
    good += log->good();
    latencies.insert(latencies.end(), log->latencies().begin(), log->latencies().end());
    // This is the first error in client order, not in time.
    if (firstError.empty() && !log->firstError().empty()) firstError = log->firstError();
  }
  std::sort(latencies.begin(), latencies.end());
  // Whatever lacks a good reply is an error, including requests cut off by the time-out that a log
  // never recorded. With 1000 requests and 990 good replies this gives 10, however many errors the
  // logs counted.
  const std::int64_t errors = requests - good;
  std::printf("clients %d\nrequests %lld\nreplies %lld\nerrors %lld\nseconds %.3f\n", options.clients,
              static_cast<long long>(requests), static_cast<long long>(good), static_cast<long long>(errors), seconds);
  // The rate counts good replies only, so failed requests cannot raise it.
  std::printf("requests_per_second %.0f\n", seconds > 0 ? static_cast<double>(good) / seconds : 0.0);
  std::printf("latency_p50_us %lld\nlatency_p99_us %lld\nlatency_p999_us %lld\n",
              static_cast<long long>(Percentile(latencies, 0.50)), static_cast<long long>(Percentile(latencies, 0.99)),
              static_cast<long long>(Percentile(latencies, 0.999)));
  if (!firstError.empty()) std::fprintf(stderr, "qv-load: first error: %s\n", firstError.c_str());
  return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(LoadOptions::Usage(), stdout);
    return 0;
  }
  std::string error;
  const auto options = LoadOptions::Parse(argc, argv, error);
  // Parse checks options one at a time, so this pair is caught here. The framework client listens
  // for the two reply types and would have no listener for an echoed request.
  if (options && options->client == LoadOptions::Client::Framework && options->expect == LoadOptions::Expect::Echo) {
    error = "the framework's client takes server replies only (--expect server)";
  }
  if (!options || !error.empty()) {
    std::fprintf(stderr, "qv-load: %s\n%s", error.c_str(), LoadOptions::Usage());
    return 2;
  }
  // Writing to a connection the server has closed raises SIGPIPE, which ends the process by
  // default. Ignored, the write returns an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  // Must come before the clients start, since each connection takes a descriptor.
  RaiseDescriptorLimit();
  Networks::MessageTypes::Prepare();
  try {
    // The measured time includes resolving, connecting and shutting the clients down, not just the
    // exchange of messages.
    const auto start = Load::Clock::now();
    const auto logs = options->client == LoadOptions::Client::Asio ? Load::RunAsio(*options)
                                                                   : Load::RunFramework(*options);
    const double seconds = std::chrono::duration<double>(Load::Clock::now() - start).count();
    return Report(*options, logs, seconds);
  } catch (const std::exception& e) {
    // One way to get here is a host name that RunAsio cannot resolve.
    std::fprintf(stderr, "qv-load: %s\n", e.what());
    return 1;
  }
}
