#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The game's log: plain text lines. Where they go is up to the platform (standard output when
/// headless); tests keep them in memory.
///
/// A line written again straight after itself (a failure that comes back every frame) goes to
/// the sink once; when a different line comes, or the log goes, one "(repeated N times)" line
/// says how many more times it came. The lines kept in memory are every line as written.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  Log() = default;
  Log(const Log&) = default;
  Log& operator=(const Log&) = default;
  ~Log();

  void write(std::string_view line);
  /// Writes the count of a line still repeating, if any (the log's end does it too).
  void flush();
  /// Writes an exception as "<type>: <message>".
  void exception(const std::exception& e);
  /// Writes only the exception's message.
  void message(const std::exception& e) { write(e.what()); }

  /// Where the lines go from now on; a count still owed goes to the sink before.
  void setSink(Sink sink) {
    flush();
    sink_ = std::move(sink);
  }
  /// Keeps every line in memory as well (tests, the report).
  void setKeepLines(bool keep) { keep_ = keep; }
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  Sink sink_;
  bool keep_ = false;
  std::vector<std::string> lines_;
  std::string last_;         // the line the sink had last
  std::size_t repeats_ = 0;  // times it came again since
};

/// A log whose lines go to standard error as "candybeam: <line>": the engine's own complaints
/// (a missing picture or font), which are not the game's output.
[[nodiscard]] std::shared_ptr<Log> standardErrorLog();

/// Readable name of the dynamic type of an exception.
[[nodiscard]] std::string exceptionTypeName(const std::exception& e);

/// How a guard writes what it caught.
enum class GuardLog { Exception, Message };

/// Runs `fn`; any exception it throws is written to `log` as one line and swallowed, so the
/// frame goes on. Returns false when something was caught.
template <class Fn>
bool guarded(Log& log, GuardLog how, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    how == GuardLog::Exception ? log.exception(e) : log.message(e);
  } catch (...) {
    log.write("unknown exception");
  }
  return false;
}

}  // namespace engine
