// The daily level is made from the date alone: the same scene text for everyone on a day, a
// different one the next day, in the shipped levels' form, read by the real loader, its blocks
// on the field and apart; its check's verdict is cached and a stale cache is not taken.
#include "game/daily/daily_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/daily/daily_check.h"
#include "game/daily/daily_date.h"
#include "game/daily/daily_level.h"
#include "game/daily/daily_levels.h"
#include "tests/support/game_fixture.h"

namespace {

using game::DailyDate;
using json = nlohmann::json;

constexpr int kDays = 30;

DailyDate dayAfter(const char* first, int n) {
  return DailyDate::fromDayNumber(DailyDate::parse(first)->dayNumber() + n);
}

std::string sceneOf(const DailyDate& date, int attempt = 0) {
  return game::dailySceneText(game::generateDailyLayout(date, attempt), {50, 65, 80}, date.text());
}

struct Place {
  std::string name;
  double x, y, slide;
};

/// Every block of the scene with where it starts and how far it slides along x.
std::vector<Place> places(const json& doc) {
  std::vector<Place> out;
  for (const json& o : doc["objects"]) {
    // A const json's [] must only meet keys that are there: contains() first.
    const bool placed = o.contains("position") && o["position"].is_array();
    const double x = placed ? o["position"][0].get<double>() : 0;
    const double y = placed ? o["position"][1].get<double>() : 0;
    const auto add = [&](const json& block, double px, double py, double rail) {
      if (!block.contains("components")) return;
      for (const json& c : block["components"])
        if (c.value("type", "") == "Cube")
          out.push_back({block["name"], px, py,
                         rail + (c.contains("pos") ? c["pos"][0].get<double>() : 0.0)});
    };
    if (o.contains("components")) add(o, x, y, 0);
    if (o.contains("children") && o.contains("components") &&
        o["components"][0].value("type", "") == "MoveLoop")
      for (const json& child : o["children"]) add(child, x, y, 5.0);
  }
  return out;
}

TEST(DailyGenerator, EachOfThirtyDaysHasItsOwnLevelInTheHouseForm) {
  std::set<std::string> seen;
  std::set<int> worlds;
  testing_support::GameRun run;
  for (int n = 0; n < kDays; ++n) {
    const DailyDate date = dayAfter("2027-01-01", n);
    SCOPED_TRACE(date.text());
    const std::string text = sceneOf(date);
    EXPECT_EQ(text, sceneOf(date)) << "the same day gives the same level";
    EXPECT_NE(text, sceneOf(date, 1)) << "the next candidate differs";
    EXPECT_TRUE(seen.insert(text).second) << "another day had the same level";
    const json doc = json::parse(text);
    const std::string world = doc["include"][1];
    worlds.insert(world.back() - '0');
    EXPECT_EQ(doc["include"][0], "include/level_common");
    const auto& cannon = doc["overrides"][0]["fields"];
    EXPECT_EQ(cannon["LevelMinScore"], 50);
    EXPECT_GE(cannon["LevelTime"].get<int>(), 30);
    EXPECT_EQ(doc["overrides"][1]["component"], "LevelStars");

    const auto blocks = places(doc);
    EXPECT_GE(blocks.size(), 8u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const Place& a = blocks[i];
      EXPECT_LE(std::max(std::abs(a.x), std::abs(a.x + a.slide)), 10.6) << a.name;
      EXPECT_GE(a.y, -5.0) << a.name;
      EXPECT_LE(a.y, 2.0) << a.name;
      for (std::size_t j = i + 1; j < blocks.size(); ++j) {
        const Place& b = blocks[j];
        if (a.slide != b.slide) continue;  // moving apart, checked by their rows
        EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 1.2) << a.name << " and " << b.name;
      }
    }
    // The real loader reads it within its limits, and the level starts.
    run.engine().loadScene("Daily-" + date.text(),
                           run.runtime().loader().readText(text, "Daily.json"));
    run.engine().frame(1.0f / 60);
    EXPECT_NE(run.engine().findByName("Cannon"), nullptr);
  }
  EXPECT_EQ(worlds, (std::set<int>{1, 2, 3}));
}

TEST(DailyGenerator, TheSeedIsAFixedHashOfDateAndAttempt) {
  // A fixed value: a change here changes every player's daily level.
  EXPECT_EQ(game::dailySeed("2027-01-03", 0), 14811572438692936196ULL);
  EXPECT_NE(game::dailySeed("2027-01-03", 0), game::dailySeed("2027-01-03", 1));
  EXPECT_NE(game::dailySeed("2027-01-03", 0), game::dailySeed("2027-01-04", 0));
}

TEST(DailyTargets, SetFromThePersonsMedianWithinWhatTheSweetsPay) {
  const struct {
    int median, sweets, target, two, three;
  } cases[] = {
      {100, 200, 85, 110, 135},  // 85% of the median; stars 30% and 60% above it
      {175, 240, 145, 185, 230},
      {300, 200, 180, 195, 200},  // never past 90% of the sweets; stars as far as they pay
      {0, 120, 10, 15, 20},       // the least target
      {-40, 120, 10, 15, 20},
  };
  for (const auto& c : cases) {
    const game::DailyTargets t = game::targetsFrom(c.median, c.sweets);
    EXPECT_EQ(t.target, c.target) << c.median << " of " << c.sweets;
    EXPECT_EQ(t.twoStars, c.two) << c.median << " of " << c.sweets;
    EXPECT_EQ(t.threeStars, c.three) << c.median << " of " << c.sweets;
    EXPECT_LT(t.target, t.twoStars);
    EXPECT_LT(t.twoStars, t.threeStars);
  }
}

