/*
 * Connects the game to the engine in four separate steps: the component registry learns the type
 * and field names scene files may use, an engine receives the game's modules, the scene names are
 * listed by index, and the statics that outlive a scene are put back. Components are registered
 * either here or through the register calls of the select, menu, editor and overlay code. The
 * quoted names are the scene files' spelling, so a C++ member can be renamed freely, but changing
 * its string breaks every scene that uses it.
 */
#include "game/game_setup.h"

#include <memory>

#include "engine/assets/registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/text_label.h"
#include "engine/assets/texture.h"
#include "engine/widgets/button.h"
#include "game/access/caption_board.h"
#include "game/access/contrast_look.h"
#include "game/access/flash_limit.h"
#include "game/access/switch_scan.h"
#include "game/editor/editor_components.h"
#include "game/lang/language.h"
#include "game/menu/menu_components.h"
#include "game/menu/menu_variant.h"
#include "game/menu/panel_switch.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/overlay/overlay_components.h"
#include "game/play/cube.h"
#include "game/play/lightning_bolt.h"
#include "game/play/move_loop.h"
#include "game/play/path_point.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "game/progress/gui_manager.h"
#include "game/progress/gui_result.h"
#include "game/progress/level_scores.h"
#include "game/progress/level_stars.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "game/progress/show_result.h"
#include "game/select/select_components.h"
#include "game/stats/play_stats.h"

