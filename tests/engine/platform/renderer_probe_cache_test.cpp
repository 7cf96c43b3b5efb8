// Whether OpenGL draws on the CPU, kept between starts: a start with a cached answer for its
// display and video driver waits for no probe, any other start takes the probe's answer and
// keeps it, and a damaged or foreign file is never trusted.
#include "engine/platform/renderer_probe_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const ProbeReport kLlvmpipe{"x11", "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
                            "4.5 (Compatibility Profile) Mesa 22.3.6", true};
const ProbeReport kGpu{"x11", "Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                       "4.6 Mesa 22.3.6", false};
const std::string kDisplay = "DISPLAY=:9 WAYLAND_DISPLAY=";

// The file as a start on display :9 with llvmpipe leaves it.
const std::string kLlvmpipeFile = R"json({
  "version": 1,
  "display": "DISPLAY=:9 WAYLAND_DISPLAY=",
  "videoDriver": "x11",
  "glVendor": "Mesa",
  "glRenderer": "llvmpipe (LLVM 15.0.6, 256 bits)",
  "glVersion": "4.5 (Compatibility Profile) Mesa 22.3.6",
  "onCpu": true
}
)json";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct ProbeCalls {
  int asked = 0;
  bool background = false;
};

/// Stands in for the child process: answers what it is told and records what it was asked.
class FakeProbe final : public ProbeSource {
 public:
  FakeProbe(std::optional<ProbeReport> found, ProbeCalls& calls)
      : found_(std::move(found)), calls_(calls) {}
  std::optional<ProbeReport> report(const std::atomic<bool>&) override {
    ++calls_.asked;
    return found_;
  }
  void background() override { calls_.background = true; }

 private:
  std::optional<ProbeReport> found_;
  ProbeCalls& calls_;
};

class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/candybeam-probe-cache-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  ~Scratch() { fs::remove_all(dir_); }
  [[nodiscard]] const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::optional<std::string> contentOf(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  std::ostringstream ss;
  ss << std::ifstream(file).rdbuf();
  return ss.str();
}

struct Case {
  const char* name;
  std::optional<std::string> fileBefore;  // nothing: no file
  std::string driver;                     // the game's own video driver
  std::optional<ProbeReport> probeFinds;
  std::optional<bool> onCpu;  // the answer the game goes by
  bool cached;
  std::optional<ProbeReport> storedAfter;  // what the next start would find; nothing: no file
  std::string note;                        // part of the one line expected, empty for none
};

class ProbeCacheCase : public ::testing::TestWithParam<Case> {};

TEST_P(ProbeCacheCase, AnswersAndKeeps) {
  const Case& c = GetParam();
  Scratch scratch;
  const fs::path file = scratch.dir() / "cache" / "renderer.json";
  if (c.fileBefore) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << *c.fileBefore;
  }
  std::vector<std::string> notes;
  const auto note = [&](const std::string& line) { notes.push_back(line); };
  ProbeCalls calls;
  CachedRendererProbe::Answer got;
  {
    CachedRendererProbe probe(std::make_unique<FakeProbe>(c.probeFinds, calls),
                              ProbeCacheFile(file, note), kDisplay);
    got = probe.answer(c.driver);
  }  // a check on a cache hit has finished here
  EXPECT_EQ(got.onCpu, c.onCpu);
  EXPECT_EQ(got.cached, c.cached);
  EXPECT_EQ(calls.asked, 1) << "asked once, in the background on a hit";
  EXPECT_EQ(calls.background, c.cached) << "only a probe nobody waits for goes slower";
  std::vector<std::string> quiet;
  EXPECT_EQ(ProbeCacheFile(file, [&](const std::string& l) { quiet.push_back(l); }).load(kDisplay),
            c.storedAfter);
  if (c.storedAfter == std::nullopt && c.fileBefore == std::nullopt) {
    EXPECT_FALSE(fs::exists(file)) << "an unknown answer is not kept";
  }
  if (c.cached && c.storedAfter == kLlvmpipe) {
    EXPECT_EQ(contentOf(file), c.fileBefore) << "a hit the check confirms writes nothing";
  }
  if (c.note.empty()) {
    EXPECT_TRUE(notes.empty()) << notes.front();
  } else {
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_THAT(notes[0], HasSubstr(file.string()));
    EXPECT_THAT(notes[0], HasSubstr(c.note));
  }
}

const std::string kOtherDisplay = replaced(kLlvmpipeFile, ":9", ":0");
const std::string kOtherDriver = replaced(kLlvmpipeFile, "\"x11\"", "\"wayland\"");

