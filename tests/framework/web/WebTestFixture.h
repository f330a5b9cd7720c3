#pragma once
// Fixture for the web utility's tests: a headless runtime, a loopback server
// started per test, and a recorder of every callback the utility makes.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/web/WebRequestUtility.h"
#include "platform/core/Time.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/TestRuntime.h"

// One call of an action, as the action saw it.
struct CallbackSeen {
  std::string tag;
  WebRequest::Result result = WebRequest::Result::InProgress;
  std::string error;
  std::string text;
  long status = 0;
  std::thread::id thread;
  int frame = 0;
  int textureWidth = 0;
  int textureHeight = 0;
};

class WebFixture : public RuntimeTest {
 protected:
  static constexpr std::chrono::milliseconds kLimit{10000};  // bound of every wait

  QV::WebRequestUtility& web() { return QV::WebRequestUtility::Instance(); }

  // An action that records each call under tag.
  QV::WebRequestUtility::Action Record(std::string tag) {
    return [this, tag](QV::WebResponse& response) {
      CallbackSeen seen{tag, response.result(), response.error(), response.text(),
                        response.responseCode(), std::this_thread::get_id(), Time::frameCount};
      if (response.texture) {
        seen.textureWidth = response.texture->width();
        seen.textureHeight = response.texture->height();
      }
      seen_.push_back(std::move(seen));
    };
  }

  // Runs frames, with a moment of real time between them for the network,
  // until done() holds or kLimit has passed; returns done().
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool RunUntilCalls(std::size_t count) {
    return RunUntil([&] { return seen_.size() >= count; });
  }
  // Moves the transfers on without running a frame (so no action runs) until
  // done() holds or kLimit has passed; returns done().
  static bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      WebRequest::PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static bool PollUntilRequests(const LoopbackWebServer& server, std::size_t count) {
    return PollUntil([&] { return server.Requests().size() >= count; });
  }
  // Polls a little longer: enough for a reply the server has written to be read.
  static void PollAWhile() {
    for (int i = 0; i < 50; ++i) {
      WebRequest::PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Runs frames for a stretch of real time (to see that nothing more comes).
  void RunForReal(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  [[nodiscard]] std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    for (const CallbackSeen& seen : seen_) tags.push_back(seen.tag);
    return tags;
  }

  std::vector<CallbackSeen> seen_;
};
