/*
 * Keeps the fixed content of the credits and the tutorial in constant tables and hands it out as
 * read-only spans. The tables live as long as the program, so a caller may hold a span without
 * owning or copying anything. The line tables come before the page table, whose entries point into
 * them. Array sizes are deduced, so an added row lengthens its span by itself.
 */
#include "game/menu/menu_pages.h"

#include <array>

namespace game {
namespace {

// The three roles share one key for the maker, so a single translated string names them all.
constexpr std::array kTeam{
    CreditsRole{"credits.design", "credits.team"},
    CreditsRole{"credits.art", "credits.team"},
    CreditsRole{"credits.music", "credits.team"},
};

// Names are shown as they stand, licences are looked up: four entries share the key credits.mit,
// so its wording is kept in one place.
constexpr std::array kCredits{
    CreditsEntry{"SDL2, SDL2_image, SDL2_ttf, SDL2_mixer", "credits.zlib"},
    CreditsEntry{"Bullet Physics", "credits.zlib"},
    CreditsEntry{"pugixml", "credits.mit"},
    CreditsEntry{"nlohmann-json", "credits.mit"},
    CreditsEntry{"fmt", "credits.mit"},
    CreditsEntry{"ISA-L", "credits.bsd3"},
    CreditsEntry{"libdeflate", "credits.mit"},
    CreditsEntry{"DejaVu fonts", "credits.dejavu"},
};

// No line has a picture of its own here; the page entry in kPages carries one for the whole page
// instead.
constexpr std::array kFiring{
    TutorialLine{"", "tutorial.fire.touch", "tutorial.fire.touchText"},
    TutorialLine{"", "tutorial.fire.mouse", "tutorial.fire.mouseText"},
    TutorialLine{"", "tutorial.fire.keys", "tutorial.fire.keysText"},
    TutorialLine{"", "tutorial.fire.pad", "tutorial.fire.padText"},
};

// Picture names and keys don't follow from each other: candy_time goes with the clock texts,
// candy_enemy with the sour ones.
constexpr std::array kBlocks{
    TutorialLine{"candy_score", "tutorial.blocks.candy", "tutorial.blocks.candyText"},
    TutorialLine{"candy_time", "tutorial.blocks.clock", "tutorial.blocks.clockText"},
    TutorialLine{"candy_enemy", "tutorial.blocks.sour", "tutorial.blocks.sourText"},
    TutorialLine{"candy_explosion", "tutorial.blocks.explosive", "tutorial.blocks.explosiveText"},
    TutorialLine{"candy_bonus", "tutorial.blocks.bonus", "tutorial.blocks.bonusText"},
    TutorialLine{"candy_autoExplosion", "tutorial.blocks.timer", "tutorial.blocks.timerText"},
};

constexpr std::array kGoal{
    TutorialLine{"icon_points", "tutorial.goal.target", "tutorial.goal.targetText"},
    TutorialLine{"icon_time", "tutorial.goal.clock", "tutorial.goal.clockText"},
    TutorialLine{"menu_star", "tutorial.goal.stars", "tutorial.goal.starsText"},
};

constexpr std::array kRuns{
    TutorialLine{"star_on", "tutorial.runs.best", "tutorial.runs.bestText"},
    TutorialLine{"menu_button_next", "tutorial.runs.watch", "tutorial.runs.watchText"},
    TutorialLine{"sparkle", "tutorial.runs.ghost", "tutorial.runs.ghostText"},
    TutorialLine{"icon_daily", "tutorial.runs.daily", "tutorial.runs.dailyText"},
    TutorialLine{"icon_stats", "tutorial.runs.stats", "tutorial.runs.statsText"},
};

// The order here is the order of the pages. The spans take their lengths from the tables: 4, 6, 3
// and 5 lines.
constexpr std::array kPages{
    TutorialPage{"tutorial.fire.title", kFiring, "tutorial.fire.footer", "tutorial_fire"},
    TutorialPage{"tutorial.blocks.title", kBlocks, "tutorial.blocks.footer", ""},
    TutorialPage{"tutorial.goal.title", kGoal, "tutorial.goal.footer", ""},
    TutorialPage{"tutorial.runs.title", kRuns, "tutorial.runs.footer", ""},
};

}  // namespace

std::span<const CreditsRole> Credits::team() { return kTeam; }

std::span<const CreditsEntry> Credits::entries() { return kCredits; }

std::span<const TutorialPage> tutorialPages() { return kPages; }

}  // namespace game
