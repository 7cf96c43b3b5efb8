#include "engine/platform/sdl_loop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "engine/input/input.h"
#include "engine/platform/input_feed.h"
#ifdef __ANDROID__
#include "engine/platform/android_ui_mode.h"
#endif
#include "engine/platform/data_folder.h"
#include "engine/platform/renderer_probe.h"
#include "engine/platform/renderer_probe_cache.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/window_fit.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

void diagnostic(const std::string& line) { std::fprintf(stderr, "candybeam: %s\n", line.c_str()); }

// The icon the desktop shows for the window, drawn from the game's SVG; without it the window
// still plays, with a line on the diagnostics.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& svg) {
  constexpr int kIconSide = 128;
  constexpr std::size_t kMaxIconBytes = 1 << 20;
  std::string bytes;
  try {
    bytes = readRegularFile(svg, kMaxIconBytes);
  } catch (const FileReadError& e) {
    diagnostic(std::string("no window icon: ") + e.what());
    return;
  }
  std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> file(
      SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
      file ? IMG_LoadSizedSVG_RW(file.get(), kIconSide, kIconSide) : nullptr, SDL_FreeSurface);
  if (!icon) {
    diagnostic("no window icon: " + escaped(svg.string(), kMessageLength) + ": " + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
}

// A remembered placement as the screens now are: at least a small window, at most the screen
// it is on; where it overlaps no screen enough to grab it (a monitor since unplugged), centred.
WindowPlacement onAScreen(const WindowPlacement& wanted) {
  constexpr int kLeast = 320, kGrip = 64;
  WindowPlacement p = wanted;
  p.width = std::max(p.width, kLeast);
  p.height = std::max(p.height, kLeast * 9 / 16);
  const SDL_Rect placed{p.x, p.y, p.width, p.height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0) continue;
    SDL_Rect shared{};
    if (SDL_IntersectRect(&placed, &bounds, &shared) && shared.w >= kGrip && shared.h >= kGrip) {
      p.width = std::min(p.width, bounds.w);
      p.height = std::min(p.height, bounds.h);
      return p;
    }
  }
  SDL_Rect first{0, 0, p.width, p.height};
  SDL_GetDisplayUsableBounds(0, &first);
  p.width = std::min(p.width, first.w);
  p.height = std::min(p.height, first.h);
  p.x = first.x + (first.w - p.width) / 2;
  p.y = first.y + (first.h - p.height) / 2;
  return p;
}

bool driverAskedFor(std::string_view driver) {
  const char* env = SDL_getenv("SDL_VIDEODRIVER");
  return env && driver == env;
}

}  // namespace

struct SdlLoop::Impl {
  Engine* engine = nullptr;
  SDL_Window* window = nullptr;
  Renderer* renderer = nullptr;  // a module of the engine; its device goes before the window
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  SdlEventTranslator translator;
  bool controllersOn = false;
  bool fullscreen = false;
  WindowPlacement windowed;  // where the window was before it went fullscreen
  bool screenKeptOn = false;
  double framePeriod = 1.0 / 60.0;
  RendererChoice rendererChoice = RendererChoice::Auto;
  // Auto: works out the choice while the window opens, or takes the one kept in the cache
  std::unique_ptr<CachedRendererProbe> probe;
  bool paceFrames = true;
  // The run under way.
  InputFeed* runFeed = nullptr;
  double ticksPerSecond = 1.0;
  Uint64 frameStart = 0;
  float dt = 0;
  long frames = 0;

