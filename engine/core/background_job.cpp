#include "engine/core/background_job.h"

#include <memory>
#include <system_error>
#include <utility>

namespace engine {

BackgroundJob::BackgroundJob(std::function<void()> task) {
  // Shared, so the task is still there to run here when the thread cannot start.
  const auto shared = std::make_shared<std::function<void()>>(std::move(task));
  try {
    thread_ = std::thread([shared] { (*shared)(); });
  } catch (const std::system_error&) {
    (*shared)();
  }
}

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
  if (this != &other) {
    wait();
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void BackgroundJob::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace engine
