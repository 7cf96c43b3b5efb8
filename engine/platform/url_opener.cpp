/*
 * Folds the opener's returned reason and anything it throws into one failure path, inside a
 * self-contained job that runs on a detached thread or the caller's.
 */
#include "engine/platform/url_opener.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/text_escape.h"

namespace engine {

UrlOpener::UrlOpener(Opener opener, Report report)
    : opener_(std::move(opener)), report_(std::move(report)) {}

void UrlOpener::open(const std::string& url) const {
  // The job holds its own copies: the opener may outlive the window that asked.
  auto job = [opener = opener_, report = report_, url] {
    std::optional<std::string> why;
    // An exception leaving a thread's function would end the whole program through std::terminate.
    try {
      why = opener(url);
    } catch (const std::exception& err) {
      why = err.what();
    } catch (...) {
      why = "unknown error";
    }
    if (why && report)
      report("cannot open " + escaped(url, kMessageLength) + ": " + escaped(*why, kMessageLength));
  };
  try {
    // Copied, not moved, so the job is still whole for the fallback below.
    std::thread(job).detach();
  } catch (const std::system_error&) {
    job();
  }
}

}  // namespace engine
