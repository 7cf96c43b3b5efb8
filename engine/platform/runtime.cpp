/*
 * Assembles a working engine from its parts. The constructor fills the component registry, gives
 * the asset library its loaders, reads the input mapping, adds the modules one by one and connects
 * the scene loader last. The options choose the audio backend, the random seed, the debug view and
 * whether text is measured with real fonts. The registry, assets and loader are members beside the
 * engine and have to outlive it.
 */
#include "engine/platform/runtime.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/font_file.h"
#include "engine/assets/strings.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_loader.h"
#include "engine/audio/music.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_notice.h"
#include "engine/gui/style.h"
#include "engine/input/input.h"
#include "engine/input/input_mapping_file.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/audio_device.h"
#include "engine/render/debug_draw.h"
#include "engine/render/font_library.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_drawing.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/widget_canvas.h"
#include "engine/widgets/widget_components.h"

namespace engine {
namespace {

// Diagnostics go to the caller's function when one is set, else to standard error, one line each.
std::unique_ptr<AudioBackend> audioBackend(const RuntimeOptions& options) {
  if (options.diagnostics) return openAudioBackend(options.headless, options.diagnostics);
  return openAudioBackend(options.headless, [](std::string_view line) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "candybeam: %.*s\n", static_cast<int>(line.size()), line.data());
  });
}

}  // namespace

void registerEngineComponents(ComponentRegistry& registry) {
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  registerAudioComponents(registry);
  registerWidgetComponents(registry);
}

// The loader is built from the registry and the assets, so the class must declare both ahead of
// it: members are built in declaration order, whatever the order of this list.
Runtime::Runtime(const RuntimeOptions& options)
    : assetDir_(options.assetDir),
      assets_(options.assetDir),
      loader_(registry_, assets_, options.assetDir / "scenes"),
      engine_(std::make_unique<Engine>()) {
  registerEngineComponents(registry_);
  addAudioLoader(assets_, assetDir_ / "sounds");
  addTextureLoader(assets_, assetDir_ / "art");
  addSkinLoader(assets_, assetDir_ / "skins");
  addFontLoader(assets_);
  // Without the file the input keeps the mapping it was made with. A bad file throws here, before
  // any module exists, and the members built so far are destroyed as usual.
  if (const auto mapping = assetDir_ / "input.json"; std::filesystem::exists(mapping))
    engine_->input().setMapping(readInputMapping(mapping));
  engine_->random().seed(options.seed);
  engine_->setDebugView(options.debugView);
  engine_->addModule(std::make_unique<Physics>(*engine_));
  engine_->addModule(std::make_unique<Tweens>(*engine_));
  engine_->addModule(std::make_unique<Audio>(*engine_, audioBackend(options)));
#ifdef __EMSCRIPTEN__
  // No threads in the page: songs render a slice of each frame instead.
  constexpr SongThreads kSongThreads = SongThreads::None;
#else
  constexpr SongThreads kSongThreads = SongThreads::Worker;
#endif
  engine_->addModule(std::make_unique<Music>(*engine_, assetDir_ / "sounds",
                                             AudioClip::kDefaultSampleRate, kSongThreads));
  engine_->addModule(std::make_unique<DebugDraw>(*engine_));
  // Kept as a reference for the text measure set further down; the engine owns the module.
  Gui& gui = engine_->addModule(std::make_unique<Gui>(*engine_));
  engine_->addModule(std::make_unique<WidgetCanvas>(*engine_));
  engine_->addModule(std::make_unique<ScreenNotice>(*engine_));
  engine_->addModule(std::make_unique<ParticleSystem>(*engine_));
  engine_->addModule(std::make_unique<SceneDrawing>(*engine_, assets_));
  engine_->addModule(std::make_unique<Strings>());  // empty until the game uses a table
  // Copies of the callback share one FontLibrary through the shared_ptr, so copying it does not
  // load the fonts again.
  if (options.fontMeasure) {
    // The measure keeps the fonts for as long as the GUI has it.
    gui.setTextMeasure([fonts = std::make_shared<FontLibrary>(standardErrorLog())](
                           std::string_view text, const GuiStyle& style) {
      // The measure takes whole sizes, so a style's size is rounded to the nearest: 12.4 becomes
      // 12 and 12.5 becomes 13.
      return fonts->measure(text, style.font, static_cast<int>(std::lround(style.fontSize)));
    });
  }
  engine_->setSceneSource(loader_.source());
}

// Members are destroyed in reverse order: the engine with its modules, then the loader, the
// registry and the assets.
Runtime::~Runtime() = default;

}  // namespace engine
