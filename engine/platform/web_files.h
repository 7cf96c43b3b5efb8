#pragma once

#include <functional>
#include <string>

namespace engine {

/// Files handed between the player and the page in a browser, where nothing is given by path:
/// a download of bytes under a name, and an upload the player picks, copied into the page's
/// memory file system (never into the stored data folder) before `chosen` hears where.
/// Each must follow a press of the player's by a few seconds (the browser asks that).
void offerDownload(const std::string& name, const std::string& bytes);
/// Opens the browser's file picker; `chosen` hears the copy's path once the player picked one
/// (not at all when the picker is closed). A later call takes the place of one still waiting.
void chooseUpload(std::function<void(const std::string& path)> chosen);

}  // namespace engine
