/*
 * Runs the built game as a child process and collects its exit status and output, beside the file
 * and picture helpers the system tests use. startGame sends the child's output to files in a
 * scratch folder and hands the process and that folder to a GameRun. Its wait() must come before
 * the output is read, since it reaps the child, loads both files and deletes the folder. Folders
 * from makeTempDir are also listed in one static object, which removes what is left at program
 * exit.
 */
#include "tests/system/run_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

namespace {

/// The folders this test program made, removed with all they hold when the program ends (a
/// folder a test made read-only is opened up again first).
class MadeFolders final {
 public:
  MadeFolders() = default;
  // A copy would delete the listed folders when it went, while tests still use them.
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    for (const std::string& dir : dirs_) {
      // The error_code overloads keep this destructor from throwing, and a folder that wait() has
      // already removed is simply passed over.
      std::error_code ec;
      // Each folder is opened up before increment() steps into it, so nested folders without
      // permissions can be walked and emptied too.
      for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
          std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                       std::filesystem::perm_options::add, ec);
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(dir, ec);
    }
  }
  void add(std::string dir) { dirs_.push_back(std::move(dir)); }

 private:
  std::vector<std::string> dirs_;
};

MadeFolders& madeFolders() {
  static MadeFolders folders;
  return folders;
}

}  // namespace

std::string makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "candybeam-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so tmpl then holds the real path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  madeFolders().add(tmpl);
  return tmpl;
}

std::pair<int, int> pngSize(const std::string& path) {
  const std::string bytes = readFile(path);
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  // 8 signature bytes, 4 of chunk length and 4 of "IHDR" put the width at 16 and the height at 20,
  // hence at least 24 bytes.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](std::size_t at) {
    int v = 0;
    // Bytes 00 00 05 00 give 0x500, or 1280. Without the cast a byte from 0x80 up could turn
    // negative and spoil the higher bits.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

GameRun startGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env) {
  const std::string dir = makeTempDir();
  const std::string outPath = dir + "/out", errPath = dir + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files, unlike pipes, cannot fill up and block a game whose output nobody reads until it ends.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv{CANDYBEAM_BINARY};
  // A run never touches the player's own progress: unless the test names a data folder, or a
  // data home of its own to look into, the run's scratch folder serves (given first, so a flag
  // missing its value stays the last word).
  const bool ownDataHome = std::any_of(env.begin(), env.end(), [](const EnvChange& c) {
    // Only a set value counts: a test that removes XDG_DATA_HOME still gets the scratch data
    // folder.
    return c.name == "XDG_DATA_HOME" && c.value;
  });
  if (!ownDataHome && std::find(args.begin(), args.end(), "--data-dir") == args.end())
    argv.insert(argv.end(), {"--data-dir", dir + "/data"});
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers reach into argv's strings, so argv must not change from here until the spawn.
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    // Variables named in env are left out here, so a change without a value removes them and one
    // with a value is added once below.
    if (std::none_of(env.begin(), env.end(), [&](const EnvChange& c) { return c.name == name; }))
      vars.push_back(var);
  }
  for (const EnvChange& c : env)
    if (c.value) vars.push_back(c.name + "=" + *c.value);
  // Nor the player's cache: the run's pictures go to its scratch folder unless the test says.
  const auto named = [&](const std::string& n) {
    // A removal counts as named here, so a test can run the game with no XDG_CACHE_HOME at all.
    return std::any_of(env.begin(), env.end(), [&](const EnvChange& c) { return c.name == n; });
  };
  if (!named("XDG_CACHE_HOME")) {
    std::erase_if(vars, [](const std::string& v) { return v.rfind("XDG_CACHE_HOME=", 0) == 0; });
    vars.push_back("XDG_CACHE_HOME=" + dir + "/cache");
  }
  std::vector<char*> cenv;
  for (auto& v : vars) cenv.push_back(v.data());
  cenv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, CANDYBEAM_BINARY, &actions, nullptr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // No GameRun exists yet to clean up the folder.
    std::filesystem::remove_all(dir);
    throw std::runtime_error("cannot start " + std::string(CANDYBEAM_BINARY));
  }
  return GameRun(pid, dir);
}

RunResult GameRun::wait() {
  RunResult r;
  if (pid_ < 0) return r;
  int wstatus = 0;
  waitpid(pid_, &wstatus, 0);
  // Marks the child as reaped, so a second wait() or the destructor does not wait on a number the
  // system may have reused.
  pid_ = -1;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = readFile(scratch_ + "/out");
  r.err = readFile(scratch_ + "/err");
  std::filesystem::remove_all(scratch_);
  return r;
}

RunResult GameRun::wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  // Looks without reaping, so wait() still collects the status.
  const auto running = [this] {
    siginfo_t info{};
    // With WNOHANG, success and a si_pid still 0 mean the child has not ended.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  };
  while (pid_ >= 0 && running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  RunResult r = wait();
  r.timedOut = killed;
  return r;
}

GameRun::~GameRun() {
  // A moved-from run holds -1 and skips this; otherwise it blocks, without a limit, until the game
  // ends.
  if (pid_ >= 0) (void)wait();
}

RunResult runGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env) {
  return startGame(args, env).wait();
}

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Picture loadPicture(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  // RGBA32 fixes the byte order as R, G, B, A in 4 bytes, which pixel() relies on. A failed
  // conversion also gives null.
  Picture rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  return rgba;
}

std::uint32_t pixel(const SDL_Surface& s, int x, int y) {
  // pitch is a row's length in bytes, padding included: at 5120, pixel (3, 2) is entry 2 * 1280 +
  // 3 = 2563. x and y must lie inside the picture.
  return static_cast<const std::uint32_t*>(s.pixels)[y * (s.pitch / 4) + x];
}

void writeQuickLevel(const std::string& path) {
  // Keep AddPoints equal to LevelMinScore: the star tests expect this one catch to give a best of
  // 10 and exactly one star.
  writeFile(path, R"({"include": ["include/level_common"], "objects": [
      {"name": "Sweet", "tag": "Candy", "position": [0, 0.5],
       "components": [{"type": "Cube", "AddPoints": 10, "Weights": 3}, {"type": "BoxCollider"},
                      {"type": "AudioSource"}]},
      {"name": "Spare", "tag": "Candy", "position": [12, -6], "components": [{"type": "Cube"}]}],
    "overrides": [{"object": "Cannon", "component": "RotateCannon",
                   "fields": {"LevelTime": 3, "LevelMinScore": 10}}]})");
}

}  // namespace testing_support
