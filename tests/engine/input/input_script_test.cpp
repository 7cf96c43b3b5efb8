/*
 * Checks the text form of input scripts in both directions: lines parsed into events on frames,
 * and recorded events written out as such lines. Tables of single cases cover the lines that give
 * an event, the lines that are refused and the way odd bytes are shown in errors. The recorder
 * tests join the two halves by parsing recorded text again and comparing it with what was fed, so
 * a change of the format has to be made on both sides. The file tests work in temporary folders
 * and cover paths that hold no readable script.
 */
#include "engine/input/input_script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/atomic_file.h"
#include "engine/base/text_escape.h"
#include "engine/input/input_recorder.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace engine {

// Failures show entries as script lines (found by argument-dependent lookup).
void PrintTo(const InputScript::Entry& e, std::ostream* os) {
  *os << InputScript::formatLine(e.frame, e.event);
}

namespace {

using T = InputEvent::Type;
using Entry = InputScript::Entry;

// One line and the single entry it has to give. The name becomes part of the test's name, so it
// has to be unique in its table and free of spaces and punctuation.
struct GoodLine {
  const char* name;
  const char* line;
  Entry expected;
};

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheEvent) {
  const InputScript s = InputScript::parse(GetParam().line, "s.txt");
  // Asserted rather than expected, because the next line reads the first entry.
  ASSERT_EQ(s.entries().size(), 1u);
  EXPECT_EQ(s.entries()[0], GetParam().expected);
}

