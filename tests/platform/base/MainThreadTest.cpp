/*
 * Checks that guarded runtime calls assert when made off the main thread and pass on it. The
 * fixture's assert handler notes the message and throws, which ends the guarded call before it
 * does its work. Builds without the check compile a single test instead.
 */
#include "platform/base/MainThread.h"

#include <string>
#include <thread>

#include "platform/base/Assert.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

class MainThreadTest : public RuntimeTest {
 protected:
  MainThreadTest() {
    SetAssertHandler([this](std::string_view message, const char*, int) {
      failures.emplace_back(message);
      throw std::runtime_error(std::string(message));
    });
  }
  // The handler captures this, so it has to be replaced before the fixture goes away.
  ~MainThreadTest() override { SetAssertHandler({}); }

  // Runs fn on another thread; the assert handler's throw ends it there.
  template <class Fn>
  void OnOtherThread(Fn fn) {
    // An exception leaving a thread's function would end the process, so it is caught there.
    // Joining at once also means failures needs no lock.
    std::thread([&] {
      try {
        fn();
      } catch (const std::runtime_error&) {
      }
    }).join();
  }

  std::vector<std::string> failures;
};

#if defined(NDEBUG) && !defined(BASTION_THREAD_CHECKS)
TEST_F(MainThreadTest, OptimisedBuildsSkipTheCheck) { EXPECT_TRUE(MainThread::IsCurrent()); }
#else
TEST_F(MainThreadTest, GuardedEntryPointsFailOnAnotherThreadNamingTheCall) {
  GameObject& object = GameObject::Create("kept");
  OnOtherThread([&] { runtime->Step(); });
  OnOtherThread([&] { GameObject::Create("stray"); });
  OnOtherThread([&] { Object::Destroy(object); });
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0], "Runtime::Step is main thread only");
  EXPECT_EQ(failures[1], "creating a GameObject is main thread only");
  EXPECT_EQ(failures[2], "Object::Destroy is main thread only");
}

TEST_F(MainThreadTest, TheMainThreadPassesTheCheck) {
  GameObject::Create("fine");
  runtime->Step();
  EXPECT_TRUE(MainThread::IsCurrent());
  EXPECT_TRUE(failures.empty());
}
#endif

}  // namespace
