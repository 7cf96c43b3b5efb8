#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/module.h"

namespace engine {

/// Saves files on a thread of its own, one at a time and in the order they were asked for, so
/// that a save (a lock another copy of the game holds, a flush to disk) never holds up a frame.
/// A save is work for the queue's thread that returns what to do next on the main thread (set
/// what the save found, log it, tell the player); each frame hands those back, and drain()
/// waits for every save first. A save of a file that is still waiting is dropped for a newer
/// one of the same file, which goes to the back: the files end the same, written less often.
/// Where no thread can be had (a build without threads, such as a browser's), a save runs at
/// once on the calling thread instead. The queue's end waits for the saves still queued, so
/// quitting never loses one; what they found is then dropped.
class SaveQueue final : public Module {
 public:
  /// Runs on the main thread once its save is done.
  using Finish = std::function<void()>;
  /// Runs on the queue's thread: it must not touch the engine, only the files and what it
  /// holds. An exception that escapes it is dropped with its finish.
  using Work = std::function<Finish()>;

  SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;
  ~SaveQueue() override;

  /// Queues `work`, a save of `file`, and returns at once.
  void save(const std::string& file, Work work);
  /// Waits until every queued save is done, then runs their finishes here, in order.
  void drain();
  /// Runs the finishes of the saves done so far, in order.
  void collect();
  /// The frame's moment to hand the finished saves back.
  void lateUpdate(float /*scaledDelta*/) override { collect(); }

  /// Whether a save is queued or running.
  [[nodiscard]] bool busy();

 private:
  struct Job {
    std::string file;
    Work work;
  };
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Finish> done_;
  bool running_ = false;   // the thread has taken a job and not yet handed back its finish
  bool stopping_ = false;  // the queue is ending: the thread leaves once the queue is empty
  // A plain thread, stopped and joined by hand: the browser's C++ library has no std::jthread.
  std::thread worker_;  // last: it goes first, while what it uses is still there
};

}  // namespace engine
