#include "engine/platform/web_files.h"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <exception>
#include <utility>

namespace engine {
namespace {

/// The one upload the page waits for, and where its copy's path is written.
std::function<void(const std::string&)> waiting;
std::array<char, 512> chosenPath{};

/// Reads no more of a picked file than this: a larger one is refused by its reader all the same.
constexpr int kMostUploadBytes = 1 << 20;

// clang-format off
EM_JS(void, candybeam_offer_download, (const char* name, const char* bytes, int size), {
  const data = HEAPU8.slice(bytes, bytes + size);
  const url = URL.createObjectURL(new Blob([data], {type: "application/json"}));
  const link = document.createElement("a");
  link.href = url;
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
});

EM_JS(void, candybeam_choose_upload, (char* pathOut, int pathSize, int mostBytes), {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  input.style.display = "none";
  input.addEventListener("change", function() {
    const file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    /* Only a plain name of the picked file is kept, in a folder of the page's memory. */
    let name = "";
    for (const ch of file.name) name += /[A-Za-z0-9_-]/.test(ch) || ch === "." ? ch : "_";
    while (name.startsWith(".")) name = name.substring(1);
    if (!name) name = "level.json";
    file.slice(0, mostBytes + 1).arrayBuffer().then(function(buffer) {
      try { FS.mkdir("/upload"); } catch (e) { /* there already */ }
      const path = "/upload/" + name;
      FS.writeFile(path, new Uint8Array(buffer));
      stringToUTF8(path, pathOut, pathSize);
      _candybeam_upload_chosen();
    });
  });
  document.body.appendChild(input);
  input.click();
});
// clang-format on

}  // namespace

void offerDownload(const std::string& name, const std::string& bytes) {
  candybeam_offer_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void chooseUpload(std::function<void(const std::string& path)> chosen) {
  waiting = std::move(chosen);
  chosenPath.fill('\0');
  candybeam_choose_upload(chosenPath.data(), static_cast<int>(chosenPath.size()), kMostUploadBytes);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void candybeam_upload_chosen() noexcept {
  auto chosen = std::exchange(engine::waiting, nullptr);
  if (!chosen) return;
  try {
    chosen(std::string(engine::chosenPath.data()));
  } catch (const std::exception& err) {
    std::fprintf(stderr, "candybeam: the picked file: %s\n", err.what());
  } catch (...) {
    std::fprintf(stderr, "candybeam: the picked file: unknown exception\n");
  }
}