  void open(const WindowOptions& options) {
    rendererChoice = options.renderer;
    paceFrames = options.paceFrames;
    // The screen may sleep unless the game asks otherwise (SDL would keep it awake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The mouse never pretends to be a finger; fingers still move the mouse, which we drop.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back key comes to the game as a key instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Only SDL's software renderer draws through the window surface; uploading that surface
    // without OpenGL is several times faster on a virtual display. Accelerated ones ignore it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a Wayland session, probing for one only prints libwayland's complaint.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
#endif
    // Before this process opens its own display connection: the child must not share it.
    if (rendererChoice == RendererChoice::Auto) {
      const auto cache = cacheFolder();
      probe = std::make_unique<CachedRendererProbe>(
          std::make_unique<RendererProbe>(),
          ProbeCacheFile(cache.empty() ? cache : cache / "renderer.json", diagnostic),
          CachedRendererProbe::currentDisplay());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw WindowError(std::string("cannot open the window: ") + SDL_GetError());
    // With no display SDL falls back to drawing into memory: that is no window for a player.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0 && !driverAskedFor("offscreen")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw NoDisplayError(
          "cannot open the window: no display (DISPLAY is not set?); "
          "use --headless to run without one");
    }
    // On the first screen, whole: a size asked for that is larger than the screen is made to fit.
    WindowPlacement at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height};
    // The dummy and offscreen drivers have no screen to fit: their "display" is a made-up mode
    // that takes a window of any size.
    const bool realScreen = !driver || (std::strcmp(driver, "dummy") != 0 &&
                                        std::strcmp(driver, "offscreen") != 0);
    if (SDL_Rect usable{}; realScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0)
      at = fitWindow(options.width, options.height, {usable.x, usable.y, usable.w, usable.h});
    window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
      const std::string why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw WindowError("cannot open the window: " + why);
    }
    if (!options.icon.empty()) setWindowIcon(window, options.icon);
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
      framePeriod = 1.0 / mode.refresh_rate;

    // Controllers are a bonus: the game plays on without them.
    controllersOn = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersOn) diagnostic(std::string("no game controllers: ") + SDL_GetError());
  }

  void attach(Engine& e, AssetLibrary& a) {
    engine = &e;
    try {
      std::string_view why = "asked for";
      if (probe) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const auto found = probe->answer(driver ? driver : "");
        if (found.onCpu) {
          rendererChoice = *found.onCpu ? RendererChoice::Software : RendererChoice::Gpu;
          why = found.cached ? "OpenGL draws on the CPU here (cached)"
                             : "OpenGL draws on the CPU here";
          if (found.cached && !*found.onCpu)
            diagnostic("renderer: OpenGL draws on a GPU here (cached)");
        }
        // On a cache hit the probe checks the cached answer in the background until the window
        // closes.
        if (!found.cached) probe.reset();
      }
      renderer = &e.addModule(std::make_unique<Renderer>(e, a, WindowHandle{window}, rendererChoice, why));
      // An idle screen (a menu waiting for a touch) then costs next to nothing.
      renderer->setSkipUnchangedFrames(true);
      renderer->setPartialRedraw(true);  // the software renderer mends only what changed
    } catch (const std::runtime_error& err) {
      throw WindowError(std::string("cannot draw into the window: ") + err.what());
    }
    PlatformInfo& p = e.platform();
    // SDL_OpenURL waits for the system's opener (a browser that is slow to start, or fails to):
    // on a thread of its own, so the frames and the keys go on meanwhile.
    const UrlOpener opener(
        [](const std::string& url) -> std::optional<std::string> {
          if (SDL_OpenURL(url.c_str()) == 0) return std::nullopt;
          return std::string(SDL_GetError());
        },
        [](std::string_view line) { diagnostic(std::string(line)); });
    p.openUrl = [opener](const std::string& url) { opener.open(url); };
    p.setFullscreen = [this](bool on) {
      if (on != fullscreen) toggleFullscreen();
    };
#ifdef __ANDROID__
    p.askTelevision = androidIsTelevision;
#endif
    e.input().setTouchSupported(SDL_GetNumTouchDevices() > 0);
    // Shown only once it stands where the player left it, so it never jumps there.
    if (p.windowPlacement) {
      const WindowPlacement at = onAScreen(*p.windowPlacement);
      SDL_SetWindowSize(window, at.width, at.height);
      SDL_SetWindowPosition(window, at.x, at.y);
    }
    SDL_ShowWindow(window);
    updateSizes();
    // The game may have asked for fullscreen before the window was there.
    if (p.fullscreen) toggleFullscreen();
  }

  void close() {
    if (engine) {
      engine->platform().setFullscreen = nullptr;
      engine->platform().fullscreenChanged = nullptr;
    }
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
    controllers.clear();
    probe.reset();  // a check still under way gives up
    if (controllersOn) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersOn = false;
    if (renderer) renderer->releaseDevice();
    renderer = nullptr;
    if (window) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    window = nullptr;
  }

  /// The viewport follows what the renderer draws on, which is the picture the player sees;
  /// the mouse, which comes in window coordinates, is mapped onto the same pixels.
  void updateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Viewport& viewport = engine->platform().viewport;
    viewport = Viewport::fit(renderer->width(), renderer->height());
    translator.setSizes(ww, wh, viewport.width, viewport.height);
  }

  void pumpEvents(InputFeed& feed) {
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // SDL announces the controllers present at start-up as well; one opening each.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (!controllers.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
        continue;
      }
      if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (const auto it = controllers.find(e.cdevice.which); it != controllers.end()) {
          SDL_GameControllerClose(it->second);
          controllers.erase(it);
        }
        translator.controllerRemoved(e.cdevice.which, events);
      } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                               e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
        // A display of another density changes the pixels without changing the window's size.
        updateSizes();
        renderer->invalidate();
      }
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
           e.window.event == SDL_WINDOWEVENT_RESTORED))
        renderer->invalidate();
      translator.translate(e, events);
      for (const InputEvent& ev : events) {
        feed.feed(ev);
        if (ev.type == InputEvent::Type::KeyDown && ev.key == Key::F11) {
          toggleFullscreen();
          if (const auto& told = engine->platform().fullscreenChanged) told(fullscreen);
        }
      }
      events.clear();
    }
  }

  [[nodiscard]] WindowPlacement placement() const {
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    return p;
  }

  void toggleFullscreen() {
    if (!fullscreen) windowed = placement();
    fullscreen = !fullscreen;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      diagnostic(std::string("cannot switch fullscreen: ") + SDL_GetError());
      fullscreen = !fullscreen;
      engine->platform().fullscreen = fullscreen;
      return;
    }
    // With no window manager to size it back, SDL takes the window for as large as the screen
    // after leaving fullscreen, while it never grew: ask for the size it had.
    if (!fullscreen) SDL_SetWindowSize(window, windowed.width, windowed.height);
    engine->platform().fullscreen = fullscreen;
    updateSizes();
    renderer->invalidate();
  }

  void keepScreenOn() {
    const bool want = engine->platform().keepScreenOn;
    if (want == screenKeptOn) return;
    screenKeptOn = want;
    want ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
};

