/*
 * Checks how a table of keyed texts is parsed, queried and filled in, and how the module holding
 * the table in use answers lookups. Inputs go in as JSON text or as files in a temporary folder,
 * and bad ones must end in a StringTableError whose message is compared or searched. Parameterised
 * suites feed the refusal and formatting cases as rows of data. The last tests put a table into
 * Strings, directly and through an Engine, and look at the fallbacks before and after.
 */
#include "engine/assets/string_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

TEST(StringTable, ReadsKeysToTexts) {
  const StringTable t = StringTable::fromText(
      R"({"result.best": "Best {0}", "pause.resume": "Reprendre", "title": "Fran\u00e7ais"})",
      "fr.json");
  // ASSERT ends the test on a null result, so the dereference below is not reached with one.
  ASSERT_NE(t.find("pause.resume"), nullptr);
  EXPECT_EQ(*t.find("pause.resume"), "Reprendre");
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the 'a' of "ais" would become part of \xA7.
  EXPECT_EQ(*t.find("title"),
            "Fran\xC3\xA7"
            "ais");
  EXPECT_EQ(t.find("pause.menu"), nullptr);
  // Keys come back sorted, not in file order: the input starts with result.best.
  EXPECT_EQ(t.keys(), (std::vector<std::string>{"pause.resume", "result.best", "title"}));
}

struct BadTable {
  // Used as the test's suffix, so it must be unique in the suite and hold only letters, digits or
  // underscores.
  const char* name;
  std::string bytes;
  std::string message;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, FailInOneLineNamingTheFileAndThePlace) {
  try {
    (void)StringTable::fromText(GetParam().bytes, "lang/de.json");
    // Reached only if nothing was thrown. An exception of another type passes the catch below and
    // fails the test through the framework.
    FAIL() << "no error";
  } catch (const StringTableError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

// Positions in the messages count from 1. In cutShort the third line has 7 characters, so the
// error sits at column 8, just past the end. In "Bestwert 0}" the brace is the 11th character. In
// nestedTooDeep the opening text takes 14 columns and its object is level 1, so 127 brackets still
// fit and the 128th, at column 14 + 128 = 142, would be level 129. 1e400 is beyond the largest
// double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTables,
    ::testing::Values(
        BadTable{"cutShort", "{\n  \"menu.quit\": \"Beenden\",\n  \"menu",
                 "lang/de.json: not valid JSON at line 3, column 8"},
        BadTable{"notAnObject", R"(["Beenden"])",
                 "lang/de.json: expected an object of key to text"},
        BadTable{"notAString", R"({"menu.quit": "Beenden", "menu.back": 5})",
                 "lang/de.json: key 'menu.back': expected a string, got 5"},
        BadTable{"loneClosingBrace", R"({"result.best": "Bestwert 0}"})",
                 "lang/de.json: key 'result.best': a '}' at character 11 closes nothing"},
        BadTable{"openPlaceholder", R"({"result.best": "Bestwert {0"})",
                 "lang/de.json: key 'result.best': the '{' at character 10 does not start a "
                 "placeholder such as {0}"},
        BadTable{"namedPlaceholder", R"({"result.best": "Bestwert {best}"})",
                 "lang/de.json: key 'result.best': the '{' at character 10 does not start a "
                 "placeholder such as {0}"},
        BadTable{"emptyKey", R"({"": "leer"})", "lang/de.json: a key is empty"},
        // Hostile files: refused while parsing, never a crash.
        BadTable{"nestedTooDeep", R"({"menu.quit": )" + std::string(100000, '['),
                 "lang/de.json: at line 1, column 142: arrays and objects nest deeper than 128 "
                 "levels"},
        BadTable{"aNumberPastADouble", R"({"menu.quit": 1e400})",
                 "lang/de.json: number overflow parsing '1e400'"}),
    [](const auto& p) { return std::string(p.param.name); });

// The library quotes the whole number it could not hold: the message keeps only its start.
TEST(StringTable, ANumberOfAMillionDigitsGivesAShortMessage) {
  try {
    (void)StringTable::fromText(R"({"menu.quit": )" + std::string(1'000'000, '9') + "}",
                                "lang/de.json");
    FAIL() << "no error";
  } catch (const StringTableError& e) {
    const std::string what = e.what();
    // rfind with position 0 tests only the start of the string, so this means "begins with".
    EXPECT_EQ(what.rfind("lang/de.json: number overflow parsing '999", 0), 0u) << what;
    EXPECT_LT(what.size(), 1100u);
  }
}

TEST(StringTable, AFileThatCannotBeReadIsNamed) {
  testing_support::TempFolder dir("candybeam-lang");
  const std::string missing = dir.path() + "/xx.json";
  try {
    (void)StringTable::load(missing);
    FAIL() << "no error";
  } catch (const StringTableError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open: No such file or directory");
  }
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load below opens it.
  std::ofstream(dir.path() + "/de.json") << R"({"menu.quit": "Beenden"})";
  // The loaded table is a temporary: the pointer from find is good only within this statement.
  EXPECT_EQ(*StringTable::load(dir.path() + "/de.json").find("menu.quit"), "Beenden");
}

class HostileTableFiles : public ::testing::TestWithParam<testing_support::HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostileTableFiles, AreRefusedInOneLineNamingTheFile) {
  testing_support::TempFolder dir("candybeam-lang");
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "de.json";
  // Held in a variable so that it outlives the load. Being declared after the folder, it is
  // destroyed before the folder is.
  const auto watch = GetParam().make(file);
  try {
    (void)StringTable::load(file);
    FAIL() << "read";
  } catch (const StringTableError& e) {
    testing_support::expectNamedInOneLine(e.what(), file, GetParam().words);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTableFiles,
                         ::testing::ValuesIn(testing_support::hostileJsonFiles(R"({"menu.quit": )",
                                                                               "}", 1 << 20)),
                         testing_support::hostileName);

struct Formatting {
  const char* text;
  std::vector<std::string> args;
  const char* shown;
  // Numbers in order of appearance, repeats included: "{1} of {0}" gives 1, 0 and "{0}{0}" gives
  // 0, 0.
  std::vector<int> placeholders;
};

class Formats : public ::testing::TestWithParam<Formatting> {};

TEST_P(Formats, FillTheNumberedPlaceholders) {
  EXPECT_EQ(StringTable::format(GetParam().text, GetParam().args), GetParam().shown);
  EXPECT_EQ(StringTable::placeholders(GetParam().text), GetParam().placeholders);
}

// Arguments are picked by number, not by position: "{1} of {0}" with "3" and "1" gives "1 of 3". A
// number without an argument stays as written, spare arguments are ignored, and braces inside an
// argument come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formats,
    ::testing::Values(
        Formatting{"Best {0}", {"120"}, "Best 120", {0}},
        Formatting{"{1} of {0}", {"3", "1"}, "1 of 3", {1, 0}},
        Formatting{"{0}{0}", {"ab"}, "abab", {0, 0}},
        Formatting{"{0}: {1}", {"Vollbild"}, "Vollbild: {1}", {0, 1}},
        Formatting{"No number", {"5"}, "No number", {}},
        Formatting{"Progress: {0}", {"a {1} in a reason"}, "Progress: a {1} in a reason", {0}}));

