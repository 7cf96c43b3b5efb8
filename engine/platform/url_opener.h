#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Opens web addresses with the system's opener without holding up the frame: the opener runs
/// on a thread of its own, left to finish by itself (a browser that is slow to start, or never
/// starts, only keeps that thread waiting). A failure is reported in one line. Where no thread
/// can be had (a browser build), the opener runs at once; there it only asks the page.
class UrlOpener {
 public:
  /// Opens one address; returns why it could not, or nothing when it did. May block.
  using Opener = std::function<std::optional<std::string>(const std::string& url)>;
  /// Where the line about a failed open goes. Called on the opener's thread.
  using Report = std::function<void(std::string_view line)>;

  UrlOpener(Opener opener, Report report);

  /// Starts opening `url` and returns at once.
  void open(const std::string& url) const;

 private:
  Opener opener_;
  Report report_;
};

}  // namespace engine
