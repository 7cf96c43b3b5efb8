#include "game/progress/keep_aside.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/stored_entry.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".damaged";
constexpr std::size_t kStampSize = 15;  // YYYYMMDD-HHMMSS

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

/// A stamped copy: its name's stamp and the number after it (1 when none), to order by age.
struct Stamped {
  fs::path path;
  std::string stamp;
  int number = 1;
  bool folder = false;
};

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Parses "STAMP" or "STAMP-N"; names of another shape (a copy the player made) are not ours.
bool parseStamp(std::string_view rest, Stamped& out) {
  if (rest.size() < kStampSize || rest[8] != '-' || !isDigits(rest.substr(0, 8)) ||
      !isDigits(rest.substr(9, 6)))
    return false;
  out.stamp = std::string(rest.substr(0, kStampSize));
  rest.remove_prefix(kStampSize);
  if (rest.empty()) return true;
  if (rest.front() != '-' || !isDigits(rest.substr(1))) return false;
  const auto [ptr, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), out.number);
  return ec == std::errc() && ptr == rest.data() + rest.size();
}

/// The stamped copies of `file`, oldest first.
std::vector<Stamped> stampedCopies(const std::string& file) {
  const fs::path target(file);
  const std::string prefix = target.filename().string() + std::string(kSuffix) + "-";
  std::vector<Stamped> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    Stamped s;
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        !parseStamp(std::string_view(name).substr(prefix.size()), s))
      continue;
    s.path = entry.path();
    s.folder = entry.symlink_status(ec).type() == fs::file_type::directory;
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Stamped& a, const Stamped& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
  });
  return out;
}

/// A stamped name that sorts after every copy there is, even when the clock went back.
std::string newestName(const std::string& file) {
  const std::string base = file + std::string(kSuffix) + "-";
  std::string stamp = utcStamp();
  int number = 1;
  const auto copies = stampedCopies(file);
  if (!copies.empty() && copies.back().stamp >= stamp) {
    stamp = copies.back().stamp;
    number = copies.back().number + 1;
  }
  std::string name = base + stamp + (number > 1 ? "-" + std::to_string(number) : "");
  // Only a name of another shape could still stand in the way.
  while (engine::somethingAt(name)) name = base + stamp + "-" + std::to_string(++number);
  return name;
}

void pruneStamped(const std::string& file) {
  std::vector<Stamped> copies = stampedCopies(file);
  // A folder kept aside holds more than a file's bytes: it stays, and does not count.
  std::erase_if(copies, [](const Stamped& s) { return s.folder; });
  const int plain = engine::somethingAt(file + std::string(kSuffix)) ? 1 : 0;
  const auto keep = static_cast<std::size_t>(std::max(kKeptDamagedCopies - plain, 0));
  std::error_code ec;
  for (std::size_t i = 0; i + keep < copies.size(); ++i) fs::remove(copies[i].path, ec);
}

}  // namespace

std::string keepAside(const std::string& file) {
  std::string kept = file + std::string(kSuffix);
  if (engine::somethingAt(kept)) kept = newestName(file);
  // Under the file's lock nobody else makes these names, so nothing is renamed over.
  if (const std::error_code err = engine::renameEntry(file, kept))
    throw std::runtime_error(file + ": cannot keep the damaged file as " + kept + ": " +
                             err.message());
  pruneStamped(file);
  return kept;
}

}  // namespace game
