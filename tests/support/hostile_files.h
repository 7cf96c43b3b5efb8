#pragma once

// What a hostile player can leave where the game reads one of its own files, for the readers'
// tables: each row makes one thing at a path in the test's own folder and says what the
// reader's one-line message must hold after "PATH: ".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// Nesting this deep ran the JSON library off the end of the stack (copying or printing the
/// value); the readers stop at 128. Objects nest half as deep, to stay under the readers' 1 MiB.
inline constexpr std::size_t kHostileDepth = 300'000;
inline constexpr std::size_t kHostileObjectDepth = 150'000;

/// Keeps a FIFO from holding up a test for ever: should a reader still wait to open it after a
/// few seconds, its writing end is opened and closed, so the reader goes on (and reads nothing,
/// which its test then fails on).
class FifoWatch {
 public:
  explicit FifoWatch(std::filesystem::path fifo)
      : thread_([this, fifo = std::move(fifo)](const std::stop_token& stop) {
          std::unique_lock lock(mutex_);
          std::chrono::milliseconds wait(3000);
          while (!wake_.wait_for(lock, stop, wait, [] { return false; })) {
            if (stop.stop_requested()) return;
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);  // a reader was waiting: it now reads to an end
            wait = std::chrono::milliseconds(100);
          }
        }) {}

 private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stopped and joined first
};

/// Holds a FIFO's reading end open without waiting, so a writer that opened it through would
/// not block but write into it: refusing it is then the only way to fail.
class FifoReader final {
 public:
  explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] bool open() const { return fd_ >= 0; }

 private:
  int fd_;
};

struct HostileFile {
  const char* name;
  /// Makes the thing at the path; a FIFO comes with its watch, to keep while it is read.
  std::function<std::unique_ptr<FifoWatch>(const std::filesystem::path&)> make;
  std::string words;  ///< what the message holds after the file's name
};

inline void PrintTo(const HostileFile& f, std::ostream* os) { *os << f.name; }

/// For INSTANTIATE_TEST_SUITE_P: the row's name as the test's.
inline std::string hostileName(const ::testing::TestParamInfo<HostileFile>& info) {
  return info.param.name;
}

inline std::function<std::unique_ptr<FifoWatch>(const std::filesystem::path&)> holding(
    std::string bytes) {
  return [bytes = std::move(bytes)](const std::filesystem::path& p) {
    std::ofstream(p, std::ios::binary) << bytes;
    return std::unique_ptr<FifoWatch>();
  };
}

/// A FIFO with no writer: a reader that opens it the usual way would wait for ever.
inline std::unique_ptr<FifoWatch> makeFifo(const std::filesystem::path& p) {
  EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
  return std::make_unique<FifoWatch>(p);
}

inline std::unique_ptr<FifoWatch> makeFolder(const std::filesystem::path& p) {
  EXPECT_TRUE(std::filesystem::create_directory(p));
  return nullptr;
}

/// The things no reader may open through, and a file one byte past `limit` (the reader's).
inline std::vector<HostileFile> hostileThings(std::size_t limit) {
  return {{"Fifo", makeFifo, "not a file but a FIFO"},
          {"Folder", makeFolder, "not a file but a folder"},
          {"PastTheLimit", holding(std::string(limit + 1, ' ')),
           "larger than the " + std::to_string(limit) + " bytes"}};
}

/// hostileThings(limit), and JSON that is hostile where a value goes: `before` is a real
/// file's start up to a value and `after` closes what it opened.
inline std::vector<HostileFile> hostileJsonFiles(const std::string& before,
                                                 const std::string& after, std::size_t limit) {
  std::string deepObjects = before;
  for (std::size_t i = 0; i < kHostileObjectDepth; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(kHostileObjectDepth, '}') + after;
  std::vector<HostileFile> files{
      {"DeepArrays",
       holding(before + std::string(kHostileDepth, '[') + std::string(kHostileDepth, ']') + after),
       "arrays and objects nest deeper than 128 levels"},
      {"DeepObjects", holding(deepObjects), "arrays and objects nest deeper than 128 levels"},
      {"NumberPastADouble", holding(before + "1e400" + after), "number overflow parsing '1e400'"}};
  for (HostileFile& f : hostileThings(limit)) files.push_back(std::move(f));
  return files;
}

/// The message of a refused file: one short line that starts with the file's name and says
/// `words`.
inline void expectNamedInOneLine(const std::string& message, const std::filesystem::path& file,
                                 const std::string& words) {
  EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(words), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_LT(message.size(), 300u) << message;
}

}  // namespace testing_support
