/*
 * Ties component names and field names to the overlay's C++ types and members, so that authored
 * data can create and fill them. The strings are the names that data uses, odd spellings included:
 * changing one means changing the data with it, while a member can be renamed freely if its string
 * stays. Registration has to come before anything looks these components up.
 */
#include "game/overlay/overlay_components.h"

#include "engine/assets/registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/gui/style.h"
#include "engine/assets/texture.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/fire_hint.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_pause_menu.h"
#include "game/overlay/gui_pause_text.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_score_target.h"
#include "game/overlay/gui_start_counter.h"
#include "game/overlay/reward_popup.h"
#include "game/progress/gui_button_animation.h"
#include "game/progress/points_animation.h"

namespace game {

void registerOverlayComponents(engine::ComponentRegistry& r) {
  r.add<CameraFade>("CameraFade")
      .field("LoadingTexture", &CameraFade::LoadingTexture)
      .field("BackBroundTexture", &CameraFade::BackBroundTexture)
      .field("LoadingStyleZ1", &CameraFade::LoadingStyleZ1)
      .field("LoadingStyleZ0", &CameraFade::LoadingStyleZ0);
  // StartTime and StartDelay are not bound here: they are per-thread statics that code sets, not
  // values belonging to one component.
  r.add<GuiStartCounter>("GuiStartCounter")
      .field("StyleStartCounterZ1", &GuiStartCounter::StyleStartCounterZ1)
      .field("StyleStartCounterZ0", &GuiStartCounter::StyleStartCounterZ0)
      .field("StyleTargetCounterZ1", &GuiStartCounter::StyleTargetCounterZ1)
      .field("StyleTargetCounterZ0", &GuiStartCounter::StyleTargetCounterZ0)
      .field("Zvuky", &GuiStartCounter::Zvuky)
      .check("Zvuky", [](const GuiStartCounter& c, engine::LoadContext& ctx) {
        // timerOneSec() plays index 1 for numerals and index 0 for "GO!", both through at(). With
        // a single clip, a countdown from 3 would throw at its first numeral, so a short list is
        // caught at loading instead.
        engine::requireEntries(c.Zvuky.size(), GuiStartCounter::kClipCount, "clip", ctx);
      });
  r.add<FireHint>("FireHint")
      .field("HintStyleZ1", &FireHint::HintStyleZ1)
      .field("HintStyleZ0", &FireHint::HintStyleZ0);
  r.add<GuiScore>("GuiScore")
      .field("Points", &GuiScore::Points)
      .field("TimeTexture", &GuiScore::TimeTexture)
      .field("ScoreStyleZ0", &GuiScore::ScoreStyleZ0)
      .field("ScoreStyleZ1", &GuiScore::ScoreStyleZ1);
  // Only the two styles are authored; the line's offset and height are constants in the class.
  r.add<GuiScoreTarget>("GuiScoreTarget")
      .field("TargetStyleZ0", &GuiScoreTarget::TargetStyleZ0)
      .field("TargetStyleZ1", &GuiScoreTarget::TargetStyleZ1);
  r.add<GuiPauseButton>("GuiPauseButton")
      .field("myGUISkin", &GuiPauseButton::myGUISkin)
      .field("Mute", &GuiPauseButton::Mute)
      .field("Menu", &GuiPauseButton::Menu)
      .field("Pause", &GuiPauseButton::Pause);
  r.add<GuiPauseMenu>("GuiPauseMenu")
      .field("myGUISkin", &GuiPauseMenu::myGUISkin)
      .field("Resume", &GuiPauseMenu::Resume)
      .field("Menu", &GuiPauseMenu::Menu)
      .field("Settings", &GuiPauseMenu::Settings)
      .field("SettingsCard", &GuiPauseMenu::SettingsCard)
      .field("SettingsStep", &GuiPauseMenu::SettingsStep)
      .field("SettingsBack", &GuiPauseMenu::SettingsBack)
      .field("CaptionStyleZ1", &GuiPauseMenu::CaptionStyleZ1)
      .field("CaptionStyleZ0", &GuiPauseMenu::CaptionStyleZ0);
  // These field names match GuiStartCounter's, but they are bound to this class's own members, so
  // the two components are styled separately.
  r.add<GuiPauseText>("GuiPauseText")
      .field("StyleStartCounterZ1", &GuiPauseText::StyleStartCounterZ1)
      .field("StyleStartCounterZ0", &GuiPauseText::StyleStartCounterZ0);
  // Muzzle may stay unset: popup() then places labels from this object's own position. Size and
  // Ceiling work together in placeFor(): with the defaults a label is 0.7 x 1.2 = 0.84 high, so
  // its centre starts no higher than 5.85 - 1.2 - 0.42 = 4.23.
  r.add<RewardPopups>("RewardPopups")
      .field("Muzzle", &RewardPopups::Muzzle)
      .field("KeepClear", &RewardPopups::KeepClear)
      .field("Ceiling", &RewardPopups::Ceiling)
      .field("PointsColor", &RewardPopups::PointsColor)
      .field("SourColor", &RewardPopups::SourColor)
      .field("TimeColor", &RewardPopups::TimeColor)
      .field("Size", &RewardPopups::Size);
  // Has no fields, since RewardPopups::popup() adds it in code and its lifetime and rise are
  // constants.
  r.add<RewardPopup>("RewardPopup");
  r.add<PointsAnimation>("PointsAnimation")
      .field("particleAddPoints", &PointsAnimation::particleAddPoints)
      .field("particleAddTime", &PointsAnimation::particleAddTime);
  r.add<GuiButtonAnimation>("GuiButtonAnimation")
      .field("particlePause", &GuiButtonAnimation::particlePause)
      .field("particleMute", &GuiButtonAnimation::particleMute);
}

}  // namespace game
