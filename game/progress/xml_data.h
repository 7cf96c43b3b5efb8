#pragma once

#include <string_view>
#include <tuple>

#include "game/progress/xml_helper.h"

namespace game {

/// What the progress file holds: the highest level the player may start and the best score.
struct XmlData {
  int MaxAllowLevel = 0;
  int BestScore = 0;

  static constexpr std::string_view kXmlName = "XmlData";
  static constexpr auto kProperties =
      std::tuple{XmlProperty{"MaxAllowLevel", &XmlData::MaxAllowLevel},
                 XmlProperty{"BestScore", &XmlData::BestScore}};
};

}  // namespace game
