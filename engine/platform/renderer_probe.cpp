#include "engine/platform/renderer_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderer_choice.h"

namespace engine {
namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr int kStopCheckMs = 20;  // how often a wait looks whether it should give up
constexpr std::size_t kMostReportBytes = 4096;

/// One line of the report: a string the driver gave, with no line breaks of its own.
std::string oneLine(const char* text) {
  std::string s = text ? text : "";
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

/// The current context's GL_VENDOR, GL_RENDERER and GL_VERSION, when SDL's renderer of that name
/// draws through OpenGL (it leaves its context current); empty strings otherwise.
std::vector<std::string> glStrings(std::string_view sdlRendererName) {
  if (sdlRendererName.rfind("opengl", 0) != 0) return {"", "", ""};
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  std::vector<std::string> out;
  for (const unsigned int name : {0x1F00u, 0x1F01u, 0x1F02u}) {  // vendor, renderer, version
    const unsigned char* text = getString ? getString(name) : nullptr;
    out.push_back(oneLine(reinterpret_cast<const char*>(text)));
  }
  return out;
}

/// The child's whole life: open video, a hidden window and an accelerated renderer, report
/// "ANSWER\nDRIVER\nVENDOR\nRENDERER\nVERSION\n" with ANSWER 1 (CPU) or 0, or "?\n".
[[noreturn]] void probeAndExit(int fd) {
  std::string message = "?\n";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
      if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        const auto gl = glStrings(info.name ? info.name : "");
        if (!gl[1].empty()) {
          message = std::string(isSoftwareRasteriser(gl[1]) ? "1" : "0") + "\n" +
                    oneLine(SDL_GetCurrentVideoDriver()) + "\n" + gl[0] + "\n" + gl[1] + "\n" +
                    gl[2] + "\n";
        }
      }
    }
  }
  message.resize(std::min(message.size(), kMostReportBytes));
  std::string_view left = message;
  while (!left.empty()) {
    const ssize_t n = ::write(fd, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  // No destructors, no atexit handlers: they belong to the parent.
  ::_exit(0);
}

/// The report in the child's message; nothing for "?" or anything short or malformed.
std::optional<ProbeReport> parseReport(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() != 5 || (lines[0] != "0" && lines[0] != "1")) return std::nullopt;
  return ProbeReport{lines[1], lines[2], lines[3], lines[4], lines[0] == "1"};
}

}  // namespace

RendererProbe::RendererProbe() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (child == 0) {
    ::close(fds[0]);
    probeAndExit(fds[1]);
  }
  ::close(fds[1]);
  pid_ = child;
  fd_ = fds[0];
}

RendererProbe::~RendererProbe() { endChild(); }

void RendererProbe::endChild() {
  if (pid_ < 0) return;
  ::close(fd_);
  ::kill(pid_, SIGKILL);  // one that hangs in a driver must not outlive the game
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  fd_ = -1;
}

void RendererProbe::background() {
  constexpr int kBackgroundNice = 10;
  if (pid_ >= 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid_), kBackgroundNice);
}

std::optional<ProbeReport> RendererProbe::report(const std::atomic<bool>& stop) {
  if (pid_ < 0) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  std::string text;
  bool ended = false;
  while (!ended && !stop.load() && text.size() < kMostReportBytes) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, kStopCheckMs)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;  // the child wrote all it had and went
    } else {
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  endChild();
  if (!ended) return std::nullopt;
  return parseReport(text);
}

}  // namespace engine
