// Feeds arbitrary bytes to the scene loader: it must either build a scene or throw SceneError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "tests/fuzz/fuzz_runtime.h"

// The scene check looks fonts up; fontconfig keeps what its first lookup sets up where the
// leak checker does not see it (288 bytes, once per process).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// A file that breaks the loader by its depth alone is a few hundred kilobytes, far past the 4 KB
// libFuzzer starts from: this target's cap is raised to 256 KB, whatever smaller one it is given.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  constexpr long kMaxLen = 256 * 1024;
  const std::string_view flag = "-max_len=";
  long given = 0;
  for (int i = 1; i < *argc; ++i)
    if (const std::string_view a = (*argv)[i]; a.substr(0, flag.size()) == flag)
      given = std::strtol(a.data() + flag.size(), nullptr, 10);  // the last one counts
  if (given >= kMaxLen) return 0;
  // libFuzzer reads the flags after this returns, and a later flag wins; the list must outlive
  // the run.
  static std::string raised = std::string(flag) + std::to_string(kMaxLen);
  static std::vector<char*> args(*argv, *argv + *argc);
  args.push_back(raised.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto scene = fuzzing::gameRuntime().loader().readText(text, "fuzz.json");
    (void)scene;
  } catch (const engine::SceneError&) {
  }
  return 0;
}
