#include "game/menu/menu_pages.h"

#include <array>

namespace game {
namespace {

constexpr std::array kCredits{
    CreditsEntry{"SDL2, SDL2_image, SDL2_ttf, SDL2_mixer", "zlib licence"},
    CreditsEntry{"Bullet Physics", "zlib licence"},
    CreditsEntry{"pugixml", "MIT licence"},
    CreditsEntry{"nlohmann-json", "MIT licence"},
    CreditsEntry{"fmt", "MIT licence"},
    CreditsEntry{"ISA-L", "BSD-3-Clause licence"},
    CreditsEntry{"libdeflate", "MIT licence"},
    CreditsEntry{"DejaVu fonts", "Bitstream Vera licence, DejaVu changes public domain"},
};

constexpr std::array kFiring{
    TutorialLine{"", "Touch", "Tap the screen to fire. A finger held down fires once."},
    TutorialLine{"", "Mouse", "Click to fire the beam."},
    TutorialLine{"", "Keys", "Press Space to fire. Hold it to fire again and again."},
    TutorialLine{"", "Remote or pad", "Press OK or A to fire."},
};

constexpr std::array kBlocks{
    TutorialLine{"candy_score", "Candy", "Pull it in for points."},
    TutorialLine{"candy_time", "Clock", "Pull it in for seconds on the clock."},
    TutorialLine{"candy_enemy", "Sour candy", "Loses you points: leave it."},
    TutorialLine{"candy_explosion", "Explosive", "Bursts and clears its neighbours. Pays nothing."},
    TutorialLine{"candy_bonus", "Bonus box", "Points or seconds, by chance."},
    TutorialLine{"candy_autoExplosion", "Timer bomb", "Bursts by itself when its countdown ends."},
};

constexpr std::array kGoal{
    TutorialLine{"icon_points", "Target", "Reach the level's target score to win it."},
    TutorialLine{"icon_time", "Clock", "Counts down every second. At zero the level ends."},
    TutorialLine{"menu_star", "Stars", "Reach the target for one star; score well past it for two or three."},
};

constexpr std::array kPages{
    TutorialPage{"Fire the beam", kFiring,
                 "The cannon swings by itself: fire when it points at a block.", "tutorial_fire"},
    TutorialPage{"The blocks", kBlocks, "Heavy blocks come in slowly while the clock runs on.", ""},
    TutorialPage{"Target, clock and stars", kGoal,
                 "A won level opens the next one. 45 levels in three worlds.", ""},
};

}  // namespace

std::span<const CreditsEntry> Credits::entries() { return kCredits; }

std::span<const TutorialPage> tutorialPages() { return kPages; }

}  // namespace game
