#include "game/select/go_to_menu.h"

// GoToMenu has no behaviour of its own; this file keeps the one-pair-per-class layout.
