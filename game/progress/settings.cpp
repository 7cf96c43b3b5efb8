/*
 * Holds the player's settings in memory, keeps them in settings.json and applies them to input,
 * sound, screen and language. Load() reads the file, drops keys that clash, hooks up the
 * platform's callbacks and applies the result. Change() and the notices of a moved window, a
 * switched screen or a shown hint alter values_ and then queue a save through store(). The save's
 * work runs off the main thread on a copy of the values, while values_ and saveError_ are touched
 * on the main thread. fromText() and toText() are the two directions of the format, and a save
 * also uses fromText() to test the old file before replacing it.
 */
#include "game/progress/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/base/text_escape.h"
#include "engine/input/input.h"
#include "game/lang/language.h"
#include "game/progress/file_lock.h"
#include "game/progress/json_record.h"
#include "game/progress/keep_aside.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

using nlohmann::json;

double stored(float volume) { return Settings::asWritten(volume); }

// The test is written so that NaN fails it and becomes 0; 1.7 becomes 1 and -0.2 becomes 0.
float unitRange(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

// A number out of range is corrected and noted instead of making the file damaged: 1.5 is taken as
// 1, with a note ending in "became 1.0" that Load() writes to the log. A value that is no number
// does make the file damaged.
void readVolume(const json& doc, const char* name, float& out, std::string_view label,
                std::vector<std::string>& clamped) {
  const auto it = doc.find(name);
  if (it == doc.end()) return;
  if (!it->is_number()) damagedRecord(label, std::string(name) + " is " + described(*it) + ", expected a number");
  const double v = it->get<double>();
  out = unitRange(static_cast<float>(v));
  // Tested on the double: 1.00000001 turns into exactly 1 as a float, yet it is still noted.
  if (v < 0 || v > 1) clamped.push_back(std::string(name) + " " + described(*it) + " became " + json(stored(out)).dump());
}

void readSwitch(const json& doc, const char* name, bool& out, std::string_view label) {
  const auto it = doc.find(name);
  if (it == doc.end()) return;
  if (!it->is_boolean()) damagedRecord(label, std::string(name) + " is " + described(*it) + ", expected true or false");
  out = it->get<bool>();
}

// "window": four whole numbers, the size at least one pixel; the window loop fits it to the
// screens there are now.
std::optional<engine::WindowPlacement> readWindow(const json& doc, std::string_view label) {
  const auto it = doc.find("window");
  if (it == doc.end()) return std::nullopt;
  if (!it->is_object()) damagedRecord(label, "window is " + described(*it) + ", expected an object");
  engine::WindowPlacement w;
  // Each tuple carries a pointer to its member, so one loop checks and fills all four. x and y may
  // be negative, as on a screen to the left of the main one.
  for (auto [name, out, least] : {std::tuple{"x", &w.x, INT_MIN}, std::tuple{"y", &w.y, INT_MIN},
                                  std::tuple{"width", &w.width, 1}, std::tuple{"height", &w.height, 1}}) {
    const auto field = it->find(name);
    if (field == it->end()) damagedRecord(label, std::string("window.") + name + " is missing");
    // wholeInt, not get<long long>: 18446744073709551615 would wrap to -1.
    const std::optional<int> n = wholeInt(*field);
    // The 32-bit hint is for whole numbers too big or too small for an int: a width of 3000000000
    // gets it, a width of 0 is only told "from 1".
    if (!n || *n < least)
      damagedRecord(label, std::string("window.") + name + " is " + described(*field) +
                               ", expected a whole number" + (least == 1 ? " from 1" : "") +
                               (field->is_number_integer() && !n ? " that fits a 32-bit integer" : ""));
    *out = *n;
  }
  return w;
}

nlohmann::ordered_json controlsText(const ControlChoices& c) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const ControlAction a : kAllControlActions) {
    nlohmann::ordered_json slots = nlohmann::ordered_json::object();
    for (const ControlDevice d : kAllControlDevices)
      if (const auto& k = c.at(a, d))
        slots[std::string(ControlSlots::deviceName(d))] = engine::keyName(*k);
    // An action with no key of the player's own is left out, so its absence in the file means the
    // defaults stand.
    if (!slots.empty()) out[std::string(ControlSlots::buttonName(a))] = slots;
  }
  return out;
}

