/*
 * Fills the labels once per showing; totals that change while the panel is open appear when it is
 * next enabled.
 */
#include "game/select/stats_panel.h"

#include <algorithm>
#include <cstddef>

#include "engine/widgets/label.h"
#include "game/screens/stats_model.h"

namespace game {

void StatsPanel::onEnable() {
  const StatsModel model(engine());
  const auto rows = StatsModel::rows();
  // Surplus rows or labels are ignored.
  for (std::size_t i = 0; i < std::min(rows.size(), Values.size()); ++i)
    if (auto* l = Values[i].get()) l->setText(model.value(rows[i].row));
}

}  // namespace game