// Blanks inside a key name count as one space, so "joystick \t button  6" is "joystick button 6".
// Positions may lie off the screen and use an exponent: 2e3 is 2000. A pad button has its own
// names but gives a key: "back" is JoystickButton6, the key that key-down calls "joystick button
// 6", though the event stays a pad event. The pad axis case with 1 shows that the end of the range
// is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodLines,
    ::testing::Values(
        GoodLine{"KeyDown", "0 key-down space", {0, InputEvent::keyDown(Key::Space)}},
        GoodLine{
            "KeyNameWithSpaces", "12 key-up left ctrl", {12, InputEvent::keyUp(Key::LeftControl)}},
        GoodLine{"KeyNameSpacingIsFree",
                 "3\tkey-down   joystick \t button  6  ",
                 {3, InputEvent::keyDown(Key::JoystickButton6)}},
        GoodLine{"CommentAfterEvent",
                 "5 key-down enter # keypad",
                 {5, InputEvent::keyDown(Key::KeypadEnter)}},
        GoodLine{"PointerDown",
                 "7 pointer-down 960 540.5",
                 {7, InputEvent::pointer(T::PointerDown, 960, 540.5f)}},
        GoodLine{"PointerUpOffScreen",
                 "7 pointer-up -3 2e3",
                 {7, InputEvent::pointer(T::PointerUp, -3, 2000)}},
        GoodLine{
            "PointerMove", "8 pointer-move 1 2", {8, InputEvent::pointer(T::PointerMove, 1, 2)}},
        GoodLine{"TouchBegan",
                 "9 touch-began 0 100 200",
                 {9, InputEvent::touch(T::TouchBegan, 0, 100, 200)}},
        GoodLine{"TouchMoved",
                 "9 touch-moved 3 1.25 2",
                 {9, InputEvent::touch(T::TouchMoved, 3, 1.25f, 2)}},
        GoodLine{
            "TouchEnded", "9 touch-ended 1 0 0", {9, InputEvent::touch(T::TouchEnded, 1, 0, 0)}},
        GoodLine{"TouchCancelled",
                 "9 touch-cancelled 2 5 6",
                 {9, InputEvent::touch(T::TouchCancelled, 2, 5, 6)}},
        GoodLine{"PadA", "10 pad-down a", {10, InputEvent::padDown(Key::JoystickButton0)}},
        GoodLine{"PadBack", "10 pad-up back", {10, InputEvent::padUp(Key::JoystickButton6)}},
        GoodLine{"PadDpad", "10 pad-down dpleft", {10, InputEvent::padDown(Key::PadDpadLeft)}},
        GoodLine{"PadShoulder",
                 "10 pad-down rightshoulder",
                 {10, InputEvent::padDown(Key::JoystickButton5)}},
        GoodLine{
            "PadAxis", "11 pad-axis leftx -0.5", {11, InputEvent::padAxis(PadAxis::LeftX, -0.5f)}},
        GoodLine{
            "PadAxisEdge", "11 pad-axis lefty 1", {11, InputEvent::padAxis(PadAxis::LeftY, 1)}},
        GoodLine{"FocusLost", "12 focus-lost", {12, InputEvent::focusLost()}},
        GoodLine{"Quit", "900 quit", {900, InputEvent::quit()}}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadLine {
  const char* name;
  const char* text;
  const char* message;
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, StopWithFileLineAndReason) {
  try {
    (void)InputScript::parse(GetParam().text, "s.txt");
    FAIL() << "parsed";
  } catch (const InputScriptError& e) {
    // The message is compared whole: the name given to parse, the line counted from 1, then the
    // reason.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLines,
    ::testing::Values(
        BadLine{"FrameNotANumber", "ten key-down a", "s.txt:1: 'ten' is not a frame number"},
        BadLine{"NegativeFrame", "-1 key-down a", "s.txt:1: '-1' is not a frame number"},
        BadLine{"FrameWithJunk", "5x key-down a", "s.txt:1: '5x' is not a frame number"},
        BadLine{"FrameOnly", "5", "s.txt:1: expected an event after the frame number"},
        BadLine{"FrameOnlyBeforeComment", "5 # key-down a",
                "s.txt:1: expected an event after the frame number"},
        BadLine{"UnknownEvent", "5 jump", "s.txt:1: unknown event 'jump'"},
        BadLine{"EventNamesAreExact", "5 Key-Down a", "s.txt:1: unknown event 'Key-Down'"},
        BadLine{"NoKey", "5 key-down", "s.txt:1: key-down needs a key name"},
        BadLine{"UnknownKey", "5 key-up retrun", "s.txt:1: unknown key 'retrun'"},
        BadLine{"KeyNamesAreLowerCase", "5 key-down Space", "s.txt:1: unknown key 'Space'"},
        BadLine{"KeyNameTooLong", "5 key-down left ctrl please",
                "s.txt:1: unknown key 'left ctrl please'"},
        BadLine{"LongTextIsCut",
                "5 key-down aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                "s.txt:1: unknown key 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'"},
        BadLine{"NoPadButton", "5 pad-down", "s.txt:1: pad-down needs a pad button"},
        BadLine{"UnknownPadButton", "5 pad-up z", "s.txt:1: unknown pad button 'z'"},
        BadLine{"KeyNameIsNoPadButton", "5 pad-down joystick button 0",
                "s.txt:1: unknown pad button 'joystick button 0'"},
        BadLine{"PointerMissingY", "5 pointer-down 10", "s.txt:1: pointer-down needs X Y"},
        BadLine{"PointerExtra", "5 pointer-move 1 2 3", "s.txt:1: pointer-move takes only X Y"},
        BadLine{"PointerNotANumber", "5 pointer-up 1 abc", "s.txt:1: 'abc' is not a number"},
        BadLine{"PointerNotFinite", "5 pointer-up nan 1", "s.txt:1: 'nan' is not a number"},
        BadLine{"PointerInfinite", "5 pointer-up 1 inf", "s.txt:1: 'inf' is not a number"},
        BadLine{"TouchMissingArgs", "5 touch-began 0 1", "s.txt:1: touch-began needs ID X Y"},
        BadLine{"TouchBadId", "5 touch-moved -1 1 2", "s.txt:1: '-1' is not a finger id"},
        BadLine{"TouchFractionalId", "5 touch-ended 1.5 1 2", "s.txt:1: '1.5' is not a finger id"},
        BadLine{"PadAxisUnknown", "5 pad-axis rightx 0", "s.txt:1: unknown pad axis 'rightx'"},
        BadLine{"PadAxisOutOfRange", "5 pad-axis leftx 1.5",
                "s.txt:1: pad-axis value 1.5 is outside -1..1"},
        BadLine{"PadAxisMissingValue", "5 pad-axis leftx", "s.txt:1: pad-axis needs AXIS VALUE"},
        BadLine{"QuitWithArgument", "5 quit now", "s.txt:1: quit takes no arguments"},
        BadLine{"FramesGoBack", "10 key-down a\n10 key-up a\n9 key-down b",
                "s.txt:3: frame 9 comes after frame 10; frames must not go backwards"},
        BadLine{"LineNumbersCountCommentsAndBlanks", "# header\n\n   \n0 key-down a\r\n1 fly\n",
                "s.txt:5: unknown event 'fly'"}),
    [](const auto& p) { return std::string(p.param.name); });

// Bytes from a hostile script reach the message escaped, cut, and on one line.
struct HostileLine {
  const char* name;
  // A std::string rather than a C string, because some texts hold NUL bytes that would end a C
  // string early.
  std::string text;
  std::string message;
};

class HostileLines : public ::testing::TestWithParam<HostileLine> {};

TEST_P(HostileLines, ShowEscapedOnOneLine) {
  try {
    (void)InputScript::parse(GetParam().text, "s.txt");
    FAIL() << "parsed";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(e.what(), GetParam().message);
    // Printable ASCII runs from 0x20 to 0x7e. A byte of 0x80 or more fails whether char is signed
    // or not: as a negative value it is below 0x20, otherwise it is not below 0x7f. The cast
    // prints the byte as 0 to 255.
    for (const char c : std::string(e.what()))
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c));
  }
}

// Texts with a NUL give their length, 12 and 11 bytes, because the constructor would otherwise
// stop at the NUL. The cut counts bytes of the script before they are escaped: the long axis value
// keeps "1." and 38 fives, 40 bytes, while the long event name keeps 40 escape bytes, which take
// up 160 characters in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLines,
    ::testing::Values(
        HostileLine{"EscapeInAKeyName", "5 key-down \x1b[2J\x1b]0;x\x07",
                    R"(s.txt:1: unknown key '\x1B[2J\x1B]0;x\x07')"},
        HostileLine{"NulInAnEventName", std::string("5 key\0down a", 12),
                    R"(s.txt:1: unknown event 'key\x00down')"},
        HostileLine{"NulInAPadButton", std::string("5 pad-up a\0", 11),
                    R"(s.txt:1: unknown pad button 'a\x00')"},
        HostileLine{"DeleteAndHighBytesInAFrame", "\x7f\xff key-down a",
                    R"(s.txt:1: '\x7F\xFF' is not a frame number)"},
        HostileLine{"ControlByteInANumber", "5 pointer-down 1 2\x01",
                    R"(s.txt:1: '2\x01' is not a number)"},
        HostileLine{"LineBreakEndsTheLine", "5 key-down a\n6 key-\x1b",
                    R"(s.txt:2: unknown event 'key-\x1B')"},
        HostileLine{"VeryLongAxisValue", "5 pad-axis leftx 1." + std::string(10000, '5'),
                    "s.txt:1: pad-axis value 1." + std::string(38, '5') + "... is outside -1..1"},
        HostileLine{"VeryLongEventName", "5 " + std::string(10000, '\x1b'),
                    "s.txt:1: unknown event '" +
                        [] {
                          std::string s;
                          for (int i = 0; i < 40; ++i) s += "\\x1B";
                          return s;
                        }() +
                        "...'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(InputScript, CommentsBlankLinesAndCrLfAreSkipped) {
  // The "\r" of a Windows line end has to go before the key is looked up, or the name would be
  // "space\r" and unknown.
  const InputScript s = InputScript::parse(
      "# a run\r\n\r\n0 key-down space\r\n   # indented comment\n\t\n2 key-up space\r\n", "s.txt");
  EXPECT_EQ(s.entries(), (std::vector<Entry>{{0, InputEvent::keyDown(Key::Space)},
                                             {2, InputEvent::keyUp(Key::Space)}}));
  // An empty script is valid and has no events.
  EXPECT_TRUE(InputScript::parse("", "empty.txt").entries().empty());
}

TEST(InputScript, EventsAtGivesOneFrameInScriptOrder) {
  const InputScript s = InputScript::parse(
      "1 key-down a\n3 key-down b\n3 pointer-move 1 2\n3 key-up b\n7 quit\n", "s.txt");
  const auto at3 = s.eventsAt(3);
  ASSERT_EQ(at3.size(), 3u);
  // The order is that of the lines, not of the event types: the pointer move stays between the
  // press and the release of b.
  EXPECT_EQ(at3[0].event, InputEvent::keyDown(Key::B));
  EXPECT_EQ(at3[1].event.type, T::PointerMove);
  EXPECT_EQ(at3[2].event, InputEvent::keyUp(Key::B));
  // These frames lie before the first event, in a gap between events and after the last one; each
  // gives an empty result rather than an error.
  EXPECT_TRUE(s.eventsAt(0).empty());
  EXPECT_TRUE(s.eventsAt(2).empty());
  EXPECT_TRUE(s.eventsAt(8).empty());
  EXPECT_EQ(s.eventsAt(7).size(), 1u);
}

// Paths that hold no script are refused in one line naming them; none is read without end or
// waited on (a FIFO nobody writes to, /dev/zero).
TEST(InputScript, ReadFileRefusesWhatHoldsNoScript) {
  testing_support::TempFolder dir("candybeam-script");
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = dir.path() + "/large.txt";
  std::ofstream(large).close();
  // One byte over the limit. Resizing extends the file without the test having to write its
  // content.
  std::filesystem::resize_file(large, InputScript::kMostFileBytes + 1);
  const std::vector<std::pair<std::string, std::string>> cases{
      {dir.path() + "/missing/run.txt", ": cannot open the input script"},
      {dir.path(), ": not a file, so no input script"},
      {fifo, ": not a file, so no input script"},
      {"/dev/zero", ": not a file, so no input script"},
      {large, ": larger than the 16 MiB an input script may have"}};
  for (const auto& [path, said] : cases) {
    try {
      (void)InputScript::readFile(path);
      // Records the failure and goes on, so the remaining paths are still tried; FAIL would leave
      // the test at the first one.
      ADD_FAILURE() << "read " << path;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), path + said);
    }
  }
}

