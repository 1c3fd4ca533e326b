#include "app/CommandLine.h"

#include <getopt.h>

#include "platform/system/Translate.h"

#ifndef PB_VERSION
#define PB_VERSION "0"
#endif

const char* const kProgramName = "picture-board";
const char* const kApplicationId = PB_APP_ID;

namespace {

size_t Utf8Length(const std::string& S) {
  size_t n = 0;
  for (const char c : S) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Above any character, so that getopt's optopt tells a long option from a short one.
enum : int { kImages = 256, kFullScreen, kScale, kLock, kRaise, kRemember, kQuiet, kHelp, kVersion };

constexpr option kOptions[] = {
    {"images", required_argument, nullptr, kImages},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"scale", required_argument, nullptr, kScale},
    {"lock", no_argument, nullptr, kLock},
    {"raise", no_argument, nullptr, kRaise},
    {"remember", no_argument, nullptr, kRemember},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

bool TakesArgument(int Value) {
  for (const option& o : kOptions) {
    if (o.val == Value) return o.has_arg != no_argument;
  }
  return false;
}

std::string LongName(int Value) {
  for (const option& o : kOptions) {
    if (o.val == Value) return std::string("--") + o.name;
  }
  return {};
}

TCommandLine Failed(std::string Error) {
  TCommandLine c;
  c.Action = TCommandAction::caError;
  c.Error = std::move(Error);
  return c;
}

const char* SourceName(TPictureSource Source) {
  switch (Source) {
    case TPictureSource::psGiven: return Tr("the folder given with --images");
    case TPictureSource::psBesideProgram: return Tr("beside the program");
    case TPictureSource::psUser: return Tr("your own pictures");
    case TPictureSource::psInstalled: return Tr("the pictures that came with the program");
  }
  return "";
}

// A plain decimal number in range, with a point whatever the locale says: "1.5", "2".
std::optional<double> ParseScale(const std::string& Text) {
  if (Text.empty() || Text.size() > 16) return std::nullopt;
  double whole = 0, fraction = 0, unit = 1;
  bool point = false, digits = false;
  for (const char c : Text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        unit /= 10;
        fraction += (c - '0') * unit;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  const double value = whole + fraction;
  if (!digits || value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  // getopt permutes and keeps its place in globals; it gets a private copy and a fresh start each time.
  std::vector<std::string> copy;
  copy.reserve(Args.size() + 1);
  copy.emplace_back(kProgramName);
  copy.insert(copy.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copy.size());
  optind = 0;
  opterr = 0;

  TCommandLine result;
  // "+": stop at the first operand whatever POSIXLY_CORRECT says; ":": tell a missing argument apart.
  for (;;) {
    const int c = getopt_long(argc, argv.data(), "+:h", kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case kImages:
        if (*optarg == '\0') return Failed(Fill(Tr("option '{}' needs a folder"), {"--images"}));
        result.Images = optarg;
        break;
      case kFullScreen: result.FullScreen = true; break;
      case kScale: {
        const std::optional<double> scale = ParseScale(optarg);
        if (!scale) return Failed(Fill(Tr("option '{}' needs a number from 1 to 8, not '{}'"), {"--scale", optarg}));
        result.Scale = scale;
        break;
      }
      case kLock: result.Lock = true; break;
      case kRaise: result.Raise = true; break;
      case kRemember: result.Remember = true; break;
      case kQuiet: result.Quiet = true; break;
      case 'h':
      case kHelp: result.Action = TCommandAction::caHelp; return result;
      case kVersion:
        if (optind < argc) return Failed(Fill(Tr("unexpected argument '{}'"), {argv[static_cast<size_t>(optind)]}));
        result.Action = TCommandAction::caVersion;
        return result;
      // Windows' getopt_long answers ':' for an argument given to an option that takes none as well.
      case ':':
      default:  // '?'
        if (optopt >= kImages && TakesArgument(optopt) && c == ':')
          return Failed(Fill(Tr("option '{}' needs an argument"), {LongName(optopt)}));
        if (optopt >= kImages) return Failed(Fill(Tr("option '{}' takes no argument"), {LongName(optopt)}));
        if (optopt != 0) return Failed(Fill(Tr("unknown option '{}'"), {std::string("-") + static_cast<char>(optopt)}));
        // An unknown or ambiguous long option: getopt has stepped past it.
        return Failed(Fill(Tr("unknown option '{}'"), {argv[static_cast<size_t>(optind - 1)]}));
    }
  }
  if (optind < argc) return Failed(Fill(Tr("unexpected argument '{}'"), {argv[static_cast<size_t>(optind)]}));
  return result;
}

std::string UsageText() {
  return Fill(Tr("Usage: {} [--images DIR] [--fullscreen] [--scale S] [--lock]\n"
                 "       [--raise] [--remember] [--quiet]\n"
                 "Try '{} --help' for more information.\n"),
              {kProgramName, kProgramName});
}

std::string HelpText(const std::vector<TPictureFolder>& Candidates) {
  std::string text = Fill(Tr("Usage: {} [OPTION]...\n"
                             "A picture board for small children: twenty big pictures to point at, press,\n"
                             "drag about and make bigger or smaller.\n"
                             "\n"
                             "      --images DIR   take the pictures 1.bmp to 20.bmp from the folder DIR\n"
                             "      --fullscreen   fill the whole screen, the pictures as big as it allows\n"
                             "      --scale S      draw each pixel of the board as S x S pixels of the screen\n"
                             "                     (1 to 8, e.g. 1.5; without it the desktop's scale)\n"
                             "      --lock         for the youngest: the window cannot be closed, comes back\n"
                             "                     when minimised, and F11 does nothing; the board ends only\n"
                             "                     when Shift+Ctrl+Escape are held alone for two seconds\n"
                             "      --raise        a picture that is pressed comes to the top of the others\n"
                             "      --remember     keep the pictures' places and sizes for the next time\n"
                             "      --quiet        do not play the pictures' sounds\n"
                             "  -h, --help         show this help and end\n"
                             "      --version      show the version and end\n"
                             "\n"
                             "Keys: Home deals the pictures again as at the start; F11 switches between window\n"
                             "and full screen; Shift+Ctrl+Escape ends the board (held for two seconds under\n"
                             "--lock).\n"
                             "\n"
                             "Without --images the pictures come from the first of these folders that holds\n"
                             "picture 1:\n"),
                          {kProgramName});
  int n = 0;
  for (const TPictureFolder& f : Candidates) {
    const std::string line = std::string("  ") + std::to_string(++n) + ". " + f.Path;
    const std::string source = std::string("(") + SourceName(f.Source) + ")";
    // Within 80 columns where the path allows.
    text += line + (Utf8Length(line) + 2 + Utf8Length(source) <= 80 ? "  " : "\n     ") + source + "\n";
  }
  text += Tr("A picture's name may be written in capitals (1.BMP). picture-board-pack makes\n"
             "your own set from photos and drawings; picture-board-pack --reset removes it\n"
             "again.\n");
  return text;
}

std::string VersionText() { return std::string(kProgramName) + " " + PB_VERSION + "\n"; }
