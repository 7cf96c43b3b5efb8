#pragma once

#include <clocale>
#include <string>

namespace testing_support {

/// Switches the C library's numbers to a locale that writes "0,5" (German, else French) for as
/// long as it lives, and puts the one before back after; not active where neither is installed.
class CommaLocale {
 public:
  CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
              std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  [[nodiscard]] bool active() const { return active_; }

 private:
  std::string before_;
  bool active_ = false;
};

}  // namespace testing_support
