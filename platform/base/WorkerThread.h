#pragma once
// WorkerThread: one background thread that runs posted jobs in the order they
// were posted. The thread starts with the first job and lives on, so a burst
// of small jobs pays for one thread start, not one each. Destruction runs the
// jobs still queued, then joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class WorkerThread {
 public:
  // `name` is the thread's name as the system shows it (at most 15 characters).
  explicit WorkerThread(std::string name);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Any thread. The job must not throw.
  void Post(std::function<void()> job);
  // Blocks until every job posted so far has run.
  void WaitUntilIdle();

 private:
  void Run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is being run
  bool stopping_ = false;
  std::thread thread_;
};
