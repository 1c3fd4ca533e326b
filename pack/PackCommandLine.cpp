/*
 * Turns the argument list into a TPackOptions value, reading from left to right in a single pass.
 * Nothing is printed and no file is touched: help, version and usage errors come back as an Action
 * for the caller to carry out. Options may stand before, between or after the inputs. Rules that
 * concern the whole line, such as whether pictures are needed, are checked after the loop, once
 * every argument has been seen.
 */
#include "pack/PackCommandLine.h"

#include <string_view>

#include "platform/system/Translate.h"

// Kept within 80 columns, in every language.
const char* const kPackUsage = TrNoop(
    "Usage: picture-board-pack [--into DIR] [--recursive] [--strict] [--verbose]\n"
    "                          [--words] [--say LANG] FILE|FOLDER...\n"
    "       picture-board-pack [--into DIR] --reset\n"
    "Makes the picture board's set of twenty pictures (1.bmp to 20.bmp) from photos\n"
    "and drawings: JPEG, PNG, GIF, WebP, TIFF, HEIF (HEIC, AVIF), SVG or BMP files,\n"
    "or folders of them (in name order, 2 before 10). The kind is told by the\n"
    "content, not the name; nothing else is read. Each picture is shrunk to fit,\n"
    "turned upright and put on a see-through background. With more than twenty\n"
    "pictures the first twenty are used; with fewer they repeat to fill the set.\n"
    "A picture that cannot be read is left out with a warning. The old set is\n"
    "replaced only when the whole new one has been made. A recording beside a photo\n"
    "with the same name in any letter case (cat.jpg: cat.wav, CAT.OGG ...) becomes\n"
    "its sound, at most 30 seconds of it.\n"
    "\n"
    "Options:\n"
    "  --into DIR     where the set goes (default: $XDG_DATA_HOME/picture-board/\n"
    "                 images, or ~/.local/share/picture-board/images); DIR must be\n"
    "                 new, empty, or hold a picture set (with 1.bmp) and nothing else\n"
    "  --recursive    take the pictures in the folders inside the folders given, too\n"
    "  --strict       stop and change nothing when a picture cannot be read\n"
    "  --words        put each picture's word under it, from its file name\n"
    "                 (big_red_ball.jpg: \"big red ball\"); a name a camera gave\n"
    "                 (IMG_..., DSC..., PXL_..., Screenshot...) or one without\n"
    "                 letters gives no word: nothing is shown or said for it\n"
    "  --say LANG     say each word with the speech synthesiser in the language\n"
    "                 LANG (bg, en ...) where no recording lies beside the picture\n"
    "  --reset        remove the set, so that the board shows the pictures it came\n"
    "                 with; a folder without 1.bmp is left as it is\n"
    "  -v, --verbose  show progress and which pictures have a sound even when the\n"
    "                 output is not a terminal\n"
    "  -h, --help     show this help and end\n"
    "  --version      show the version and end\n");

TPackOptions ParsePackCommandLine(const std::vector<std::string>& Args) {
  TPackOptions o;
  // Marks the result as a usage error and returns a copy of it, so each check can refuse with a
  // single return. Whatever was parsed before the error stays in the result.
  auto fail = [&o](std::string Message) {
    o.Action = paUsageError;
    o.Error = std::move(Message);
    return o;
  };
  bool intoGiven = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    // Inputs are all arguments after "--", and before it those that do not begin with a dash. A
    // lone "-" and an empty string are shorter than two characters, so they count as inputs too.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      o.Inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      // The marker itself is not stored; after it a file called "-v" can be given.
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      // Returns at once, so later arguments are not checked: "--help --bad" shows the help, while
      // "--bad --help" is an error.
      o.Action = paHelp;
      return o;
    } else if (a == "--version") {
      o.Action = paVersion;
      return o;
    } else if (a == "--verbose" || a == "-v") {
      o.Verbose = true;
    } else if (a == "--recursive") {
      o.Recursive = true;
    } else if (a == "--strict") {
      o.Strict = true;
    } else if (a == "--words") {
      o.Words = true;
    } else if (a == "--say" || a.starts_with("--say=")) {
      if (a == "--say") {
        if (i + 1 >= Args.size()) return fail(Tr("--say needs a language"));
        // Moving i on keeps the language from being read again as an input.
        o.Say = Args[++i];
      } else {
        // The part after the equals sign: "--say=bg" gives "bg".
        o.Say = a.substr(std::string_view("--say=").size());
      }
      // The empty case needs its own test, because the search finds no wrong character in an empty
      // string. Capitals and digits are refused: "en" passes, "EN" does not. When --say is
      // repeated, the last one counts.
      if (o.Say.empty() || o.Say.find_first_not_of("abcdefghijklmnopqrstuvwxyz-_") != std::string::npos)
        return fail(Fill(Tr("--say needs a language such as bg or en, not '{}'"), {o.Say}));
    } else if (a == "--reset") {
      // Parsing goes on, so --into may also follow --reset.
      o.Action = paReset;
    } else if (a == "--into" || a.starts_with("--into=")) {
      // Refused instead of letting the last one win, as the folder decides what is replaced or
      // removed.
      if (intoGiven) return fail(Tr("--into given twice"));
      intoGiven = true;
      if (a == "--into") {
        if (i + 1 >= Args.size()) return fail(Tr("--into needs a folder"));
        o.Into = Args[++i];
      } else {
        o.Into = a.substr(std::string_view("--into=").size());
      }
      // Catches both "--into=" and an empty argument after --into. An empty Into would otherwise
      // read as the option not being given.
      if (o.Into.empty()) return fail(Tr("--into needs a folder"));
    } else {
      return fail(Fill(Tr("unknown option '{}'"), {a}));
    }
  }
  // Has to come before the test for missing pictures, which a reset would fail.
  if (o.Action == paReset) {
    if (!o.Inputs.empty()) return fail(Tr("--reset takes no pictures"));
    return o;
  }
  if (o.Inputs.empty()) return fail(Tr("no pictures given"));
  return o;
}