TEST(DailyCache, TakesOnlyAVerdictThisGameWouldMakeForTheDay) {
  const DailyDate date = *DailyDate::parse("2027-01-03");
  game::DailyVerdict v;
  v.date = date.text();
  v.attempt = 1;
  v.world = game::generateDailyLayout(date, 1).world;
  v.targets = {60, 80, 95};
  v.humanMedian = 72;
  v.botWins = 20;
  v.scene = game::dailySceneText(game::generateDailyLayout(date, 1), v.targets, date.text());
  const std::string text = game::DailyLevels::cacheText(v);
  const auto back = game::DailyLevels::fromCache(text, date);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->scene, v.scene);
  EXPECT_EQ(back->targets.target, 60);
  EXPECT_EQ(back->botWins, 20);

  EXPECT_FALSE(game::DailyLevels::fromCache(text, *DailyDate::parse("2027-01-04")));
  EXPECT_FALSE(game::DailyLevels::fromCache("{", date));
  EXPECT_FALSE(game::DailyLevels::fromCache("[1]", date));
  json edited = json::parse(text);
  edited["target"] = 5;  // the scene says otherwise
  EXPECT_FALSE(game::DailyLevels::fromCache(edited.dump(), date));
  edited = json::parse(text);
  edited["botWins"] = 21;
  EXPECT_FALSE(game::DailyLevels::fromCache(edited.dump(), date));
  edited = json::parse(text);
  edited.erase("scene");
  EXPECT_FALSE(game::DailyLevels::fromCache(edited.dump(), date));
}

TEST(DailyCheck, ACandidateTheBotLosesIsReplacedByTheNextOfTheSameDay) {
  const DailyDate date = *DailyDate::parse("2027-01-03");
  int asked = 0;
  const auto candidates = [&](const DailyDate& day, int attempt) {
    ++asked;
    if (attempt > 0) return game::generateDailyLayout(day, attempt);
    // No blocks at all: the level ends at once, short of any target.
    game::DailyLayout hopeless = game::generateDailyLayout(day, 0);
    hopeless.blocksJson = "[]";
    hopeless.sweetPoints = 0;
    return hopeless;
  };
  const game::DailyVerdict v = game::checkDailyLevel(CANDYBEAM_ASSET_DIR, date, candidates);
  EXPECT_EQ(v.attempt, 1);
  EXPECT_EQ(asked, 2);
  EXPECT_GE(v.botWins, game::kLeastBotWins);
  EXPECT_EQ(v.scene,
            game::dailySceneText(game::generateDailyLayout(date, 1), v.targets, date.text()));
}

class DailyLevelsTest : public testing_support::GameFixture {
 protected:
  game::DailyLevels& addDaily(testing_support::GameRun* other = nullptr) {
    engine::Runtime& rt = other ? other->runtime() : runtime();
    return rt.engine().addModule(
        std::make_unique<game::DailyLevels>(rt.engine(), CANDYBEAM_ASSET_DIR, rt.loader()));
  }
};

TEST_F(DailyLevelsTest, OpensNothingBeforeItsCheckThenTheCheckedLevelAndCachesTheVerdict) {
  EXPECT_FALSE(game::dailyLevelReady(engine())) << "no service, no level";
  EXPECT_FALSE(game::openDailyLevel(engine()));
  // Verdicts of other days: one long past goes, a recent one and a file not of the game stay.
  const std::string folder = engine().platform().persistentDataPath + "/daily";
  std::filesystem::create_directories(folder);
  for (const char* name : {"2026-06-01.json", "2027-01-01.json", "notes.json"})
    std::ofstream(folder + "/" + name) << "{}";
  game::DailyLevels& daily = addDaily();
  daily.setDate(*DailyDate::parse("2027-01-03"));
  daily.waitReady();
  EXPECT_FALSE(std::filesystem::exists(folder + "/2026-06-01.json"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/2027-01-01.json"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/notes.json"));
  ASSERT_TRUE(game::dailyLevelReady(engine()));
  ASSERT_TRUE(game::openDailyLevel(engine()));
  engine().frame(kFrame);
  EXPECT_EQ(engine().sceneName(), "Daily-2027-01-03");
  ASSERT_TRUE(daily.played());
  EXPECT_GE(daily.played()->botWins, game::kLeastBotWins);

  const std::string cache = engine().platform().persistentDataPath + "/daily/2027-01-03.json";
  ASSERT_TRUE(std::filesystem::exists(cache));
  // Another start the same day takes the cached verdict at once.
  testing_support::GameRun again(engine().platform().persistentDataPath);
  game::DailyLevels& second = addDaily(&again);
  second.setDate(*DailyDate::parse("2027-01-03"));
  EXPECT_TRUE(second.ready());
  EXPECT_EQ(second.checkSeconds(), 0);
}

}  // namespace
