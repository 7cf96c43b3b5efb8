#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace app {

/// Writes the end-of-run summary: scene, frame, points, time, target, bestScore,
/// maxAllowLevel, timeScale, volume, saveError (null, or why the last save failed), stars (of
/// the last level finished in the run, or null), assisted (whether that level was played with
/// an assist on, or null) and levelBest (the best points stored for the
/// level being played, or null), settings and captions (the texts of the captions shown in
/// the run, oldest first, at most the last 50), and, only when a daily level was played,
/// daily (its date, target, star thresholds, botWins of seeds, attempt, world, humanMedian,
/// checkSeconds, and once one ended the day's result, streak and bestStreak), and, only when a
/// replay was played, replay (its recorded result, the one it played to or null, and same). Throws
/// engine::FileWriteError, "report FILE: why", when the file cannot be written (a FIFO, folder
/// or device there is refused, not waited on).
void writeReport(const std::filesystem::path& file, engine::Engine& engine, long frames);
/// The same summary as JSON text, as the file would hold it (the browser's page reads it). The
/// saves still queued are done first, so saveError tells of every one.
[[nodiscard]] std::string reportText(engine::Engine& engine, long frames);

}  // namespace app
