#pragma once
// WorkerPool: a few background threads that take posted jobs in the order
// they were posted. Threads start as jobs arrive, up to the pool's size, and
// live on, so a burst of small jobs pays for a few thread starts, not one
// each. Destruction runs the jobs still queued, then joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // `name` is the threads' name as the system shows it (at most 15
  // characters); `size` the most threads, at least 1.
  WorkerPool(std::string name, int size);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Any thread. The job must not throw.
  void Post(std::function<void()> job);
  // Blocks until every job posted so far has run.
  void WaitUntilIdle();

 private:
  void Run();

  std::string name_;
  std::size_t size_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  int running_ = 0;  // jobs being run
  int waiting_ = 0;  // threads waiting for a job
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
