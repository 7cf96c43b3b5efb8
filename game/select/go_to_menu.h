#pragma once

#include "engine/core/component.h"

namespace game {

/// A marker that scenes carry on their way-back objects; it does nothing itself (the back keys
/// are ArrowDetect's business).
class GoToMenu final : public engine::Behaviour {};

}  // namespace game