// Names nobody knows (a later build's action or device) are passed over, as unknown fields are.
void readControls(const json& doc, ControlChoices& out, std::string_view label) {
  const auto it = doc.find("controls");
  if (it == doc.end()) return;
  if (!it->is_object()) damagedRecord(label, "controls is " + described(*it) + ", expected an object");
  for (const ControlAction a : kAllControlActions) {
    const std::string action(ControlSlots::buttonName(a));
    const auto slots = it->find(action);
    if (slots == it->end()) continue;
    const std::string place = "controls." + action;
    if (!slots->is_object())
      damagedRecord(label, place + " is " + described(*slots) + ", expected an object");
    for (const ControlDevice d : kAllControlDevices) {
      const std::string device(ControlSlots::deviceName(d));
      const auto value = slots->find(device);
      if (value == slots->end()) continue;
      const std::string at = place + "." + device;
      if (!value->is_string())
        damagedRecord(label, at + " is " + described(*value) + ", expected a key's name");
      const auto key = engine::keyFromName(value->get<std::string>());
      if (!key) damagedRecord(label, at + " is " + described(*value) + ", which is no key's name");
      // Keeps the rule that a slot holds a key of its own device, which the search for duplicates
      // below relies on when it compares within one device.
      if (ControlSlots::deviceOf(*key) != d)
        damagedRecord(label, at + " is " + described(*value) + ", which is not a " + device + " key");
      // Slots not read yet are empty and match nothing, so of two actions sharing a key the one
      // later in kAllControlActions is reported, whatever their order in the file.
      for (const ControlAction other : kAllControlActions)
        if (other != a && out.at(other, d) == key)
          damagedRecord(label, at + " is " + described(*value) + ", which controls." +
                             std::string(ControlSlots::buttonName(other)) + "." + device +
                             " has too");
      out.at(a, d) = key;
    }
  }
}

// Stricter than the controls: a code that Language does not know makes the whole file damaged,
// while an unknown action is passed over.
void readLanguage(const json& doc, std::string& out, std::string_view label) {
  const auto it = doc.find("language");
  if (it == doc.end()) return;
  if (!it->is_string() || !Language::known(it->get<std::string>()))
    damagedRecord(label, "language is " + described(*it) + ", expected one of " + Language::codeList());
  out = it->get<std::string>();
}

}  // namespace

// A thousandth is finer than any step of the screens.
double Settings::asWritten(float volume) {
  // 0.7f is about 0.69999999 as a double; scaled and rounded it is 700, and dividing gives 0.7, so
  // the file shows the short number.
  return std::round(static_cast<double>(volume) * 1000) / 1000;
}

Settings::Settings(engine::Engine& engine) : engine_(engine) {}

Settings& Settings::of(engine::Engine& engine) {
  auto* settings = engine.module<Settings>();
  if (!settings) throw std::runtime_error("the engine has no settings module");
  return *settings;
}

// Both callers expect the exception: Load() logs it and goes on with the defaults, store() keeps
// it as the reason the save failed.
std::string Settings::path() const {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error("settings.json: no folder for saved data is set, so settings are not kept");
  return folder + "/settings.json";
}

