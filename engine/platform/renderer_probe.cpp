#include "engine/platform/renderer_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/renderer_choice.h"

namespace engine {
namespace {

constexpr int kAnswerWaitMs = 3000;

/// The child's whole life: open video, a hidden window and an accelerated renderer, answer.
[[noreturn]] void probeAndExit(int fd) {
  char answer = '?';
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
      const std::string gl = Renderer::acceleratedGlName(WindowHandle{w});
      if (!gl.empty()) answer = isSoftwareRasteriser(gl) ? '1' : '0';
    }
  }
  while (::write(fd, &answer, 1) < 0 && errno == EINTR) {
  }
  // No destructors, no atexit handlers: they belong to the parent.
  ::_exit(0);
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

RendererProbe::~RendererProbe() {
  if (asked_ || pid_ < 0) return;
  ::close(fd_);
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::optional<bool> RendererProbe::answer() {
  if (asked_ || pid_ < 0) return answer_;
  asked_ = true;
  char c = '?';
  pollfd pfd{fd_, POLLIN, 0};
  if (::poll(&pfd, 1, kAnswerWaitMs) == 1 && ::read(fd_, &c, 1) == 1) {
    if (c == '1') answer_ = true;
    if (c == '0') answer_ = false;
  }
  ::close(fd_);
  ::kill(pid_, SIGKILL);  // one that hangs in a driver must not outlive the game
  ::waitpid(pid_, nullptr, 0);
  return answer_;
}

}  // namespace engine