INSTANTIATE_TEST_SUITE_P(
    Starts, ProbeCacheCase,
    ::testing::Values(
        Case{"Miss", std::nullopt, "x11", kLlvmpipe, true, false, kLlvmpipe, ""},
        Case{"Hit", kLlvmpipeFile, "x11", kLlvmpipe, true, true, kLlvmpipe, ""},
        // Another GL driver behind the same display: this start goes by the cache, the next by
        // what the probe found meanwhile.
        Case{"HitThatTheCheckFindsStale", kLlvmpipeFile, "x11", kGpu, true, true, kGpu, ""},
        Case{"HitWhoseCheckCannotTell", kLlvmpipeFile, "x11", std::nullopt, true, true, kLlvmpipe,
             ""},
        Case{"OtherDisplay", kOtherDisplay, "x11", kGpu, false, false, kGpu, ""},
        Case{"OtherVideoDriver", kOtherDriver, "x11", kGpu, false, false, kGpu, ""},
        Case{"MissTheProbeCannotTell", std::nullopt, "x11", std::nullopt, std::nullopt, false,
             std::nullopt, ""},
        Case{"CutShort", kLlvmpipeFile.substr(0, 60), "x11", kLlvmpipe, true, false, kLlvmpipe,
             "byte "},
        Case{"Empty", "", "x11", kGpu, false, false, kGpu, "byte "},
        Case{"ForeignJson", R"({"theme": "dark"})", "x11", kLlvmpipe, true, false, kLlvmpipe,
             "not the renderer probe's cache"},
        Case{"NotAnObject", "[true]", "x11", kLlvmpipe, true, false, kLlvmpipe,
             "not the renderer probe's cache"},
        Case{"NewerVersion", replaced(kLlvmpipeFile, "\"version\": 1", "\"version\": 2"), "x11",
             kGpu, false, false, kGpu, "\"version\" is not 1"},
        Case{"AnswerNotABoolean", replaced(kLlvmpipeFile, "true", "\"yes\""), "x11", kGpu, false,
             false, kGpu, "\"onCpu\""},
        Case{"KeyMissing", replaced(kLlvmpipeFile, "\"glRenderer\"", "\"renderer\""), "x11",
             kLlvmpipe, true, false, kLlvmpipe, "\"glRenderer\" is missing"},
        // A damaged file is left as it is when there is nothing better to write.
        Case{"DamagedAndTheProbeCannotTell", "{\"version\"", "x11", std::nullopt, std::nullopt,
             false, std::nullopt, "byte "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProbeCacheFile, WhatOneStartKeepsTheNextReadsAndOddStringsSurvive) {
  Scratch scratch;
  const fs::path file = scratch.dir() / "renderer.json";
  std::vector<std::string> notes;
  const ProbeCacheFile cache(file, [&](const std::string& l) { notes.push_back(l); });
  const ProbeReport odd{"x11", "Vendor \"quoted\" \\ back", "renderer ünïcode", "", false};
  cache.store(kDisplay, odd);
  EXPECT_EQ(cache.load(kDisplay), odd);
  EXPECT_EQ(cache.load("DISPLAY=:1 WAYLAND_DISPLAY="), std::nullopt) << "another display misses";
  EXPECT_TRUE(notes.empty());
}

TEST(ProbeCacheFile, OneThatCannotBeWrittenSaysSoAndTheAnswerStillCounts) {
  Scratch scratch;
  std::ofstream(scratch.dir() / "blocker") << "a file where the folder would be";
  const fs::path file = scratch.dir() / "blocker" / "renderer.json";
  std::vector<std::string> notes;
  ProbeCalls calls;
  CachedRendererProbe probe(std::make_unique<FakeProbe>(kGpu, calls),
                            ProbeCacheFile(file, [&](const std::string& l) { notes.push_back(l); }),
                            kDisplay);
  EXPECT_EQ(probe.answer("x11").onCpu, false);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_THAT(notes[0], HasSubstr("cannot keep the renderer probe's answer"));
}

TEST(ProbeCacheFile, NoCacheFolderKeepsNothing) {
  ProbeCalls calls;
  CachedRendererProbe probe(std::make_unique<FakeProbe>(kLlvmpipe, calls),
                            ProbeCacheFile({}, [](const std::string&) { FAIL(); }), kDisplay);
  const auto got = probe.answer("x11");
  EXPECT_EQ(got.onCpu, true);
  EXPECT_FALSE(got.cached);
}

}  // namespace
}  // namespace engine