// Up to the limit a file is read, and its one huge line is quoted briefly.
TEST(InputScript, AFileAtTheLimitIsReadAndAHugeLineGivesAShortMessage) {
  testing_support::TempFolder dir("candybeam-script");
  const std::string file = dir.path() + "/huge.txt";
  std::ofstream(file) << "0 key-down ";
  std::filesystem::resize_file(file, InputScript::kMostFileBytes);  // the rest reads as NULs
  std::string nuls;
  // The key name starts right after "0 key-down ", so the quoted part is NULs alone, and each of
  // them is shown as the four characters \x00.
  for (std::size_t i = 0; i < kQuotedLength; ++i) nuls += "\\x00";
  try {
    (void)InputScript::readFile(file);
    FAIL() << "read";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), file + ":1: unknown key '" + nuls + "...'");
  }
}

// Whatever the platform feeds, the record reads back as the same events on the same frames:
// positions from touches (fractions of the screen) and stick values keep every bit.
TEST(InputScript, RecordReadsBackAsTheSameEvents) {
  // The values are picked to be hard to write as text: 1.0f / 7.0f has no short decimal form, and
  // 3.4028235e38f and 1.17549435e-38f are the largest float and the smallest normal one. Frames
  // never go down, since parse refuses that. The pad events use keys that have a pad button name;
  // others would come back as key events and differ from what was fed.
  const std::vector<Entry> fed = {
      {0, InputEvent::pointer(T::PointerMove, 640, 360)},
      {0, InputEvent::keyDown(Key::LeftControl)},
      {2, InputEvent::keyUp(Key::LeftControl)},
      {2, InputEvent::keyDown(Key::JoystickButton9)},
      {3, InputEvent::pointer(T::PointerDown, 1920.0f / 3.0f, 1e-7f)},
      {3, InputEvent::pointer(T::PointerUp, -0.0f, 123456.789f)},
      {4, InputEvent::touch(T::TouchBegan, 0, 0.1f * 1920, 0.7f * 1080)},
      {4, InputEvent::touch(T::TouchBegan, 1, 3.4028235e38f, 1.17549435e-38f)},
      {5, InputEvent::touch(T::TouchMoved, 0, 1.5f, 2.25f)},
      {5, InputEvent::touch(T::TouchEnded, 1, 9, 9)},
      {5, InputEvent::touch(T::TouchCancelled, 0, 9, 9)},
      {6, InputEvent::padDown(Key::JoystickButton0)},
      {6, InputEvent::padDown(Key::PadDpadUp)},
      {7, InputEvent::padUp(Key::JoystickButton7)},
      {7, InputEvent::padAxis(PadAxis::LeftY, -0.33f)},
      {7, InputEvent::padAxis(PadAxis::LeftX, 1.0f / 7.0f)},
      {8, InputEvent::focusLost()},
      {1000000, InputEvent::quit()},
  };
  InputRecorder recorder;
  for (const Entry& e : fed) recorder.record(e.frame, e.event);
  const InputScript back = InputScript::parse(recorder.text(), "record.txt");
  // On a mismatch the recorded text is printed too, which shows whether the writing or the reading
  // went wrong.
  EXPECT_EQ(back.entries(), fed) << recorder.text();
}