// The ordered JSON writes the fields in the order they are added here. The first five are written
// every time, the others only when they hold something to remember.
std::string Settings::toText(const SettingValues& v) {
  nlohmann::ordered_json doc = {{"version", kVersion},
                                {"effectsVolume", stored(v.effectsVolume)},
                                {"musicVolume", stored(v.musicVolume)},
                                {"fullscreen", v.fullscreen},
                                {"reduceMotion", v.reduceMotion}};
  if (const auto& w = v.window)
    doc["window"] = {{"x", w->x}, {"y", w->y}, {"width", w->width}, {"height", w->height}};
  // Only a player who bound a key has the field, so older builds' files stay as they were.
  if (v.controls != ControlChoices{}) doc["controls"] = controlsText(v.controls);
  if (!v.language.empty()) doc["language"] = v.language;
  if (v.fireHintSeen) doc["fireHintSeen"] = true;
  if (v.play != PlayOptions{}) doc["play"] = v.play.toJson();
  return doc.dump(2) + '\n';
}

// All or nothing: the values are handed back only after every field has passed, so a caller never
// sees a record that was half read. Fields that are absent keep the defaults of a fresh Read.
Settings::Read Settings::fromText(std::string_view bytes, std::string_view label) {
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    Read r;
    readVolume(doc, "effectsVolume", r.values.effectsVolume, label, r.clamped);
    readVolume(doc, "musicVolume", r.values.musicVolume, label, r.clamped);
    readSwitch(doc, "fullscreen", r.values.fullscreen, label);
    readSwitch(doc, "reduceMotion", r.values.reduceMotion, label);
    r.values.window = readWindow(doc, label);
    readControls(doc, r.values.controls, label);
    readLanguage(doc, r.values.language, label);
    readSwitch(doc, "fireHintSeen", r.values.fireHintSeen, label);
    if (const auto it = doc.find("play"); it != doc.end())
      r.values.play = PlayOptions::fromJson(*it, label);
    return r;
  } catch (const json::exception& err) {
    // Nothing of the library's may end a load or a save: what it found is a damaged file.
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

void Settings::Load() {
  finishSaves(engine_);  // the file as this run last saved it
  // Reset before the read, so a missing, damaged or unreadable file leaves the defaults and not
  // the values of an earlier load.
  values_ = {};
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string file = path();
    try {
      Read r = fromText(readStoredFile(file), file);
      // Has to come before settleControls, which reads and rewrites values_.
      values_ = r.values;
      settleControls(file);
      if (!r.clamped.empty()) {
        std::string line = file + ": a volume goes from 0 to 1;";
        for (std::size_t i = 0; i < r.clamped.size(); ++i)
          line += (i ? ", " : " ") + r.clamped[i];
        engine_.log().write(line);
      }
    } catch (const XmlError& err) {
      // No file yet, as on a first run: the defaults stand and nothing is logged.
      if (err.kind() == XmlError::Kind::Missing) return;
      // Passed on to guarded, which logs it. The file itself may be whole, so it is not set aside.
      if (err.kind() != XmlError::Kind::Damaged) throw;
      const FileLock lock(file);
      engine_.log().write(std::string(err.what()) + "; kept the damaged file as " +
                          keepAside(file) + " and took the default settings");
    }
  });
  // The platform tells these settings, which live as long as its engine.
  engine_.platform().fullscreenChanged = [this](bool on) { FullscreenSwitched(on); };
  engine_.platform().windowPlacement = values_.window;
  engine_.platform().windowPlaced = [this](const engine::WindowPlacement& at) { WindowPlaced(at); };
  apply();
}

// Rebuilds the choices one at a time against the game's default mapping. Each key is checked with
// those kept so far, so of two that clash the earlier in kAllControlActions stays. This changes
// only the memory; the file keeps the dropped key until the next save.
void Settings::settleControls(const std::string& file) {
  const engine::InputMapping& base = engine_.input().defaultMapping();
  ControlChoices kept;
  std::string dropped;
  for (const ControlAction a : kAllControlActions)
    for (const ControlDevice d : kAllControlDevices) {
      const auto& key = values_.controls.at(a, d);
      if (!key) continue;
      // A result here means the key cannot stand, so the slot stays empty in `kept` and the game's
      // own key applies.
      if (ControlSlots::check(base, kept, a, d, *key)) {
        dropped += std::string(dropped.empty() ? " " : ", ") + "controls." +
                   std::string(ControlSlots::buttonName(a)) + "." +
                   std::string(ControlSlots::deviceName(d)) + " \"" +
                   std::string(engine::keyName(*key)) + "\"";
        continue;
      }
      kept = ControlSlots::with(base, kept, a, d, *key);
    }
  values_.controls = kept;
  if (!dropped.empty())
    engine_.log().write(file + ": the game or another action has the key of" + dropped +
                        "; the default stands there");
}

