#pragma once

#include <functional>
#include <thread>

namespace engine {

/// A task run on a thread of its own, joined by wait() or when the job goes. Where no thread
/// can be had (a build without threads, such as a browser's), the task runs at once on the
/// calling thread instead, so the work is done either way. The task must not throw.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  explicit BackgroundJob(std::function<void()> task);
  BackgroundJob(BackgroundJob&& other) noexcept = default;
  /// Waits for the task this job had, then takes the other's.
  BackgroundJob& operator=(BackgroundJob&& other) noexcept;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  ~BackgroundJob() { wait(); }

  /// Returns once the task has run.
  void wait();

 private:
  std::thread thread_;
};

}  // namespace engine
