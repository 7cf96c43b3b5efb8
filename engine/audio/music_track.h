#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

/// Which song a scene plays: when the scene starts it asks the Music module for `clip`. A
/// song that already plays from the scene before goes on without a break.
class MusicTrack final : public Behaviour {
 public:
  /// The song's name: assets/sounds/NAME.json.
  std::string clip;

  void start() override;
};

}  // namespace engine
