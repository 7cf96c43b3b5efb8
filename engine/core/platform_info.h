#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/viewport.h"
#include "engine/core/window_placement.h"

namespace engine {

/// What the game may ask of the device it runs on. The platform loop fills it in; the headless
/// loop keeps a fixed screen and opens nothing.
struct PlatformInfo {
  /// The screen now: the output's size in pixels and the widgets' area inside it. The window
  /// loop renews it whenever the output changes (resize, fullscreen, another display).
  Viewport viewport;
  bool android = false;       ///< running on an Android device
  bool television = false;    ///< a television device (or started with --tv)
  /// Asks the device itself whether it is a television, afresh on every call (its UI mode can
  /// change); may throw std::runtime_error when the device cannot say. Unset where the device
  /// has no such question: then `television` is the answer.
  std::function<bool()> askTelevision;
  bool touchScreen = false;   ///< touches come from a real touch screen (set once one is seen)
  bool keepScreenOn = false;  ///< the game asked that the screen never sleeps
  /// The main menu asked for on the command line: "panel", "touch", or empty for the default
  /// (the panel menu on a television, the touch menu elsewhere).
  std::string menuVariant;
  /// The folder of the game's saved data, without a trailing separator. Empty until the
  /// platform sets it: with none the game keeps nothing, rather than write into whatever the
  /// current folder happens to be.
  std::string persistentDataPath;
  /// Told after a stored file in the data folder was replaced, so a platform that keeps the
  /// folder elsewhere too (the browser's IndexedDB) can write it back; unset where the folder
  /// is the store itself.
  std::function<void()> savedDataChanged;
  /// The window covers the screen. Before a window opens this is what the game wants it to be
  /// (the window takes it when it attaches); a loop without a window only keeps it.
  bool fullscreen = false;
  /// Puts the window in or out of fullscreen and renews `fullscreen`; unset without a window.
  std::function<void(bool fullscreen)> setFullscreen;
  /// Told when the player switched fullscreen through the platform itself (F11).
  std::function<void(bool fullscreen)> fullscreenChanged;
  /// Where the window should open, as the game remembers it; unset: centred at the size asked
  /// for. The window takes it when it attaches, moved onto a screen if it lies off every one.
  std::optional<WindowPlacement> windowPlacement;
  /// Told once when the window loop ends, with the window's last placement out of fullscreen.
  std::function<void(const WindowPlacement&)> windowPlaced;
  /// Opens a web or store address with the system's handler; never through a shell.
  std::function<void(const std::string& url)> openUrl;
  /// Hands the player a file to keep (the browser's download); unset where files go by path.
  std::function<void(const std::string& name, const std::string& bytes)> offerFile;
  /// Asks the player for a file (the browser's upload); `chosen` hears the path of the copy the
  /// platform made, once one was picked. Unset where files are given by path.
  std::function<void(std::function<void(const std::string& path)> chosen)> chooseFile;
};

}  // namespace engine