TEST(InputScript, RecordIsReadableText) {
  InputRecorder recorder;
  recorder.record(0, InputEvent::keyDown(Key::LeftControl));
  recorder.record(1, InputEvent::padDown(Key::JoystickButton6));
  recorder.record(1, InputEvent::pointer(T::PointerDown, 960, 540.5f));
  recorder.record(2, InputEvent::touch(T::TouchBegan, 0, 10, 20));
  recorder.record(2, InputEvent::padAxis(PadAxis::LeftX, -0.25f));
  // A key that no pad button gives, fed as a pad press: the same press as a key.
  recorder.record(3, InputEvent::padDown(Key::Space));
  recorder.record(4, InputEvent::quit());
  // Pins the exact text: numbers come without padding zeros, such as 960 and 540.5, and pad
  // buttons appear under their pad names.
  EXPECT_EQ(recorder.text(),
            "0 key-down left ctrl\n"
            "1 pad-down back\n"
            "1 pointer-down 960 540.5\n"
            "2 touch-began 0 10 20\n"
            "2 pad-axis leftx -0.25\n"
            "3 key-down space\n"
            "4 quit\n");
}

// A record that was not written is an error naming the file, never a quiet success: a FIFO
// (even one with a reader), a folder, a full device, a missing folder.
TEST(InputRecorder, WriteFileFailsNamingTheFileWhenNothingIsWritten) {
  testing_support::TempFolder dir("candybeam-record");
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits, or fails in non-blocking mode, while nobody reads it. With
  // this reader the open could succeed, so the refusal has to come from the kind of the path.
  const testing_support::FifoReader reader(fifo);
  ASSERT_TRUE(reader.open());
  InputRecorder recorder;
  recorder.record(0, InputEvent::keyDown(Key::Space));
  const std::vector<std::pair<std::string, std::string>> cases{
      {fifo, ": not a file but a FIFO"},
      {dir.path(), ": not a file but a folder"},
      {"/dev/full", ": not a file but a device"},
      {dir.path() + "/missing/rec.txt", ": cannot open for writing"}};
  for (const auto& [path, said] : cases) {
    try {
      recorder.writeFile(path);
      ADD_FAILURE() << "wrote " << path;
    } catch (const FileWriteError& e) {
      // rfind with position 0 matches only at the start, so this asks for a message that begins
      // with the expected text and lets more follow it.
      EXPECT_EQ(std::string(e.what()).rfind("input record " + path + said, 0), 0u) << e.what();
    }
  }
  // The same recorder still holds its event after the failed writes, and an ordinary path in an
  // existing folder takes it. Reading the file back shows that the record reached it.
  recorder.writeFile(dir.path() + "/rec.txt");
  EXPECT_EQ(InputScript::readFile(dir.path() + "/rec.txt").entries().size(), 1u);
}

}  // namespace
}  // namespace engine
