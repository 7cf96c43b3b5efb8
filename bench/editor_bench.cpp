// What the level editor's model costs: a full draft's scene text written and read back, and
// the whole publish check of a small draft (the person's runs, the bot's twenty, the person's
// again against the proposed target).
#include <benchmark/benchmark.h>

#include <string>

#include "game/editor/level_draft.h"
#include "game/editor/publish_check.h"

namespace {

game::LevelDraft fullDraft() {
  game::LevelDraft d;
  // Fifteen columns and seven rows, as close as large sweets may stand.
  for (int i = 0; i < 105; ++i) {
    game::DraftBlock b;
    b.kind = static_cast<game::BlockKind>(i % 8);
    b.cellX = -21 + i % 15 * 3;
    b.cellY = -12 + i / 15 * 3;
    d.blocks.push_back(b);
  }
  return d;
}

void BM_DraftSceneTextBothWays(benchmark::State& state) {
  const game::LevelDraft draft = fullDraft();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        game::draftFromSceneText(game::draftSceneText(draft), "bench.json").blocks.size());
}
BENCHMARK(BM_DraftSceneTextBothWays)->Unit(benchmark::kMicrosecond);

void BM_PublishCheck(benchmark::State& state) {
  game::LevelDraft draft;
  draft.seconds = 40;
  for (int i = 0; i < 8; ++i) {
    game::DraftBlock b;
    b.kind = i % 4 == 3 ? game::BlockKind::sour : game::BlockKind::sweet;
    b.cellX = -16 + i * 4;
    b.cellY = i % 2 ? -2 : -6;
    draft.blocks.push_back(b);
  }
  for (auto _ : state) {
    game::PublishCheck check(CANDYBEAM_ASSET_DIR, draft);
    check.wait();
    benchmark::DoNotOptimize(check.verdict().botWins);
  }
}
BENCHMARK(BM_PublishCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