void Settings::apply() {
  // Built from the default mapping each time, not from the one in force, so a key the player has
  // given up does not linger.
  engine_.input().overrideMapping(
      ControlSlots::mapping(engine_.input().defaultMapping(), values_.controls));
  // An engine may run without sound; the volumes then stay in values_ alone.
  if (auto* audio = engine_.module<engine::Audio>()) {
    audio->setEffectsVolume(values_.effectsVolume);
    audio->setMusicVolume(values_.musicVolume);
  }
  engine::PlatformInfo& p = engine_.platform();
  // Without a function to switch the screen, the wanted state is just recorded on the platform.
  if (p.setFullscreen)
    p.setFullscreen(values_.fullscreen);
  else
    p.fullscreen = values_.fullscreen;
  Language::of(engine_).Apply(values_.language);
}

void Settings::store() {
  // As a failed save of the scores: in the log, on the screen, and kept in SaveError().
  std::string file;
  // The path is worked out here because it reads the engine, which the queued work must not touch.
  // If it fails, the new values still hold for this run.
  if (auto why = saveOrTellWhy(engine_, [this, &file] { file = path(); })) {
    saveError_ = std::move(why);
    return;
  }
  // The path and the values are captured as copies, so a later change does not reach this save but
  // brings its own. Only the last callback uses `this`, and it runs on the main thread.
  saveInTurn(
      engine_, file,
      [file, v = values_](SaveReport& report) {
        const FileLock lock(file);
        if (lock.held()) removeStrayTemporaries(file);
        // The old file is read only to learn whether it loads; its values are dropped, so unlike
        // the levels' save nothing is merged and the last save wins. A damaged file is kept aside
        // first, and one that cannot be read just now ends the save before the write.
        try {
          (void)fromText(readStoredFile(file), file);
        } catch (const XmlError& err) {
          settleUnread(file, err, report);
        }
        writeStored(file, toText(v), report);
      },
      [this](const std::optional<std::string>& why) { saveError_ = why; });
}

// The volumes are brought into range before the comparison: asking for 1.2 when the volume is
// already 1 changes nothing and writes nothing. It also removes NaN, which would never compare
// equal and would cause a save on every call.
void Settings::Change(const SettingValues& wanted) {
  SettingValues v = wanted;
  v.effectsVolume = unitRange(v.effectsVolume);
  v.musicVolume = unitRange(v.musicVolume);
  if (v == values_) return;
  // Set before apply(), so a fullscreen notice that comes back from it finds nothing new. Applying
  // comes before storing, so the player gets the change even if the save fails.
  values_ = v;
  apply();
  store();
}

// The window is already at this place, so the value is only remembered, not applied. Repeated
// notices of the same place cost no write.
void Settings::WindowPlaced(const engine::WindowPlacement& placement) {
  if (values_.window == placement) return;
  values_.window = placement;
  store();
}

// Goes one way: once set, later calls return at once, so the hint causes at most one save until
// the values are loaded or changed again.
void Settings::FireHintShown() {
  if (values_.fireHintSeen) return;
  values_.fireHintSeen = true;
  store();
}

// Reports a switch that has already happened, so apply() is not called; that would ask the
// platform for the same state again.
void Settings::FullscreenSwitched(bool fullscreen) {
  if (values_.fullscreen == fullscreen) return;
  values_.fullscreen = fullscreen;
  store();
}

}  // namespace game
