/*
 * Lets the player give an action a new key. pick chooses the slot and starts listening, update
 * polls on each call until a key is heard, and take then cancels, refuses or saves it through
 * Settings. slot_ is set only while a key is awaited, and message_ keeps the text of the latest
 * step. slotText reads the binding back for the screen.
 */
#include "game/menu/controls_rebind.h"

#include <cctype>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/menu/controls_texts.h"
#include "game/progress/settings.h"

namespace game {

namespace {

namespace text = controls_text;

// The table's messages take the key's name as {0}, the action as {1} and the device as {2}.
std::string say(std::string_view pattern, std::string_view key, std::string_view action,
                std::string_view device) {
  return engine::StringTable::format(
      pattern, {std::string(key), std::string(action), std::string(device)});
}

}  // namespace

// Keys listed in kKeyNames have a translated name; the others show the engine's own name in
// capitals.
std::string ControlsRebind::keyText(const engine::Strings& words, engine::Key k) {
  for (const auto& [key, name] : text::kKeyNames)
    if (key == k) return std::string(words.text(name));
  std::string name(engine::keyName(k));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string_view ControlsRebind::actionText(const engine::Strings& words, ControlAction a) {
  switch (a) {
    case ControlAction::fire:
      return words.text(text::kFire);
    case ControlAction::pause:
      return words.text(text::kPause);
    case ControlAction::back:
      return words.text(text::kBack);
  }
  return {};
}

std::string_view ControlsRebind::deviceText(const engine::Strings& words, ControlDevice d) {
  switch (d) {
    case ControlDevice::keyboard:
      return words.text(text::kKeyboard);
    case ControlDevice::pad:
      return words.text(text::kPad);
    case ControlDevice::remote:
      return words.text(text::kRemote);
  }
  return {};
}

// take asks this before anything else, so these four keys can never be bound here, whatever
// ControlSlots::check would say.
bool ControlsRebind::cancels(engine::Key k) {
  using engine::Key;
  return k == Key::Escape || k == Key::Backspace || k == Key::AcBack || k == Key::JoystickButton6;
}

// Picking another slot while one is waiting simply replaces it, with no message for the first.
void ControlsRebind::pick(engine::Engine& engine, ControlAction action, ControlDevice device) {
  const engine::Strings& words = engine::Strings::of(engine);
  slot_ = Slot{action, device};
  // No key has been heard yet, so {0} is filled with an empty text.
  message_ =
      say(words.text(text::kListening), "", actionText(words, action), deviceText(words, device));
  engine.input().listenForKey();
}

void ControlsRebind::update(engine::Engine& engine) {
  if (!slot_) return;
  engine::Input& input = engine.input();
  if (const auto heard = input.heardKey()) {
    take(engine, *heard);  // done listening, however it went
    return;
  }
  // Asked again on each call without a key, so listening goes on for as long as slot_ is set.
  input.listenForKey();
}

// slot_ must be set, which update makes sure of. It is copied and cleared first, so every way out
// below ends the wait.
void ControlsRebind::take(engine::Engine& engine, engine::Key key) {
  const engine::Strings& words = engine::Strings::of(engine);
  const Slot slot = *slot_;
  slot_.reset();
  const std::string_view action = actionText(words, slot.action);
  const std::string_view device = deviceText(words, slot.device);
  if (cancels(key)) {
    message_ = std::string(words.text(text::kCancelled));
    return;
  }
  Settings& settings = Settings::of(engine);
  // A copy: a refused key returns without calling Change, so the settings stay as they were.
  SettingValues v = settings.Values();
  const engine::InputMapping& base = engine.input().defaultMapping();
  // The check must come before ControlSlots::with, and runs against the engine's default mapping
  // with the player's changes on top.
  if (const auto refusal = ControlSlots::check(base, v.controls, slot.action, slot.device, key)) {
    const std::string name = keyText(words, key);
    switch (refusal->why) {
      case ControlRefusal::Why::otherDevice:
        message_ = say(words.text(text::kOtherDevice), name, action, device);
        break;
      case ControlRefusal::Why::reserved:
        message_ = say(words.text(text::kReserved), name, action, device);
        break;
      case ControlRefusal::Why::taken:
        // Here {1} is the action that already holds the key, not the one being bound.
        message_ = say(words.text(text::kTaken), name, actionText(words, refusal->other), device);
        break;
    }
    return;
  }
  v.controls = ControlSlots::with(base, v.controls, slot.action, slot.device, key);
  settings.Change(v);
  message_ = say(words.text(text::kBound), keyText(words, key), action, device);
}

// Empties only the player's control changes, so the slots read from the default mapping again; all
// other settings keep their values. A wait in progress ends too.
void ControlsRebind::resetToDefaults(engine::Engine& engine) {
  slot_.reset();
  Settings& settings = Settings::of(engine);
  SettingValues v = settings.Values();
  v.controls = {};
  settings.Change(v);
  message_ = std::string(engine::Strings::of(engine).text(text::kWasReset));
}

// Drops a waiting slot without the cancel message, so the screen opens next time with no old text.
void ControlsRebind::close() {
  slot_.reset();
  message_.clear();
}

// A slot that is waiting shows the waiting text in place of its present key, which stays bound
// until take saves another.
std::string ControlsRebind::slotText(engine::Engine& engine, ControlAction a,
                                     ControlDevice d) const {
  const engine::Strings& words = engine::Strings::of(engine);
  if (listeningTo(a, d)) return std::string(words.text(text::kWaiting));
  const auto key = ControlSlots::bound(engine.input().defaultMapping(),
                                       Settings::of(engine).Values().controls, a, d);
  return key ? keyText(words, *key) : std::string(words.text(text::kUnbound));
}

}  // namespace game
