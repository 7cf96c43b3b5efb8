#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

/// The panel menu's "Statistics" panel: when it is shown, its value labels (one a row of
/// StatsModel, in the model's order) take the totals as they stand then, in the language in
/// effect. The rows' names are the labels' own words.
class StatsPanel final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Label>> Values;

  void onEnable() override;
};

}  // namespace game
