/*
 * Runs queued jobs on threads that share one mutex, with one condition for new work and another
 * for an idle pool.
 */
#include "platform/base/WorkerPool.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

WorkerPool::WorkerPool(std::string name, int size) : name_(std::move(name)), size_(std::size_t(std::max(size, 1))) {}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Post(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // With two jobs queued and one thread waiting, 1 < 2 starts another thread, unless the pool is
    // full.
    if (waiting_ < int(jobs_.size()) && threads_.size() < size_) threads_.emplace_back([this] { Run(); });
  }
  wake_.notify_one();
}

void WorkerPool::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::Run() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waiting_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --waiting_;
    // An empty queue here means stopping_, so queued jobs run before a thread leaves.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    job();
    lock.lock();
    --running_;
    // The queue can be empty while another thread is still inside its job.
    if (jobs_.empty() && running_ == 0) idle_.notify_all();
  }
}
