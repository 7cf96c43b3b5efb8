/*
 * Splits a save into two halves: attempt() runs the work and turns an exception into an Outcome,
 * and tell() passes that Outcome to the log, the screen, the platform and the caller. With a
 * SaveQueue the first half is the queued job and the second is the Finish it returns; without one
 * both run at once in the caller.
 */
#include "game/progress/progress_save.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/save_queue.h"
#include "engine/gui/screen_notice.h"
#include "game/progress/keep_aside.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

/// The work's findings, kept until the main thread tells them.
struct Outcome {
  SaveReport report;
  std::optional<std::string> why;
};

void tell(engine::Engine* e, const Outcome& out, const SaveDone& done) {
  if (e) {
    for (const std::string& line : out.report.lines) e->log().write(line);
    if (out.why) {
      e->log().write(*out.why);
      if (auto* notice = e->module<engine::ScreenNotice>())
        notice->show(engine::Strings::of(*e).format("notice.saveFailed", {*out.why}));
    }
    // Does not depend on `why`: work that replaced the file and threw afterwards still has the
    // platform told.
    if (out.report.written)
      if (const auto& told = e->platform().savedDataChanged) told();
  }
  if (done) done(out.why);
}

// The report is filled by reference, so lines added before an exception are kept and reach the log
// ahead of the failure.
Outcome attempt(const SaveWork& work) {
  Outcome out;
  try {
    work(out.report);
  } catch (const std::exception& err) {
    out.why = err.what();
  } catch (...) {
    out.why = "unknown exception";
  }
  return out;
}

/// saveInTurn on `e`, or with no engine to tell.
void queueSave(engine::Engine* e, const std::string& file, SaveWork work, SaveDone done) {
  engine::SaveQueue* queue = e ? e->module<engine::SaveQueue>() : nullptr;
  if (!queue) {
    tell(e, attempt(work), done);
    return;
  }
  // The finish runs from the engine's own queue, so the engine is still there to be told.
  queue->save(file,
              [e, work = std::move(work), done = std::move(done)]() -> engine::SaveQueue::Finish {
                // Copies of the finish share this one Outcome.
                auto out = std::make_shared<const Outcome>(attempt(work));
                return [e, out, done] { tell(e, *out, done); };
              });
}

}  // namespace

void saveInTurn(engine::Engine& engine, const std::string& file, SaveWork work, SaveDone done) {
  queueSave(&engine, file, std::move(work), std::move(done));
}

void saveInTurn(const std::string& file, SaveWork work, SaveDone done) {
  queueSave(engine::Engine::current(), file, std::move(work), std::move(done));
}

void finishSaves(engine::Engine& engine) {
  if (auto* queue = engine.module<engine::SaveQueue>()) queue->drain();
}

void finishSaves() {
  if (engine::Engine* e = engine::Engine::current()) finishSaves(*e);
}

void settleUnread(const std::string& file, const XmlError& err, SaveReport& report) {
  // What is thrown here leaves the work before writeStored is reached, and attempt() makes it the
  // save's `why`.
  if (err.kind() != XmlError::Kind::Damaged) {
    settleUnreadStoredFile(file, err);  // nothing to keep, or a failure to pass on
    return;
  }
  // keepAside runs before the line is added, so if it throws, the report does not claim a kept
  // copy.
  report.lines.push_back(std::string(err.what()) + "; kept the damaged file as " + keepAside(file));
}

void writeStored(const std::string& file, std::string_view bytes, SaveReport& report) {
  writeStoredBytes(file, bytes);
  // Set after the write has returned, so a write that throws leaves this false.
  report.written = true;
}

}  // namespace game
