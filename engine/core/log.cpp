/*
 * Lines pass through write, which counts a repeat of the sink's last line instead of sending it;
 * flush reports that count before a different line, a new sink or the log's end.
 */
#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

std::shared_ptr<Log> standardErrorLog() {
  auto log = std::make_shared<Log>();
  log->setSink([](std::string_view line) {
    std::fprintf(stderr, "candybeam: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  return log;
}

Log::~Log() {
  try {
    flush();
  } catch (...) {  // a sink that fails at the end loses the count, nothing more
  }
}

void Log::write(std::string_view line) {
  if (keep_) lines_.emplace_back(line);
  if (!sink_) return;
  // An empty last_ stands for no line to compare with, so empty lines are not collapsed.
  if (line == last_ && !line.empty()) {
    ++repeats_;
    return;
  }
  // Comes before last_ is set, because flush may clear it. A, A, A, B reaches the sink as A,
  // "(repeated 2 times)", B.
  flush();
  last_ = line;
  sink_(line);
}

void Log::flush() {
  if (repeats_ == 0) return;
  const std::size_t n = repeats_;
  // Reset before the sink runs, so a sink that throws cannot cause the same count to be reported
  // twice.
  repeats_ = 0;
  last_.clear();
  if (sink_) sink_("(repeated " + std::to_string(n) + (n == 1 ? " time)" : " times)"));
}

void Log::exception(const std::exception& e) { write(exceptionTypeName(e) + ": " + e.what()); }

std::string exceptionTypeName(const std::exception& e) {
  const char* raw = typeid(e).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
}

}  // namespace engine
