/*
 * Hands out the web address that the build supplies as a macro.
 */
#include "game/menu/home_page.h"

namespace game {

const char* homePage() { return CANDYBEAM_HOMEPAGE; }

}  // namespace game
