/*
 * Converts between script text and input events, with one table of event names serving both
 * directions. readFile loads a file of limited size and passes its text to parse, which cuts it
 * into lines, drops comments and gives the words of each remaining line to a LineParser. A bad
 * line is thrown as a LineError with the bare reason, and parse turns that into an
 * InputScriptError with the label and line number. parse also keeps the entries in frame order,
 * which eventsAt relies on for its binary search. formatLine goes the other way and must match
 * what LineParser accepts.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "engine/base/number_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// A new event type needs a row here: without one the parser cannot know its name, and eventName()
// would write it as "?", which the parser refuses.
constexpr std::array<std::pair<std::string_view, Type>, 14> kEventNames = {{
    {"key-down", Type::KeyDown},
    {"key-up", Type::KeyUp},
    {"pointer-down", Type::PointerDown},
    {"pointer-up", Type::PointerUp},
    {"pointer-move", Type::PointerMove},
    {"touch-began", Type::TouchBegan},
    {"touch-moved", Type::TouchMoved},
    {"touch-ended", Type::TouchEnded},
    {"touch-cancelled", Type::TouchCancelled},
    {"pad-down", Type::PadDown},
    {"pad-up", Type::PadUp},
    {"pad-axis", Type::PadAxisMove},
    {"focus-lost", Type::FocusLost},
    {"quit", Type::Quit},
}};

std::string_view eventName(Type t) {
  for (const auto& [name, type] : kEventNames)
    if (type == t) return name;
  return "?";
}

// No '\n' here, because parse() has already cut the text at it. '\r' counts as space, so lines
// ending in CRLF read the same as others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the caller's text, not copies, so that text must outlive them.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    // With trailing blanks the skip above ends at the end of the line, start equals i, and no
    // empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

/// A reason for a bad line; the caller adds the file and the line number.
struct LineError {
  std::string reason;
};

// Reads one line's words: the frame at index 0, the event name at 1, the arguments from 2 on.
// There must be at least one word; InputScript::parse skips blank lines before it gets here.
class LineParser {
 public:
  explicit LineParser(std::vector<std::string_view> words) : words_(std::move(words)) {}

  InputScript::Entry parse() {
    InputScript::Entry entry;
    entry.frame = frame(words_[0]);
    if (words_.size() < 2) throw LineError{"expected an event after the frame number"};
    const std::string_view name = words_[1];
    const auto it = std::find_if(kEventNames.begin(), kEventNames.end(),
                                 [&](const auto& p) { return p.first == name; });
    if (it == kEventNames.end()) throw LineError{"unknown event " + quote(name)};
    InputEvent& e = entry.event;
    e.type = it->second;
    // Each case fills just the fields its type uses; the others keep InputEvent's defaults, so
    // operator== is not upset by leftovers.
    switch (e.type) {
      case Type::KeyDown:
      case Type::KeyUp:
        e.key = key();
        break;
      case Type::PadDown:
      case Type::PadUp:
        e.key = padButton();
        break;
      case Type::PointerDown:
      case Type::PointerUp:
      case Type::PointerMove:
        // The count is checked before words_[2] and words_[3] are touched; indexing first would
        // run past the end on a short line.
        arguments(2, "X Y");
        e.x = number(words_[2]);
        e.y = number(words_[3]);
        break;
      case Type::TouchBegan:
      case Type::TouchMoved:
      case Type::TouchEnded:
      case Type::TouchCancelled:
        arguments(3, "ID X Y");
        e.finger = finger(words_[2]);
        e.x = number(words_[3]);
        e.y = number(words_[4]);
        break;
      case Type::PadAxisMove: {
        arguments(2, "AXIS VALUE");
        const auto axis = padAxisFromName(words_[2]);
        if (!axis) throw LineError{"unknown pad axis " + quote(words_[2])};
        e.axis = *axis;
        e.value = number(words_[3]);
        // Both ends are allowed. NaN would pass this test, as its comparisons are false, but
        // number() has already refused it.
        if (e.value < -1 || e.value > 1)
          throw LineError{"pad-axis value " + escaped(words_[3]) + " is outside -1..1"};
        break;
      }
      case Type::FocusLost:
      case Type::Quit:
        arguments(0, "");
        break;
    }
    return entry;
  }

 private:
  [[nodiscard]] std::string_view event() const { return words_[1]; }

  // The subtraction cannot wrap, since parse() has made sure of two words by now. For "200
  // pointer-down 960" given is 1, less than 2, and the reason reads "pointer-down needs X Y".
  void arguments(std::size_t count, std::string_view what) const {
    const std::size_t given = words_.size() - 2;
    if (given < count) throw LineError{std::string(event()) + " needs " + std::string(what)};
    if (given > count)
      throw LineError{count == 0 ? std::string(event()) + " takes no arguments"
                                 : std::string(event()) + " takes only " + std::string(what)};
  }

  // Key names hold spaces ("left ctrl"): the rest of the line is the name.
  std::string restOfLine() const {
    // Joins with single spaces whatever the script had between the words, so "left   ctrl" is
    // looked up as "left ctrl".
    std::string name;
    for (std::size_t i = 2; i < words_.size(); ++i) {
      if (i > 2) name += ' ';
      name += words_[i];
    }
    return name;
  }

  // Extra words are not counted as surplus arguments but become part of the name: "120 key-down a
  // b" fails as the unknown key "a b".
  Key key() const {
    if (words_.size() < 3) throw LineError{std::string(event()) + " needs a key name"};
    const std::string name = restOfLine();
    const auto k = keyFromName(name);
    if (!k) throw LineError{"unknown key " + quote(name)};
    return *k;
  }

  // Looks in the pad's own names, so "a" here is the controller's A button, while key() takes it
  // for a keyboard name.
  Key padButton() const {
    if (words_.size() < 3) throw LineError{std::string(event()) + " needs a pad button"};
    const std::string name = restOfLine();
    const auto k = padButtonFromName(name);
    if (!k) throw LineError{"unknown pad button " + quote(name)};
    return *k;
  }

  // from_chars stops at the first character that does not fit, so the end pointer must be checked
  // too: "12x" would otherwise pass as 12. A number too large for long sets ec, and a negative one
  // is caught by the last test.
  static long frame(std::string_view word) {
    long value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0)
      throw LineError{quote(word) + " is not a frame number"};
    return value;
  }

  // The same checks as frame(), within the range of int.
  static int finger(std::string_view word) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0)
      throw LineError{quote(word) + " is not a finger id"};
    return value;
  }

  static float number(std::string_view word) {
    const auto value = readFloat(word);
    if (!value || !std::isfinite(*value)) throw LineError{quote(word) + " is not a number"};
    return *value;
  }

  // Views into the text given to InputScript::parse; the parser must not outlive it.
  std::vector<std::string_view> words_;
};

// The shortest text that reads back as the same float: a replay sees the same positions.
std::string formatNumber(float v) { return shortestText(v); }

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& label) {
  InputScript script;
  long lineNumber = 0;
  std::size_t pos = 0;
  // With <= the piece after the last line break is read as well, even when empty. "2 quit\n" has 7
  // characters: the first pass sets pos to 7, the second reads an empty line and sets it to 8,
  // which ends the loop.
  while (pos <= text.size()) {
    // find() gives npos, the largest size_t, when no line break is left, and min() turns that into
    // the end of the text.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++lineNumber;
    // Cuts at the first '#' anywhere in the line, so a comment may also follow an event.
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    auto words = splitWords(line);
    if (words.empty()) continue;
    try {
      Entry entry = LineParser(std::move(words)).parse();
      // Equal frames are fine and keep their order in the script; only a step back, such as 120
      // after 121, is refused. eventsAt() would miss events in an unsorted list.
      if (!script.entries_.empty() && entry.frame < script.entries_.back().frame)
        throw LineError{"frame " + std::to_string(entry.frame) + " comes after frame " +
                        std::to_string(script.entries_.back().frame) +
                        "; frames must not go backwards"};
      script.entries_.push_back(entry);
    } catch (const LineError& e) {
      throw InputScriptError(escaped(label, kMessageLength) + ":" + std::to_string(lineNumber) +
                             ": " + e.reason);
    }
  }
  return script;
}

InputScript InputScript::readFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readRegularFile(file, kMostFileBytes);
  } catch (const FileReadError& e) {
    const std::string shown = escaped(file.string(), kMessageLength);
    switch (e.kind()) {
      case FileReadError::Kind::missing:
        throw InputScriptError(shown + ": cannot open the input script");
      case FileReadError::Kind::notAFile:
        // A folder would read as an empty script and a pipe might never end.
        throw InputScriptError(shown + ": not a file, so no input script");
      case FileReadError::Kind::tooLarge:
        // The shift turns bytes into MiB: 16 << 20 bytes shows as 16.
        throw InputScriptError(shown + ": larger than the " + std::to_string(kMostFileBytes >> 20) +
                               " MiB an input script may have");
      case FileReadError::Kind::unreadable:
        // Leaves the switch for the throw below, which passes on the reader's own message.
        break;
    }
    throw InputScriptError(e.what());
  }
  return parse(text, file.string());
}

// With entries at frames 120, 121, 121 and 200, frame 121 gives first at index 1 and last at 3, so
// a span of two. A frame without events gives an empty span. The span points into entries_, so it
// must not be used after the script is gone or changed.
std::span<const InputScript::Entry> InputScript::eventsAt(long frame) const {
  const auto [first, last] =
      std::equal_range(entries_.begin(), entries_.end(), Entry{frame, {}},
                       [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  // A pointer and a count: libc++ 13 makes no span of two iterators.
  return {entries_.data() + (first - entries_.begin()), static_cast<std::size_t>(last - first)};
}

// Neither the frame nor the values are checked here: a negative frame is written as it is, and
// parse() would refuse the line.
std::string InputScript::formatLine(long frame, const InputEvent& e) {
  std::string line = std::to_string(frame);
  auto add = [&](std::string_view word) {
    line += ' ';
    line += word;
  };
  // The order of the words in each case must stay the order LineParser::parse() reads them in,
  // such as finger, x, y for touches.
  switch (e.type) {
    case Type::PadDown:
    case Type::PadUp:
      // The pad name is looked up before anything is added, because it decides which event word
      // the line gets.
      if (const auto pad = padButtonName(e.key); !pad.empty()) {
        add(eventName(e.type));
        add(pad);
        break;
      }
      // A key no controller button gives: the same press, written as a key.
      add(e.type == Type::PadDown ? "key-down" : "key-up");
      add(keyName(e.key));
      break;
    case Type::KeyDown:
    case Type::KeyUp:
      add(eventName(e.type));
      add(keyName(e.key));
      break;
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::PointerMove:
      add(eventName(e.type));
      add(formatNumber(e.x));
      add(formatNumber(e.y));
      break;
    case Type::TouchBegan:
    case Type::TouchMoved:
    case Type::TouchEnded:
    case Type::TouchCancelled:
      add(eventName(e.type));
      add(std::to_string(e.finger));
      add(formatNumber(e.x));
      add(formatNumber(e.y));
      break;
    case Type::PadAxisMove:
      add(eventName(e.type));
      add(padAxisName(e.axis));
      add(formatNumber(e.value));
      break;
    case Type::FocusLost:
    case Type::Quit:
      add(eventName(e.type));
      break;
  }
  return line;
}

}  // namespace engine
