#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace engine {
class AudioClip;
class TextLabel;
class Tweens;
}  // namespace engine

namespace game {

/// A candy block: the cannon's target. Pays points or seconds when the cannon pulls it in;
/// explosive kinds burst instead and knock out the blocks around them.
class Cube final : public engine::Behaviour {
 public:
  enum class CandyType : int { score = 0, time = 1, explosion = 2, autoExplosion = 3, bonus = 4 };

  static constexpr float kDamageRadius = 3;
  static constexpr float kRemoveDelay = 2;

  CandyType Candy = CandyType::score;
  int AddPoints = 5;
  int AddTime = 0;
  /// Pull factor: the cannon pulls the block at Weights x 1.5 units a second.
  float Weights = 0;
  /// The block slides back and forth; the cannon clears it on a catch.
  bool RunMove = false;
  /// Offset of the back-and-forth motion.
  engine::Vec2 pos{5, 0};
  /// Seconds before the motion starts.
  float Delay = 1;
  /// Countdown of an autoExplosion block, in seconds of physics-step time.
  float ExplosionDelay = 30;
  engine::Ref<engine::TextLabel> counterText;
  engine::TemplateRef particleExlopsion;
  /// Index 0: the burst sound.
  std::vector<std::shared_ptr<const engine::AudioClip>> Zvuky;
  /// Entries of Zvuky an explosive block plays by index; other kinds never play one.
  static constexpr std::size_t kBurstClipCount = 1;

  void start() override;
  /// A block at rest (no RunMove, no countdown) then sleeps through the steps until a tween
  /// starts on it: code that turns one into a countdown block must wake it (wakeFixedUpdate).
  void fixedUpdate() override;

  /// Bursts with a sound, a camera shake and damage to the neighbours.
  void ExplosionWithDamage();
  /// Knocked out by a neighbour's burst: effect, shrink, removal in 2 s.
  void Explosion();

  /// The countdown label's text for `seconds` left ("{0:00}": nearest whole, two digits).
  [[nodiscard]] static std::string formatCountdown(float seconds);

 private:
  void ExplosionDamage(const engine::Vec3& center, float radius);
  void effect(const engine::TemplateRef& particle);
  void playBurstSound();

  engine::ObjectRef MainCamera;
  bool rumTmpTime = true;
  engine::Tweens* tweens_ = nullptr;   // found once: modules live as long as the engine
  std::uint64_t tweensStoppedAt_ = 0;  // the tweens' next id when this block last stopped them
};

}  // namespace game

template <>
struct engine::EnumNames<game::Cube::CandyType> {
  static const std::vector<std::pair<std::string, int>>& names() {
    static const std::vector<std::pair<std::string, int>> n = {
        {"score", 0}, {"time", 1}, {"explosion", 2}, {"autoExplosion", 3}, {"bonus", 4}};
    return n;
  }
};