namespace game {
namespace {

/// A cannon's reference to an object that must carry a `C` for the cannon to work.
template <class C, engine::ObjectRef RotateCannon::*member>
void withComponent(RotateCannon& cannon, const nlohmann::json& j, engine::LoadContext& ctx) {
  // The member pointer is a template argument, so each use is a plain function that .custom can
  // take without a capture. The lambda accepts an object only if it carries a C. The text from
  // typeid differs between compilers, so use it for messages at most and never compare it.
  engine::readComponentRef(
      j, cannon.*member, ctx, [](engine::Object& o) { return o.getComponent<C>() != nullptr; },
      typeid(C).name());
}

}  // namespace

void registerGameComponents(engine::ComponentRegistry& r) {
  r.add<Score>("Score");
  // levelBlockJson writes Candy, AddPoints, AddTime, Weights, RunMove, pos, Delay, ExplosionDelay,
  // counterText, particleExlopsion and Zvuky under these exact strings, odd spellings included.
  // Change a name in both places and in the scene files together.
  r.add<Cube>("Cube")
      .field("Candy", &Cube::Candy)
      .field("AddPoints", &Cube::AddPoints)
      .field("AddTime", &Cube::AddTime)
      .field("Weights", &Cube::Weights)
      .field("RunMove", &Cube::RunMove)
      .field("pos", &Cube::pos)
      .field("Delay", &Cube::Delay)
      .field("ExplosionDelay", &Cube::ExplosionDelay)
      .field("counterText", &Cube::counterText)
      .field("particleExlopsion", &Cube::particleExlopsion)
      .field("Zvuky", &Cube::Zvuky)
      .check("Zvuky", [](const Cube& c, engine::LoadContext& ctx) {
        // The clip count matters for the two exploding kinds alone; for the other kinds this check
        // passes whatever the length of Zvuky, even when it is empty.
        if (c.Candy == Cube::CandyType::explosion || c.Candy == Cube::CandyType::autoExplosion)
          engine::requireEntries(c.Zvuky.size(), Cube::kBurstClipCount, "clip", ctx);
      });
  r.add<LightningBolt>("LightningBolt").field("target", &LightningBolt::target);
  r.add<MoveLoop>("MoveLoop").field("RunMove", &MoveLoop::RunMove);
  r.add<PathPoint>("PathPoint");
  r.add<Levels>("Levels");
  registerSelectComponents(r);
  registerMenuComponents(r);
  registerEditorComponents(r);
  r.add<PanelSwitch>("PanelSwitch")
      .field("Show", &PanelSwitch::Show)
      .field("Hide", &PanelSwitch::Hide)
      .field("Select", &PanelSwitch::Select)
      .method("Switch", &PanelSwitch::Switch);
  r.add<MenuVariant>("MenuVariant")
      .field("TouchMenu", &MenuVariant::TouchMenu)
      .field("PanelMenu", &MenuVariant::PanelMenu);
  r.add<GuiManager>("GuiManager")
      .field("WinPanel", &GuiManager::WinPanel)
      .field("LostPanel", &GuiManager::LostPanel)
      .method("OnRepeat", &GuiManager::OnRepeat)
      .method("OnNext", &GuiManager::OnNext)
      .method("OnHome", &GuiManager::OnHome)
      .method("OnWatch", &GuiManager::OnWatch);
  r.add<LevelStars>("LevelStars")
      .field("TwoStars", &LevelStars::TwoStars)
      .field("ThreeStars", &LevelStars::ThreeStars);
  r.add<GuiResult>("GuiResult")
      .field("Target", &GuiResult::Target)
      .field("Best", &GuiResult::Best)
      .field("Assisted", &GuiResult::Assisted)
      .field("Place", &GuiResult::Place)
      .field("Stars", &GuiResult::Stars)
      .field("Star", &GuiResult::Star)
      .field("StarOff", &GuiResult::StarOff)
      .field("StarSound", &GuiResult::StarSound)
      .field("StarDelay", &GuiResult::StarDelay);
  r.add<ShowResult>("ShowResult")
      .field("textScoreZ0", &ShowResult::textScoreZ0)
      .field("textScoreZ1", &ShowResult::textScoreZ1)
      .field("textScoreSmallZ0", &ShowResult::textScoreSmallZ0)
      .field("textScoreSmallZ1", &ShowResult::textScoreSmallZ1)
      .field("blackTexture", &ShowResult::blackTexture)
      .field("Star", &ShowResult::Star)
      .field("StarOff", &ShowResult::StarOff)
      .field("ButtonStyleNextLevel", &ShowResult::ButtonStyleNextLevel)
      .field("ButtonStyleRptLevel", &ShowResult::ButtonStyleRptLevel)
      .field("ButtonStyleFB", &ShowResult::ButtonStyleFB);
  registerOverlayComponents(r);
  // Laser, Player and Paka go through withComponent because an object without the bolt or the
  // animator would be no use to the cannon. The fields without a .required line, such as pause or
  // LevelTime, may be left out of a scene.
  r.add<RotateCannon>("RotateCannon")
      .field("LevelMinScore", &RotateCannon::LevelMinScore)
      .field("LevelTime", &RotateCannon::LevelTime)
      .field("Zvuky", &RotateCannon::Zvuky)
      .check("Zvuky",
             [](const RotateCannon& c, engine::LoadContext& ctx) {
               // This holds for every cannon, with no condition on its other fields, unlike the
               // check on Cube.
               engine::requireEntries(c.Zvuky.size(), RotateCannon::kClipCount, "clip", ctx);
             })
      .field("stepAngle", &RotateCannon::stepAngle)
      .field("StartTransform", &RotateCannon::StartTransform)
      .field("EndTransform", &RotateCannon::EndTransform)
      .custom("Laser", withComponent<LightningBolt, &RotateCannon::Laser>)
      .custom("Player", withComponent<engine::Animator, &RotateCannon::Player>)
      .custom("Paka", withComponent<engine::Animator, &RotateCannon::Paka>)
      .field("hviezdicky", &RotateCannon::hviezdicky)
      .field("pause", &RotateCannon::pause)
      // The cannon follows these every frame of play: a scene that leaves one out is refused
      // here rather than failing on each frame it runs.
      .required("StartTransform")
      .required("EndTransform")
      .required("Laser")
      .required("Player")
      .required("Paka")
      .required("hviezdicky");
}

// Each module is built with the engine that then owns it, so it can keep a plain reference to that
// engine. Callers look a module up by its type: without the line for Language, Language::of would
// throw. The string table is not added here, and until the engine has one Language loads no words.
void addGameServices(engine::Engine& engine) {
  engine.addModule(std::make_unique<Language>(engine));
  engine.addModule(std::make_unique<Settings>(engine));
  engine.addModule(std::make_unique<LevelScores>(engine));
  engine.addModule(std::make_unique<PlayStats>(engine));
  engine.addModule(std::make_unique<CaptionBoard>(engine));
  engine.addModule(std::make_unique<SwitchScan>(engine));
  engine.addModule(std::make_unique<ContrastLook>(engine));
  engine.addModule(std::make_unique<FlashLimit>(engine));
}

// The position in the list is the scene index. The loop starts at 1 because "Menu" already holds
// index 0, so "Level7" lands at 7 and, with kLevelCount at 45, "Level45" at 45. "MyLevels" is then
// 46 and "Editor" 47, 48 names in all.
std::vector<std::string> sceneList() {
  std::vector<std::string> names{"Menu"};
  for (int i = 1; i <= kLevelCount; ++i) names.push_back("Level" + std::to_string(i));
  // These two come after the levels so that the level number and the index stay equal. Raising
  // kLevelCount moves both of them up, so code should not hold on to their indices as fixed
  // numbers.
  names.insert(names.end(), {"MyLevels", "Editor"});  // the player's own levels and the editor
  return names;
}

// The list is kept by hand: a new static that lives across scenes needs a line here, or its value
// from one run leaks into the next.
void resetGameStatics() {
  Score::resetStatics();
  Levels::resetStatics();
  // These flags are plain statics without a reset function of their own. A run that ended while
  // paused would otherwise leave IsPause true for the run after it.
  GuiPauseButton::IsShowing = false;
  GuiPauseButton::IsPause = false;
  GuiScore::IsShowing = false;
  GuiStartCounter::resetStatics();
}

}  // namespace game
