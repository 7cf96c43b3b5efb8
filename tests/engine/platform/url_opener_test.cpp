// Opening a web address never holds up the frame, and a failed open says so in one line.
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(UrlOpener, ReturnsAtOnceWhileTheOpenerWaits) {
  auto release = std::make_shared<std::latch>(1);
  auto done = std::make_shared<std::promise<std::string>>();
  const UrlOpener opener(
      [release](const std::string& url) -> std::optional<std::string> {
        release->wait();  // a browser that takes its time
        return "no browser for " + url;
      },
      [done](std::string_view line) { done->set_value(std::string(line)); });
  auto line = done->get_future();

  opener.open("https://example.org/a");  // would never return if it waited for the opener
  EXPECT_EQ(line.wait_for(50ms), std::future_status::timeout) << "reported before the opener ended";
  release->count_down();
  ASSERT_EQ(line.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(line.get(), "cannot open https://example.org/a: no browser for https://example.org/a");
}

TEST(UrlOpener, ReportsOnlyFailuresEachInOneLine) {
  // Shared with the opener's threads, which may outlive the test.
  struct Lines {
    std::mutex m;
    std::condition_variable changed;
    std::vector<std::string> lines;
  };
  auto got = std::make_shared<Lines>();
  const UrlOpener opener(
      [](const std::string& url) -> std::optional<std::string> {
        if (url == "ok") return std::nullopt;
        if (url == "throws") throw std::runtime_error("opener crashed");
        return "line one\nline two";
      },
      [got](std::string_view line) {
        const std::lock_guard lock(got->m);
        got->lines.emplace_back(line);
        got->changed.notify_all();
      });
  opener.open("ok");
  opener.open("throws");
  opener.open("bad\naddress");
  std::unique_lock lock(got->m);
  ASSERT_TRUE(got->changed.wait_for(lock, 10s, [&] { return got->lines.size() >= 2; }));
  std::sort(got->lines.begin(), got->lines.end());
  EXPECT_EQ(got->lines,
            (std::vector<std::string>{"cannot open bad\\x0Aaddress: line one\\x0Aline two",
                                      "cannot open throws: opener crashed"}));
}

}  // namespace
}  // namespace engine
