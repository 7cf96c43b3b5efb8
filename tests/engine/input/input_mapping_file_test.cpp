/*
 * Checks the JSON reader for input mappings from both ends: a good file has to bind what it says,
 * and a bad one has to stop with an InputMappingError that names the file. Good mappings are
 * compared as text or set on an Input that is then fed keys and stick values. Bad ones go to
 * parseInputMapping as strings or to readInputMapping as paths, and the tests look at the message
 * that comes back.
 */
#include "engine/input/input_mapping_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

// Turns a mapping into text, so that two can be compared at once and a failure shows which binding
// differs. The order of buttons, axes and keys counts. Keys end in a comma because names such as
// "left ctrl" hold spaces.
std::string describe(const InputMapping& m) {
  std::string out;
  for (const auto& b : m.buttons) {
    out += "button " + b.name + ":";
    for (Key k : b.keys) out += " " + std::string(keyName(k)) + ",";
    out += "\n";
  }
  for (const auto& a : m.axes) {
    out += "axis " + a.name + " -:";
    for (Key k : a.negative) out += " " + std::string(keyName(k)) + ",";
    out += " +:";
    for (Key k : a.positive) out += " " + std::string(keyName(k)) + ",";
    out += " pad:";
    for (PadAxis p : a.padAxes) out += " " + std::string(padAxisName(p));
    out += a.invertPad ? " inverted\n" : "\n";
  }
  return out;
}

TEST(InputMappingFile, ShippedFileIsTheDefaultMapping) {
  const InputMapping m = readInputMapping(std::string(CANDYBEAM_ASSET_DIR) + "/input.json");
  // Ties the shipped file to the defaults in the code: a binding changed in one has to be changed
  // in the other, in the same order.
  EXPECT_EQ(describe(m), describe(InputMapping::defaults()));
}

TEST(InputMappingFile, FileBindsButtonsAndAxesInItsOrder) {
  const InputMapping m = parseInputMapping(R"({
      "buttons": {"Jump": ["space", "joystick button 3"], "Fire1": []},
      "axes": {"Steer": {"negative": ["q"], "positive": ["e"], "pad": ["leftx"], "invertPad": true}}
    })",
                                           "m.json");
  // Fire1 has an empty key list and still counts as a button, so there are two.
  ASSERT_EQ(m.buttons.size(), 2u);
  EXPECT_EQ(m.buttons[0].name, "Jump");
  EXPECT_EQ(m.buttons[1].name, "Fire1");

  Input in;
  in.setMapping(m);
  in.keyDown(Key::JoystickButton3);
  EXPECT_TRUE(in.getButtonDown("Jump"));
  in.keyDown(Key::LeftControl);  // bound by default, not by this file
  EXPECT_FALSE(in.getButton("Fire1"));
  in.keyDown(Key::Q);
  EXPECT_EQ(in.getAxisRaw("Steer"), -1);
  in.beginFrame();  // released a frame later: a press within one frame is held for all of it
  in.keyUp(Key::Q);
  in.padAxis(PadAxis::LeftX, 0.5f);
  // With q released only the stick is left: its 0.5 is negated by invertPad.
  EXPECT_EQ(in.getAxisRaw("Steer"), -0.5f);
}

struct BadFile {
  const char* name;
  const char* text;
  const char* message;
};

class BadMappingFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadMappingFiles, OneLineNamingFileAndField) {
  try {
    (void)parseInputMapping(GetParam().text, "input.json");
    FAIL() << "parsed";
  } catch (const InputMappingError& e) {
    // The whole message is compared, so a reworded error needs its case in the table changed too.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// In NotJson the text has 12 characters, so the parser reports its end as column 13. List places
// count from 0: "retrun" is the second key and shows as [1]. In LongUnknownKey the name has 43
// characters, so the first 40 are quoted and "..." stands for the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMappingFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"buttons\": ",
                "input.json: parse error at line 1, column 13: syntax error while parsing value - "
                "unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"NotAnObject", "[1]",
                "input.json: expected an object with \"buttons\" and \"axes\""},
        BadFile{"UnknownTopField", R"({"buttons": {}, "keys": {}})",
                "input.json: keys: unknown field (expected \"buttons\" or \"axes\")"},
        BadFile{"ButtonsNotObject", R"({"buttons": ["Submit"]})",
                "input.json: buttons: expected an object of button names"},
        BadFile{"ButtonKeysNotList", R"({"buttons": {"Submit": "return"}})",
                "input.json: buttons.Submit: expected a list of key names"},
        BadFile{"UnknownKey", R"({"buttons": {"Submit": ["return", "retrun"]}})",
                "input.json: buttons.Submit[1]: unknown key 'retrun'"},
        BadFile{"KeyNotString", R"({"buttons": {"Fire1": [0]}})",
                "input.json: buttons.Fire1[0]: expected a key name"},
        BadFile{"AxisNotObject", R"({"axes": {"Horizontal": ["left"]}})",
                "input.json: axes.Horizontal: expected an object with \"negative\", \"positive\", "
                "\"pad\", \"invertPad\""},
        BadFile{"AxisUnknownField", R"({"axes": {"Horizontal": {"negatives": []}}})",
                "input.json: axes.Horizontal.negatives: unknown field (expected \"negative\", "
                "\"positive\", \"pad\" or \"invertPad\")"},
        BadFile{"AxisUnknownKey", R"({"axes": {"Vertical": {"positive": ["up", "upp"]}}})",
                "input.json: axes.Vertical.positive[1]: unknown key 'upp'"},
        BadFile{"UnknownPadAxis", R"({"axes": {"Vertical": {"pad": ["righty"]}}})",
                "input.json: axes.Vertical.pad[0]: unknown pad axis 'righty' (leftx or lefty)"},
        BadFile{"InvertNotBool", R"({"axes": {"Vertical": {"invertPad": 1}}})",
                "input.json: axes.Vertical.invertPad: expected true or false"},
        // Names from the file are escaped and cut short: the message stays one short line.
        BadFile{"ControlCharacterInAName", R"({"buttons": {"Sub\u000amit": 1}})",
                "input.json: buttons.Sub\\x0Amit: expected a list of key names"},
        BadFile{"LongUnknownKey",
                R"({"buttons": {"Submit": ["0123456789012345678901234567890123456789xyz"]}})",
                "input.json: buttons.Submit[0]: unknown key "
                "'0123456789012345678901234567890123456789...'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(InputMappingFile, MissingFileNamesIt) {
  const testing_support::TempFolder dir("candybeam-mapping");
  // The folder "missing" does not exist either, and the message still quotes the whole path.
  const std::string missing = dir.path() + "/missing/input.json";
  try {
    (void)readInputMapping(missing);
    FAIL() << "read";
  } catch (const InputMappingError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open the input mapping");
  }
}

class HostileMappingFiles : public ::testing::TestWithParam<testing_support::HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostileMappingFiles, AreRefusedInOneLineNamingTheFile) {
  const testing_support::TempFolder dir("candybeam-mapping");
  const std::filesystem::path file = std::filesystem::path(dir.path()) / "input.json";
  // Kept in a named variable so that what make returns lives until the test ends, past the read
  // below.
  const auto watch = GetParam().make(file);
  try {
    (void)readInputMapping(file);
    FAIL() << "read";
  } catch (const InputMappingError& e) {
    testing_support::expectNamedInOneLine(e.what(), file, GetParam().words);
  }
}

// The two strings are the start and end of a mapping with the value of Submit left out; a key list
// such as ["return"] between them would complete it.
INSTANTIATE_TEST_SUITE_P(Cases, HostileMappingFiles,
                         ::testing::ValuesIn(testing_support::hostileJsonFiles(
                             R"({"buttons": {"Submit": )", "}}", 1 << 20)),
                         testing_support::hostileName);

}  // namespace
}  // namespace engine
