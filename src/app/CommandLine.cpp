/*
 * Turns the argument list into an Options value, then picks from it what the game's start and a
 * rating need. ParseCommandLine walks the arguments once from left to right and stops at the first
 * mistake with a message; small lambdas fetch and check values, so that "--opt value" and
 * "--opt=value" behave alike. Rules between two options are checked after the walk, which makes
 * them independent of order. A failed parse can leave the Options partly filled, so they are only
 * meant to be used after it returns true. StartOf and RatingOf just copy fields and check nothing.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace bubble {

using eng::kMaxFrames;
using eng::ParseLong;

// The defaults and limits in this text are written by hand: 20 seeds and 2.5 degrees repeat the
// initial values in Options. Change both places together, and add a line here for each new option.
std::string UsageText() {
  return "Usage: bubblecomb [options]\n"
         "A bubble shooter: aim, bounce off the walls, burst three of a colour.\n"
         "\n"
         "  --scene NAME           start in this scene (MainMenu, LevelSelection, LevelBased, Survival, ...)\n"
         "  --level N              start built-in level N in the puzzle scene\n"
         "  --play-file PNG        play a level image from anywhere\n"
         "  --versus LEFT,RIGHT    a versus match; each side player, player2, cpu-easy, cpu-normal or\n"
         "                         cpu-hard (--headless with two computers plays the match and stops)\n"
         "  --cpu-slice MS         the most of a frame the computer's choice takes, in milliseconds\n"
         "                         (0: all of it at once, the desktop's default; the browser's is 4)\n"
         "  --data-dir DIR         keep preferences and editor levels in DIR\n"
         "  --fullscreen           open the window fullscreen (F11 toggles)\n"
         "  --fps                  show the frame-time overlay (F3 toggles)\n"
         "  --size WxH             window size, or the image size of a headless run\n"
         "  --renderer software|gpu|auto  how the window draws (default auto: the GPU when there is one)\n"
         "  --seed N               seed the random numbers (a scripted game repeats exactly)\n"
         "  --headless             run without a window: software drawing, silent audio, 1/60 s per frame\n"
         "  --frames N             stop after N frames\n"
         "  --script FILE          timed input, one event a line: FRAME COMMAND ARGS\n"
         "  --record FILE          write every input as a script that replays this run (--script FILE)\n"
         "  --screenshot FRAME:FILE  save a PNG of that frame (repeatable)\n"
         "  --dump FILE            write the game's state as JSON at the end\n"
         "  --rate-level PNG|N     let the solver play a level image or built-in level N and rate it\n"
         "  --rate-levels          rate every built-in level (a table)\n"
         "  --seeds K              games per level when rating (default 20)\n"
         "  --player solver|person who plays ratings and autoplay: the solver, or a person whose aim\n"
         "                         is off by a Gaussian error (default solver)\n"
         "  --aim-error DEG        the person's aim error, one standard deviation in degrees (default 2.5)\n"
         "  --write-table FILE     with --rate-levels: write the level table with the stars measured\n"
         "  --progress             with --rate-level: print \"progress K N\" after each game and\n"
         "                         \"result WON GAMES SHOTS\" at the end, for a program to read\n"
         "  --monkey SECONDS       random touches, clicks, keys and shots over every scene, checking the\n"
         "                         game's rules every 30 frames, half a second (with --seed to repeat a run)\n"
         "  --date YYYY-MM-DD      play that day's daily puzzle as today's (default: today in UTC)\n"
         "  --export-progress FILE write the progress (unlocks, stars, bests, daily stars, switches) to FILE\n"
         "  --import-progress FILE merge a progress file in, keeping the better result of each level\n"
         "  --help                 show this text\n"
         "  --version              show the version\n";
}

// Starts at 1 because argv[0] is the program. Fields whose options are absent keep what o held
// before the call. A repeated option overwrites its earlier value, except --screenshot, which adds
// to a list.
bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    // Accept --opt=value as well as --opt value.
    size_t eq = a.find('=');
    // Only words starting with "--" are split, at the first '='. "--dump=a=b.json" becomes option
    // "--dump" with value "a=b.json".
    bool inlineValue = a.rfind("--", 0) == 0 && eq != std::string::npos;
    if (inlineValue) {
      v = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    // An empty value is always a mistake (an unset shell variable, a stray quote): taking
    // it as "not given" would quietly use the defaults, such as the player's own data folder.
    auto value = [&](std::string& out) {
      // Advancing i here also makes the loop skip the value. The next argument is taken whatever
      // it looks like, so "--frames -1" reads -1 as the value and the range check then refuses it.
      if (!inlineValue) {
        if (i + 1 >= argc) {
          error = "option " + a + " needs a value";
          return false;
        }
        v = argv[++i];
      }
      if (v.empty()) {
        error = "option " + a + " needs a value, not an empty one";
        return false;
      }
      out = v;
      return true;
    };
    // Switches take no value: "--headless=no" must not turn headless on.
    auto flag = [&](bool& out) {
      if (inlineValue) {
        error = "option " + a + " takes no value, not '" + v + "'";
        return false;
      }
      out = true;
      return true;
    };
    // Reads a fraction from 0 to max, both included, and writes out only on success.
    auto decimal = [&](double& out, double max, const char* unit) {
      std::string s;
      if (!value(s)) return false;
      char* end = nullptr;
      // strtod sets errno on a range error but does not clear it on success, so an old value would
      // make a good number fail.
      errno = 0;
      const double d = std::strtod(s.c_str(), &end);
      // A nonzero *end means characters were left over, as in "2.5x". The range test is written as
      // a negation so that NaN, for which both comparisons are false, is refused too.
      if (errno || *end || !(d >= 0 && d <= max)) {
        error = "option " + a + " needs a number of " + unit + " from 0 to " + std::to_string(static_cast<int>(max)) +
                ", not '" + s + "'";
        return false;
      }
      out = d;
      return true;
    };
    // Unlike decimal, this can write out before the range check fails. Callers pass the scratch
    // variable n and copy it into Options only after success.
    auto number = [&](long& out, long min, long max) {
      std::string s;
      if (!value(s)) return false;
      if (!ParseLong(s, out) || out < min || out > max) {
        error = "option " + a + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                ", not '" + s + "'";
        return false;
      }
      return true;
    };
    long n = 0;
    if (a == "--headless") { if (!flag(o.headless)) return false; }
    else if (a == "--fullscreen") { if (!flag(o.fullscreen)) return false; }
    else if (a == "--fps") { if (!flag(o.fps)) return false; }
    else if (a == "--help" || a == "-h") { if (!flag(o.help)) return false; }
    else if (a == "--version") { if (!flag(o.version)) return false; }
    else if (a == "--frames") { if (!number(n, 0, kMaxFrames)) return false; o.frames = n; }
    else if (a == "--seed") {
      // Seeds have their own parsing because they span the whole unsigned long long range, beyond
      // what the long used by number can hold.
      std::string s;
      if (!value(s)) return false;
      char* end = nullptr;
      errno = 0;
      unsigned long long sv = std::strtoull(s.c_str(), &end, 10);
      // A '-' in front is refused because strtoull would accept it and wrap: -1 would become
      // 18446744073709551615. errno catches numbers that are too large, *end trailing characters.
      if (s.empty() || s[0] == '-' || errno || *end) { error = "option --seed needs a whole number, not '" + s + "'"; return false; }
      o.seed = sv;
      // Zero is both a valid seed and the default, so the flag is what tells "--seed 0" from no
      // seed at all.
      o.seedSet = true;
    }
    else if (a == "--level") { if (!number(n, 1, 100000)) return false; o.level = static_cast<int>(n); }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--rate-level") { if (!value(o.rateLevel)) return false; }
    else if (a == "--rate-levels") { if (!flag(o.rateLevels)) return false; }
    else if (a == "--progress") { if (!flag(o.progress)) return false; }
    else if (a == "--monkey") { if (!number(n, 1, kMaxFrames / 60)) return false; o.monkeySeconds = n; }
    else if (a == "--player") {
      // Stored before it is checked, so a refused word stays in o.player; the false return tells
      // the caller not to use it.
      if (!value(o.player)) return false;
      if (o.player != "solver" && o.player != "person") {
        error = "option --player takes solver or person, not '" + o.player + "'";
        return false;
      }
    }
    else if (a == "--aim-error") { if (!decimal(o.aimError, 30, "degrees")) return false; }
    else if (a == "--cpu-slice") { if (!decimal(o.cpuSliceMs, 1000, "milliseconds")) return false; }
    else if (a == "--date") {
      std::string s;
      if (!value(s)) return false;
      // Parse puts its reason in error, and the next line prefixes that same string with the
      // option's name.
      if (!levelgen::DailyDate::Parse(s, o.date, error)) {
        error = "option --date: " + error;
        return false;
      }
      o.dateSet = true;
    }
    else if (a == "--export-progress") { if (!value(o.exportProgress)) return false; }
    else if (a == "--import-progress") { if (!value(o.importProgress)) return false; }
    else if (a == "--write-table") { if (!value(o.writeTable)) return false; }
    else if (a == "--seeds") { if (!number(n, 1, 1000)) return false; o.seeds = n; }
    else if (a == "--play-file") { if (!value(o.playFile)) return false; }
    else if (a == "--versus") {
      if (!value(o.versus)) return false;
      auto seat = [](const std::string& t) {
        return t == "player" || t == "player2" || t == "cpu-easy" || t == "cpu-normal" || t == "cpu-hard";
      };
      // Splits at the first comma, so a third name stays in the right half and fails:
      // "player,player2,cpu-easy" leaves "player2,cpu-easy", which is no seat. Spaces are not
      // trimmed, and the same seat may be given on both sides.
      const size_t comma = o.versus.find(',');
      if (comma == std::string::npos || !seat(o.versus.substr(0, comma)) || !seat(o.versus.substr(comma + 1))) {
        error = "option --versus takes LEFT,RIGHT, each player, player2, cpu-easy, cpu-normal or cpu-hard, not '" +
                o.versus + "'";
        return false;
      }
    }
    else if (a == "--script") { if (!value(o.scriptFile)) return false; }
    else if (a == "--record") { if (!value(o.recordFile)) return false; }
    else if (a == "--dump") { if (!value(o.dumpFile)) return false; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
    else if (a == "--renderer") {
      if (!value(o.renderer)) return false;
      if (o.renderer != "software" && o.renderer != "gpu" && o.renderer != "auto") {
        error = "option --renderer takes software, gpu or auto, not '" + o.renderer + "'";
        return false;
      }
    }
    else if (a == "--size") {
      std::string s;
      if (!value(s)) return false;
      size_t x = s.find('x');
      long w = 0, h = 0;
      // The missing 'x' is tested first because the two substr calls need a real position.
      // "1280x720" gives w 1280 and h 720; 64 and 8192 themselves are allowed.
      if (x == std::string::npos || !ParseLong(s.substr(0, x), w) || !ParseLong(s.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "option --size needs WIDTHxHEIGHT between 64 and 8192, not '" + s + "'";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    }
    else if (a == "--screenshot") {
      std::string s;
      if (!value(s)) return false;
      size_t c = s.find(':');
      long f = 0;
      // Only the first colon separates, so the file name may contain more of them: "120:out:1.png"
      // means frame 120 and file "out:1.png". The last test refuses an empty name, as in "120:".
      if (c == std::string::npos || !ParseLong(s.substr(0, c), f) || f < 0 || f > kMaxFrames || c + 1 >= s.size()) {
        error = "option --screenshot needs FRAME:FILE with a frame from 0 to " + std::to_string(kMaxFrames) +
                ", not '" + s + "'";
        return false;
      }
      o.screenshots.push_back({f, s.substr(c + 1)});
    }
    else {
      // Quotes argv[i] and not a, so the message shows the argument as typed, including any
      // "=value". Words without dashes end up here too, since there are no positional arguments.
      error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
      return false;
    }
  }
  // Empty strings mean "not given" here, which holds because value refuses empty values.
  if (!o.exportProgress.empty() && !o.importProgress.empty()) {
    error = "options --export-progress and --import-progress exclude each other: give one";
    return false;
  }
  // Both name the level to play: which one was meant cannot be guessed.
  if (o.level > 0 && !o.playFile.empty()) {
    error = "options --level and --play-file exclude each other: give one level to play";
    return false;
  }
  return true;
}

// The values are matched by position, so their order must follow GameStart's. The {} leaves one
// entry at its empty value, and a negative cpuSliceMs is passed on as it is to mean the build's
// own setting.
GameStart StartOf(const Options& o) {
  return {o.level, o.playFile, o.fps, o.versus, o.headless, o.seed, {}, o.cpuSliceMs};
}

// Also matched by position. Both ways of asking for a rating, one level or all of them, are handed
// over together; nothing here chooses between them.
RatingRequest RatingOf(const Options& o) {
  return {o.rateLevel, o.rateLevels, o.seeds, o.progress, o.player, o.aimError, o.writeTable};
}

}  // namespace bubble
