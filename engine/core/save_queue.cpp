#include "engine/core/save_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {
namespace {

SaveQueue::Finish run(const SaveQueue::Work& work) {
  try {
    return work();
  } catch (...) {
    return nullptr;  // the work says its own failures through its finish; nothing else is ours
  }
}

}  // namespace

SaveQueue::SaveQueue() {
  try {
    worker_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {
    // No thread here: save() does the work itself.
  }
}

SaveQueue::~SaveQueue() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();  // after the saves still queued
}

void SaveQueue::save(const std::string& file, Work work) {
  if (!worker_.joinable()) {
    if (const Finish finish = run(work)) finish();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // Not started yet: the newer save of the file says all it would.
    std::erase_if(jobs_, [&](const Job& j) { return j.file == file; });
    jobs_.push_back({file, std::move(work)});
  }
  changed_.notify_all();
}

void SaveQueue::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A stop waits for the queue to empty: every save asked for is written.
    changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    Finish finish = run(job.work);
    lock.lock();
    if (finish) done_.push_back(std::move(finish));
    running_ = false;
    changed_.notify_all();
  }
}

void SaveQueue::drain() {
  if (worker_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
  }
  collect();
}

void SaveQueue::collect() {
  std::vector<Finish> finished;
  {
    const std::lock_guard lock(mutex_);
    finished.swap(done_);
  }
  for (const Finish& f : finished) f();
}

bool SaveQueue::busy() {
  const std::lock_guard lock(mutex_);
  return !jobs_.empty() || running_;
}

}  // namespace engine
