#include "pack/PackCommandLine.h"

#include <string_view>

#include "platform/system/Translate.h"

const char* const kPackUsage = TrNoop(
    "Usage: picture-board-pack [--into DIR] [--recursive] [--strict] [--words] [--say LANG] [--verbose]\n"
    "                          FILE|FOLDER...\n"
    "       picture-board-pack [--into DIR] --reset\n"
    "Makes the picture board's set of twenty pictures (1.bmp to 20.bmp) from photos and drawings:\n"
    "JPEG, PNG, GIF, WebP, TIFF, HEIF (HEIC, AVIF), SVG or BMP files, or folders of them (in name\n"
    "order, 2 before 10). The kind is told by the content, not the name; nothing else is read.\n"
    "Each picture is shrunk to fit, turned upright and put on a see-through background. With more\n"
    "than twenty pictures the first twenty are used; with fewer they repeat to fill the set.\n"
    "A picture that cannot be read is left out with a warning. The old set is replaced only when\n"
    "the whole new one has been made.\n"
    "\n"
    "Options:\n"
    "  --into DIR     where the set goes (default: $XDG_DATA_HOME/picture-board/images,\n"
    "                 or ~/.local/share/picture-board/images); DIR may hold only a picture set\n"
    "  --recursive    take the pictures in the folders inside the folders given, too\n"
    "  --strict       stop and change nothing when a picture cannot be read\n"
    "  --words        put each picture's word under it, from its file name (big_red_ball.jpg:\n"
    "                 \"big red ball\")\n"
    "  --say LANG     say each word with the speech synthesiser in the language LANG (bg, en ...)\n"
    "                 where no recording lies beside the picture (cat.jpg: cat.wav, cat.ogg ...)\n"
    "  --reset        remove the set, so that the board shows the pictures it came with\n"
    "  -v, --verbose  show progress even when the output is not a terminal\n"
    "  -h, --help     show this help and end\n"
    "  --version      show the version and end\n");

TPackOptions ParsePackCommandLine(const std::vector<std::string>& Args) {
  TPackOptions o;
  auto fail = [&o](std::string Message) {
    o.Action = paUsageError;
    o.Error = std::move(Message);
    return o;
  };
  bool intoGiven = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      o.Inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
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
        o.Say = Args[++i];
      } else {
        o.Say = a.substr(std::string_view("--say=").size());
      }
      if (o.Say.empty() || o.Say.find_first_not_of("abcdefghijklmnopqrstuvwxyz-_") != std::string::npos)
        return fail(Fill(Tr("--say needs a language such as bg or en, not '{}'"), {o.Say}));
    } else if (a == "--reset") {
      o.Action = paReset;
    } else if (a == "--into" || a.starts_with("--into=")) {
      if (intoGiven) return fail(Tr("--into given twice"));
      intoGiven = true;
      if (a == "--into") {
        if (i + 1 >= Args.size()) return fail(Tr("--into needs a folder"));
        o.Into = Args[++i];
      } else {
        o.Into = a.substr(std::string_view("--into=").size());
      }
      if (o.Into.empty()) return fail(Tr("--into needs a folder"));
    } else {
      return fail(Fill(Tr("unknown option '{}'"), {a}));
    }
  }
  if (o.Action == paReset) {
    if (!o.Inputs.empty()) return fail(Tr("--reset takes no pictures"));
    return o;
  }
  if (o.Inputs.empty()) return fail(Tr("no pictures given"));
  return o;
}
