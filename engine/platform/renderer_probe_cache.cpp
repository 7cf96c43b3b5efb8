/*
 * Keeps the renderer probe's report between runs, so a later start can answer without waiting for
 * the probe. When the stored display and video driver both match, answer() returns the stored
 * result and leaves a thread to compare it with a new report. Otherwise it waits for the probe
 * itself and stores what it found. Each path ends by destroying the probe, and stop_ is how the
 * destructor cuts a wait short.
 */
#include "engine/platform/renderer_probe_cache.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/base/atomic_file.h"
#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

// A larger file makes readRegularFile throw, which load() turns into a note and a miss.
constexpr std::size_t kMostCacheBytes = 16 * 1024;
// A file with another number is refused, so raise this when the fields change their meaning.
constexpr int kCacheVersion = 1;

}  // namespace

ProbeCacheFile::ProbeCacheFile(std::filesystem::path file, Note note)
    : file_(std::move(file)), note_(std::move(note)) {}

std::optional<ProbeReport> ProbeCacheFile::load(const std::string& display) const {
  if (file_.empty()) return std::nullopt;
  std::string text;
  try {
    text = readRegularFile(file_, kMostCacheBytes);
  } catch (const FileReadError& e) {
    // No file yet is the normal first start and stays silent; a folder at that path or an
    // oversized file is noted.
    if (e.kind() != FileReadError::Kind::missing) note_(std::string(e.what()) + "; probing again");
    return std::nullopt;
  }
  const auto refuse = [&](const std::string& why) -> std::optional<ProbeReport> {
    note_(escaped(file_.string(), kMessageLength) + ": " + why + "; probing again");
    return std::nullopt;
  };
  nlohmann::json doc;
  try {
    doc = parseJson(text);
  } catch (const JsonTextError& e) {
    // The position is left out when byte() is 0.
    return refuse((e.byte() ? "byte " + std::to_string(e.byte()) + ": " : std::string()) +
                  e.what());
  }
  if (!doc.is_object()) return refuse("not the renderer probe's cache (no JSON object)");
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || *version != kCacheVersion)
    return refuse("not the renderer probe's cache (\"version\" is not " +
                  std::to_string(kCacheVersion) + ")");
  ProbeReport r;
  std::string stored;
  // Pairs each key with the place its text goes, so the loop can name the first bad key in the
  // note. Keys that are not listed are ignored.
  const std::pair<const char*, std::string*> fields[] = {{"display", &stored},
                                                         {"videoDriver", &r.videoDriver},
                                                         {"glVendor", &r.glVendor},
                                                         {"glRenderer", &r.glRenderer},
                                                         {"glVersion", &r.glVersion}};
  for (const auto& [key, into] : fields) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string())
      return refuse(std::string("\"") + key + "\" is missing or not a string");
    *into = it->get<std::string>();
  }
  const auto onCpu = doc.find("onCpu");
  if (onCpu == doc.end() || !onCpu->is_boolean())
    return refuse("\"onCpu\" is missing or not true or false");
  r.onCpu = onCpu->get<bool>();
  if (stored != display) return std::nullopt;  // another screen's answer: probe this one
  return r;
}

// The file holds a single report: storing one for a second display drops the first display's.
void ProbeCacheFile::store(const std::string& display, const ProbeReport& report) const {
  if (file_.empty()) return;
  const nlohmann::json doc = {{"version", kCacheVersion},
                              {"display", display},
                              {"videoDriver", report.videoDriver},
                              {"glVendor", report.glVendor},
                              {"glRenderer", report.glRenderer},
                              {"glVersion", report.glVersion},
                              {"onCpu", report.onCpu}};
  try {
    std::error_code ec;  // a folder that cannot be made shows as the write's error
    std::filesystem::create_directories(file_.parent_path(), ec);
    // A driver's string that is no UTF-8 is kept with replacement characters, not refused.
    replaceFileAtomically(file_.string(),
                          doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  } catch (const FileWriteError& e) {
    note_(std::string("cannot keep the renderer probe's answer: ") + e.what());
  }
}

CachedRendererProbe::CachedRendererProbe(std::unique_ptr<ProbeSource> probe, ProbeCacheFile cache,
                                         std::string display)
    : probe_(std::move(probe)), cache_(std::move(cache)), display_(std::move(display)) {}

CachedRendererProbe::~CachedRendererProbe() {
  // Set before the join, so that a probe watching the flag gives up early instead of using its
  // whole waiting time. The join must finish before the members the thread uses are destroyed.
  stop_ = true;
  if (checker_.joinable()) checker_.join();
}

CachedRendererProbe::Answer CachedRendererProbe::answer(std::string_view videoDriver) {
  if (!probe_ || checker_.joinable()) return {};
  // Both must match: a report stored under the driver x11 does not answer for wayland on the same
  // display, and the probe below is asked instead.
  if (const auto cached = cache_.load(display_); cached && cached->videoDriver == videoDriver) {
    // Comes before the thread starts, because check() destroys the probe when it is done. The
    // thread gets its own copy of the report, as the local one ends with this block.
    probe_->background();
    checker_ = std::thread([this, c = *cached] { check(c); });
    return {cached->onCpu, true};
  }
  const auto found = probe_->report(stop_);
  probe_.reset();
  // Nothing is stored without a report, so the next start asks again.
  if (!found) return {};
  cache_.store(display_, *found);
  return {found->onCpu, false};
}

// Runs on the checker thread. No report leaves the file as it was, and an equal one saves the
// write; the answer already given to this run does not change.
void CachedRendererProbe::check(const ProbeReport& cached) {
  const auto found = probe_->report(stop_);
  probe_.reset();
  if (found && *found != cached) cache_.store(display_, *found);
}

// Only compared as text: with DISPLAY at :0 and the other unset it gives "DISPLAY=:0
// WAYLAND_DISPLAY=". An unset variable and an empty one give the same key.
std::string CachedRendererProbe::currentDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return std::string("DISPLAY=") + (x11 ? x11 : "") +
         " WAYLAND_DISPLAY=" + (wayland ? wayland : "");
}

}  // namespace engine
