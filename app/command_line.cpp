/*
 * Turns the program's arguments into an Options value and holds the texts printed about them.
 * parseCommandLine walks the arguments once, storing each option and checking its own value, then
 * tests the combinations once everything is known. Whatever is refused leaves as a UsageError, so
 * a caller gets either a complete Options or none. An unknown option goes through closestOption,
 * which measures edit distance to suggest a name. windowOption works later, on the finished
 * Options, and tells GameApp whether a run that finds no display may go on without a window.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/number_text.h"
#include "game/lang/language.h"

namespace app {
namespace {

// Both limits are themselves accepted, for width and height alike. The lower one must stay above
// 0, because a width of 0 in Options means that no --size was given.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;

// Reads the whole of `text` as a T and accepts `min` and `max` themselves. `flag` serves only to
// begin the error message. The type is chosen by the caller, and with it the reader: readDouble
// for floating point, from_chars for integers.
template <class T>
T parseNumber(const std::string& flag, const std::string& text, T min, T max) {
  T value{};
  bool read = false;
  if constexpr (std::is_floating_point_v<T>) {
    const auto number = engine::readDouble(text);
    read = number.has_value();
    if (number) value = *number;
  } else {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character it can't use, so the end has to be
    // compared too: "12x" reads 12 but leaves `ptr` at the x and is refused.
    read = ec == std::errc() && ptr == end && !text.empty();
  }
  if (!read) throw UsageError(flag + ": '" + text + "' is not a number");
  if (value < min || value > max)
    throw UsageError(fmt::format("{}: {} is out of range ({} to {})", flag, text, min, max));
  return value;
}

/// Every option, in the order of the help text.
constexpr std::string_view kOptionNames[] = {
    "--level",        "--size",         "--lang",         "--menu",       "--tv",
    "--switch",       "--data-dir",     "--renderer",     "--version",    "--help",
    "--headless",     "--scene",        "--scene-file",   "--frames",     "--seconds",
    "--fps",          "--seed",         "--input",        "--record",     "--screenshot",
    "--at-frame",     "--autoplay",     "--report",       "--debug-view", "--daily",
    "--custom-level", "--import-level", "--export-level", "--level-list"};

/// The fewest one-letter insertions, deletions and substitutions that turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // One row stands in for the full table. After round i, row[j] is the distance between the first
  // i letters of `a` and the first j letters of `b`.
  std::vector<std::size_t> row(b.size() + 1);
  // Reaching j letters from an empty text takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // `diagonal` keeps the previous round's value for j - 1, which the row itself has already
    // overwritten by the time it is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The three ways in are dropping a letter of `a`, adding a letter of `b`, and pairing the
      // two letters, which costs nothing when they are equal. "levl" against "level" ends at 1,
      // for the missing e.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// The adjacent literals join into one constant string, so the pointer stays valid for the whole
// run. The limits and defaults in the text are typed by hand: a change to the level range in
// parseCommandLine or to a default in Options has to be repeated here.
const char* usage() {
  return "usage: candybeam [options]\n"
         "\n"
         "Playing:\n"
         "  --level N             start in level N (1..45)\n"
         "  --size WxH            window size (default 1280x720; made to fit the screen)\n"
         "  --lang en|de|fr       the language of the screens (default: the settings', else the\n"
         "                        system's; English in a headless run)\n"
         "  --menu panel|touch    which main menu to show\n"
         "  --tv                  behave as on a television\n"
         "  --switch one|two|off  play by one switch or two from the start, and keep it so\n"
         "                        (as the \"Play it your way\" screen sets it)\n"
         "  --data-dir DIR        folder of the progress file (default: the per-user one)\n"
         "  --renderer auto|gpu|software\n"
         "                        which renderer the window uses (auto: the fastest here)\n"
         "  --replay FILE         play a replay (a level's run as it was kept): P or Space\n"
         "                        pauses, F or Right doubles the speed, Escape leaves\n"
         "  --export-replay FILE --to OUT\n"
         "                        copy a kept replay (a name in the data folder's replays/,\n"
         "                        or a path) to OUT\n"
         "  --import-replay FILE  check a replay and keep a copy in the data folder's replays/\n"
         "  --custom-level ID     start in one of your own levels (my-0001 ...)\n"
         "  --import-level FILE   check a level file and keep it among your own levels, under\n"
         "                        an id of the game's own\n"
         "  --export-level ID --to OUT\n"
         "                        write one of your own levels to the file OUT\n"
         "  --level-list          list your own levels: id, draft or published, best, title\n"
         "  --version             print the version and exit\n"
         "  --help                this text\n"
         "\n"
         "Developing and testing:\n"
         "  --headless            no window, no sound device, fixed frame time (default size\n"
         "                        1920x1080)\n"
         "  --scene NAME          start in that scene instead of \"Menu\"\n"
         "  --scene-file FILE     start in the scene read from FILE\n"
         "  --daily [YYYY-MM-DD]  start in the daily level of that day (default: today, UTC),\n"
         "                        once the bot has checked it\n"
         "  --frames N            stop after N frames (headless)\n"
         "  --seconds S           stop after S seconds of frame time (headless)\n"
         "  --fps N               frame rate of the headless loop (default 60)\n"
         "  --seed N              seed of the game's random numbers (default 1)\n"
         "  --input FILE          replay an input script (lines of FRAME EVENT ARGS)\n"
         "  --record FILE         write this run's input as an input script\n"
         "  --screenshot FILE     save a PNG of the frame given by --at-frame\n"
         "  --at-frame N          the frame to save, counted from 0\n"
         "  --autoplay [bot|human]\n"
         "                        the bot plays every level it is in (human: a model of a\n"
         "                        person, 80 to 150 ms off on every press, plays instead)\n"
         "  --report FILE         write a JSON summary of the run at exit\n"
         "  --debug-view          draw the editor markers\n";
}

const char* usageLine() { return "usage: candybeam [options] (candybeam --help lists them)\n"; }

// Takes the name at the smallest distance and then decides whether that is near enough to be worth
// suggesting. On a tie the name listed first wins, since only a smaller distance replaces it.
std::optional<std::string> closestOption(std::string_view given) {
  // Compared without the dashes and any "=value": "-level", "--levl" and "--size=1x1" all come
  // close to an option.
  std::string_view word = given.substr(std::min(given.find_first_not_of('-'), given.size()));
  // Without a "=", find gives npos and substr keeps the whole word.
  word = word.substr(0, word.find('='));
  const std::string_view* best = nullptr;
  std::size_t bestDistance = 0;
  for (const std::string_view& name : kOptionNames) {
    // Drops the two dashes of the listed name, so each entry of kOptionNames has to begin with
    // them.
    const std::size_t d = editDistance(word, name.substr(2));
    if (!best || d < bestDistance) {
      best = &name;
      bestDistance = d;
    }
  }
  // Close: a slip or two, and never most of the word.
  if (!best || bestDistance > 2 || bestDistance * 3 > best->size() - 2) return std::nullopt;
  // The limit grows with the name's length without its dashes: "--levl" is 1 away from "level",
  // and 3 is not above 5, so it passes. A three-letter name such as "fps" allows one slip, while
  // "tv" allows none, as 3 is above 2.
  return std::string(*best);
}

std::string versionLine() { return std::string("candybeam ") + CANDYBEAM_VERSION + "\n"; }

// An option given twice keeps its last value, as each branch simply overwrites the field.
Options parseCommandLine(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Fetches the option's value and moves `i` onto it, so the loop goes on after it. Call it once
    // per option, since each call consumes an argument. `flag` still names the option afterwards,
    // because it is bound to the string and not to the index. The next argument is taken whatever
    // it looks like, even with leading dashes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--scene") {
      o.scene = value();
      if (o.scene->empty()) throw UsageError("--scene needs a name");
    } else if (flag == "--level") {
      // Stored as a scene name, so "--level 7" is the same as "--scene Level7". Both write the
      // same field, and the later of the two counts.
      o.scene = "Level" + std::to_string(parseNumber<int>(flag, value(), 1, 45));
    } else if (flag == "--daily") {
      // Set before looking for a date, so that the option counts as given even when it stands
      // alone.
      o.daily = "";
      // The date is optional, so the next argument is looked at before it is consumed. rfind with
      // position 0 tests only the start of the string: anything beginning with "--" is left for
      // the next round as an option.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.daily = args[++i];
    } else if (flag == "--scene-file") {
      o.sceneFile = value();
    } else if (flag == "--frames") {
      o.frames = parseNumber<long>(flag, value(), 0, 1'000'000'000L);
    } else if (flag == "--seconds") {
      const double s = parseNumber<double>(flag, value(), 0.0, 1e7);
      // A NaN would get past the range test in parseNumber, because both of its comparisons are
      // false for NaN.
      if (!std::isfinite(s)) throw UsageError("--seconds: not a finite number");
      o.seconds = s;
    } else if (flag == "--fps") {
      o.fps = parseNumber<int>(flag, value(), 1, 1000);
    } else if (flag == "--size") {
      const std::string& v = value();
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" for the
      // height, which is not a number.
      const auto x = v.find('x');
      try {
        // The message is empty because the handler below replaces it. A missing x, a bad number
        // and a side out of range all end in the same text, which shows the value as a whole.
        if (x == std::string::npos) throw UsageError("");
        o.width = parseNumber<int>(flag, v.substr(0, x), kMinSide, kMaxSide);
        o.height = parseNumber<int>(flag, v.substr(x + 1), kMinSide, kMaxSide);
      } catch (const UsageError&) {
        throw UsageError(fmt::format(
            "--size: expected WxH, width and height whole numbers from {} to {} (e.g. 1280x720), "
            "got '{}'",
            kMinSide, kMaxSide, v));
      }
    } else if (flag == "--seed") {
      // For an unsigned type from_chars accepts no minus sign, so "-1" is refused and does not
      // wrap round to a huge seed.
      o.seed = parseNumber<std::uint64_t>(flag, value(), 0, UINT64_MAX);
    } else if (flag == "--data-dir") {
      o.dataDir = value();
    } else if (flag == "--report") {
      o.report = value();
    } else if (flag == "--debug-view") {
      o.debugView = true;
    } else if (flag == "--input") {
      o.input = value();
    } else if (flag == "--record") {
      o.record = value();
    } else if (flag == "--replay") {
      o.replay = value();
    } else if (flag == "--export-replay") {
      o.exportReplay = value();
    } else if (flag == "--to") {
      o.exportTo = value();
    } else if (flag == "--import-replay") {
      o.importReplay = value();
    } else if (flag == "--custom-level") {
      o.customLevel = value();
    } else if (flag == "--import-level") {
      o.importLevel = value();
    } else if (flag == "--export-level") {
      o.exportLevel = value();
    } else if (flag == "--level-list") {
      o.levelList = true;
    } else if (flag == "--tv") {
      o.television = true;
    } else if (flag == "--screenshot") {
      o.screenshot = value();
    } else if (flag == "--at-frame") {
      o.atFrame = parseNumber<long>(flag, value(), 0, 1'000'000'000L);
    } else if (flag == "--autoplay") {
      o.autoplay = true;
      // Only these two exact words are consumed; any other argument is left to be read as the next
      // option. An explicit "bot" also undoes an earlier "human".
      if (i + 1 < args.size() && (args[i + 1] == "bot" || args[i + 1] == "human"))
        o.autoplayHuman = args[++i] == "human";
    } else if (flag == "--menu") {
      o.menuVariant = value();
      if (o.menuVariant != "panel" && o.menuVariant != "touch")
        throw UsageError("--menu: expected panel or touch, got '" + o.menuVariant + "'");
    } else if (flag == "--lang") {
      const std::string& code = value();
      if (!game::Language::known(code))
        throw UsageError("--lang: expected one of " + game::Language::codeList() + ", got '" +
                         code + "'");
      o.language = code;
    } else if (flag == "--switch") {
      const std::string& mode = value();
      if (mode == "one")
        o.switchMode = game::SwitchMode::one;
      else if (mode == "two")
        o.switchMode = game::SwitchMode::two;
      else if (mode == "off")
        o.switchMode = game::SwitchMode::off;
      else
        throw UsageError("--switch: expected one, two or off, got '" + mode + "'");
    } else if (flag == "--renderer") {
      const std::string& name = value();
      const auto choice = engine::rendererChoiceNamed(name);
      if (!choice)
        throw UsageError("--renderer: expected auto, gpu or software, got '" + name + "'");
      o.renderer = *choice;
      // Auto is also the default, so `renderer` alone can't tell whether the player asked for it.
      // windowOption needs to know.
      o.rendererGiven = true;
    } else {
      const auto near = closestOption(flag);
      throw UsageError("unknown option '" + flag + "'" +
                       (near ? "; did you mean " + *near + "?" : ""));
    }
  }
  // The combinations are checked after the loop, so the order in which options were typed makes no
  // difference. The first conflict found is the one reported.
  if (o.scene && o.sceneFile) throw UsageError("--scene/--level and --scene-file exclude each other");
  if (o.daily && (o.scene || o.sceneFile))
    throw UsageError("--daily and --scene/--level/--scene-file exclude each other");
  if (o.frames && o.seconds) throw UsageError("--frames and --seconds exclude each other");
  if (o.exportReplay && !o.exportTo) throw UsageError("--export-replay needs --to OUT");
  if (o.exportLevel && !o.exportTo) throw UsageError("--export-level needs --to OUT");
  if (o.exportTo && !o.exportReplay && !o.exportLevel)
    throw UsageError("--to needs --export-replay FILE or --export-level ID");
  if (o.exportReplay && o.exportLevel)
    throw UsageError("--export-replay and --export-level exclude each other");
  // Each of these is a job of its own, so they are counted and more than one is refused.
  if ((o.importLevel ? 1 : 0) + (o.exportLevel ? 1 : 0) + (o.levelList ? 1 : 0) +
          (o.importReplay ? 1 : 0) + (o.exportReplay ? 1 : 0) >
      1)
    throw UsageError(
        "--import-level, --export-level, --level-list and the replay commands exclude each other");
  if (o.customLevel && (o.scene || o.sceneFile || o.daily || o.replay))
    throw UsageError(
        "--custom-level and --scene/--level/--scene-file/--daily/--replay exclude each other");
  if (o.exportReplay && o.importReplay)
    throw UsageError("--export-replay and --import-replay exclude each other");
  // --scene-file is not excluded here: GameApp then reads the replay's level from that file.
  if (o.replay) {
    // The replay knows its level, its seed and its input.
    if (o.scene) throw UsageError("--replay plays its own level; --level/--scene exclude it");
    if (o.input) throw UsageError("--replay and --input exclude each other");
    if (o.autoplay) throw UsageError("--replay and --autoplay exclude each other");
    if (o.frames || o.seconds)
      throw UsageError("--replay runs its own frames; no --frames or --seconds");
  }
  if ((o.frames || o.seconds) && !o.headless)
    throw UsageError("--frames and --seconds need --headless");
  // This check and the next make the two options come as a pair, which lets GameApp dereference
  // `atFrame` wherever `screenshot` is set.
  if (o.screenshot && !o.atFrame) throw UsageError("--screenshot needs --at-frame N");
  if (o.atFrame && !o.screenshot) throw UsageError("--at-frame needs --screenshot FILE");
  if (o.atFrame && o.headless && !o.replay) {  // a replay runs as many frames as it holds
    // Has to give the same count as GameApp::runHeadless, rounding included. With --seconds 1.5 at
    // 60 frames a second the run has 90 frames, so 89 is the last that can be saved.
    const long frames = o.frames     ? *o.frames
                        : o.seconds ? std::lround(*o.seconds * o.fps)
                                    : kDefaultHeadlessFrames;
    if (*o.atFrame >= frames)
      throw UsageError("--at-frame " + std::to_string(*o.atFrame) + ": the run has only " +
                       std::to_string(frames) + " frames (0.." + std::to_string(frames - 1) + ")");
  }
  return o;
}

// The order of the tests decides only which name is returned when several apply. A new option that
// makes sense only in a window needs a line here, or a run without a display would go ahead and
// ignore it.
std::string windowOption(const Options& o) {
  // How the window draws, how big it is, and what only a window's player makes: live input to
  // record, a script and pictures timed for the window, a menu or a scene to look at.
  if (o.rendererGiven) return "--renderer";
  // parseCommandLine sets width and height together, so testing one is enough.
  if (o.width > 0) return "--size";
  if (o.record) return "--record";
  if (o.input) return "--input";
  if (o.screenshot) return "--screenshot";
  if (o.sceneFile) return "--scene-file";
  if (o.daily) return "--daily";
  if (o.customLevel) return "--custom-level";
  // A scene whose name starts with "Level" can be played without a window, so --level never counts
  // here. "Menu" or another scene does.
  if (o.scene && o.scene->rfind("Level", 0) != 0) return "--scene";
  if (!o.menuVariant.empty()) return "--menu";
  if (o.television) return "--tv";
  if (o.debugView) return "--debug-view";
  if (o.replay) return "--replay";
  return "";
}

}  // namespace app