SdlLoop::SdlLoop(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->open(options);
}

SdlLoop::~SdlLoop() { impl_->close(); }

void SdlLoop::attach(Engine& engine, AssetLibrary& assets) { impl_->attach(engine, assets); }

long SdlLoop::run(InputFeed& feed) {
  start(feed);
  while (step()) {
  }
  return finish();
}

void SdlLoop::start(InputFeed& feed) {
  Impl& s = *impl_;
  if (!s.engine) throw std::logic_error("SdlLoop::start before attach");
  s.runFeed = &feed;
  s.ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  s.frameStart = SDL_GetPerformanceCounter();
  s.dt = static_cast<float>(s.framePeriod);
  s.frames = 0;
}

bool SdlLoop::step() {
  Impl& s = *impl_;
  if (!s.runFeed) throw std::logic_error("SdlLoop::step before start");
  Engine& engine = *s.engine;
  if (engine.quitRequested()) return false;
  const long n = s.frames;
  // With runFrame set, the input's new frames are its business (see runFrame).
  if (!runFrame) engine.input().beginFrame();
  s.updateSizes();
  s.runFeed->startFrame(n);
  s.pumpEvents(*s.runFeed);
  if (engine.quitRequested()) return false;
  s.keepScreenOn();

  if (runFrame)
    runFrame(engine, s.dt);
  else
    engine.frame(s.dt);
  if (afterFrame) afterFrame(n);
  // Drawing runs after the frame, under the same guard as the game's hooks: a picture or a
  // font that fails costs a frame and a line on the diagnostics, not the run.
  bool shown = false;
  guarded(s.renderer->diagnostics(), GuardLog::Exception, [&] { shown = s.renderer->present(); });
  ++s.frames;

  // Vsync paces the loop where it works; elsewhere (a virtual display, the software renderer,
  // which has none) this keeps it from spinning faster than the screen. A frame that showed
  // nothing new waits for input instead, which wakes it at once.
  const auto secondsSince = [&](Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / s.ticksPerSecond;
  };
  const double spent = secondsSince(s.frameStart);
  if (s.paceFrames && spent < s.framePeriod - 0.002) {
    const auto ms = static_cast<int>((s.framePeriod - spent) * 1000.0);
    shown ? SDL_Delay(static_cast<Uint32>(ms)) : static_cast<void>(SDL_WaitEventTimeout(nullptr, ms));
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  s.dt = std::min(static_cast<float>(static_cast<double>(now - s.frameStart) / s.ticksPerSecond),
                  kMaxFrameTime);
  s.frameStart = now;
  return !engine.quitRequested();
}

long SdlLoop::finish() {
  Impl& s = *impl_;
  if (!s.engine) throw std::logic_error("SdlLoop::finish before attach");
  if (const auto& told = s.engine->platform().windowPlaced)
    told(s.fullscreen ? s.windowed : s.placement());
  s.runFeed = nullptr;
  return s.frames;
}

void SdlLoop::saveScreenshot(const std::filesystem::path& file) {
  if (!impl_->renderer) throw std::logic_error("SdlLoop::saveScreenshot before attach");
  impl_->renderer->saveScreenshot(file);
}

}  // namespace engine
