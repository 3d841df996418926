/*
 * Reads the argument list once from left to right into an Options value that starts from the
 * struct's defaults. Options with a value pull the following argument through a small lambda that
 * also moves the loop index, and numbers then go through parseNumber and a range check. The first
 * bad argument ends the parse with nullopt and a message in `error`; a repeated option overwrites
 * the earlier value.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace app {

const char* usageText() {
  return "Usage: vandel-combat [options]\n"
         "\n"
         "  --scene PATH        scene file to play (default: the built-in Base 01 map)\n"
         "  --headless          no window and no sound; frames advance by --dt\n"
         "  --fullscreen        open the window full screen\n"
         "  --size WxH          screen size in pixels, also headless (default 1280x720)\n"
         "  --input PATH        replay an input script instead of live input\n"
         "  --record PATH       write this session's input as a replayable script\n"
         "  --frames N          stop after N frames (headless default: the replay's last\n"
         "                      event, or 600 frames without --input)\n"
         "  --dt SECONDS        headless frame time (default 1/60)\n"
         "  --seed N            seed of the random numbers (default 1)\n"
         "  --log PATH          write the developer log there (level, a tab, the text)\n"
         "  --dump-state PATH   at exit, write every live object and component as JSON\n"
         "  --screenshot PATH   at exit, write a PNG of the last frame drawn\n"
         "  --prefs PATH        preference file (default: in the user's data folder)\n"
         "  --help              show this text\n";
}

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
  // from_chars stops at the first character that doesn't fit and still reports success, so the end
  // pointer is compared too: "12ab" yields 12 with p at 'a' and is refused.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moves the loop past the value, so it isn't read as an option next. It is taken whatever it
      // looks like: `--log --headless` logs to a file named --headless.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help still fails the whole command line.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordPath)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logPath)) return std::nullopt;
    } else if (a == "--dump-state") {
      if (!value(o.dumpStatePath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return std::nullopt;
    } else if (a == "--prefs") {
      if (!value(o.prefsPath)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Frame indices are ints.
      if (!parseNumber(v, o.frames) || o.frames < 0 || o.frames > std::numeric_limits<int>::max()) {
        error = "--frames needs a whole number of frames (0 to 2147483647), got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      // Written as !(o.dt > 0) so that NaN, which from_chars can read, is refused; o.dt <= 0 would
      // let it through.
      if (!parseNumber(v, o.dt) || !(o.dt > 0) || o.dt > 1) {
        error = "--dt needs seconds greater than 0 and at most 1, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // The seed is unsigned and from_chars takes no minus sign for it, so "-1" is refused rather
      // than wrapped.
      if (!parseNumber(v, o.seed)) {
        error = "--seed needs a whole number, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      // "1280x720" splits at index 4 into "1280" and "720"; a second x, as in "800x600x2", leaves
      // text behind the height and fails.
      if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
          !parseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 16384 ||
          o.height > 16384) {
        error = "--size needs WIDTHxHEIGHT in pixels (16 to 16384), got '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