TEST(Strings, LooksUpTheTableInUseAndFallsBack) {
  Strings strings;
  EXPECT_EQ(strings.text("menu.quit"), "menu.quit") << "a missing word shows its key";
  EXPECT_EQ(strings.text("menu.quit", "Quit"), "Quit");
  // Only a difference is checked after the switch, so the test does not depend on how far the
  // number moves.
  const unsigned before = strings.generation();
  strings.use(
      StringTable::fromText(R"({"menu.quit": "Quitter", "result.best": "Record {0}"})", "fr.json"),
      "fr");
  EXPECT_NE(strings.generation(), before);
  EXPECT_EQ(strings.code(), "fr");
  // With the key in the table, its text wins over the fallback passed in.
  EXPECT_EQ(strings.text("menu.quit", "Quit"), "Quitter");
  EXPECT_EQ(strings.format("result.best", {"90"}), "Record 90");
}

// Each engine has the table it was given; one without a table speaks none.
TEST(Strings, AreFoundThroughTheirEngine) {
  Engine bare;
  // No Strings module was added to this engine, yet the lookup still answers with the key and the
  // generation reads 0.
  EXPECT_EQ(Strings::of(bare).text("menu.quit"), "menu.quit");
  EXPECT_EQ(Strings::of(bare).generation(), 0u);
  Engine french;
  // addModule hands back the module it now owns, so the table can be set in the same expression.
  french.addModule(std::make_unique<Strings>())
      .use(StringTable::fromText(R"({"menu.quit": "Quitter"})", "fr.json"), "fr");
  EXPECT_EQ(Strings::of(french).text("menu.quit"), "Quitter");
  EXPECT_EQ(Strings::of(bare).text("menu.quit"), "menu.quit") << "the other engine's is its own";
}

}  // namespace
}  // namespace engine
