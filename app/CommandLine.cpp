#include "app/CommandLine.h"

#include <getopt.h>

#include "app/Settings.h"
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
enum : int {
  kImages = 256, kFullScreen, kScale, kLock, kRaise, kRemember, kQuiet, kScan, kScanTime, kSwitchKeys, kAccept,
  kDebounce, kScanSpeak, kDwell, kDwellRadius, kHold, kHelp, kVersion
};

constexpr option kOptions[] = {
    {"images", required_argument, nullptr, kImages},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"scale", required_argument, nullptr, kScale},
    {"lock", no_argument, nullptr, kLock},
    {"raise", no_argument, nullptr, kRaise},
    {"remember", no_argument, nullptr, kRemember},
    {"quiet", no_argument, nullptr, kQuiet},
    {"scan", required_argument, nullptr, kScan},
    {"scan-time", required_argument, nullptr, kScanTime},
    {"switch-keys", required_argument, nullptr, kSwitchKeys},
    {"accept", required_argument, nullptr, kAccept},
    {"debounce", required_argument, nullptr, kDebounce},
    {"scan-speak", no_argument, nullptr, kScanSpeak},
    {"dwell", required_argument, nullptr, kDwell},
    {"dwell-radius", required_argument, nullptr, kDwellRadius},
    {"hold", required_argument, nullptr, kHold},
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

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Args, const TBoardOptions& Base) {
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
  static_cast<TBoardOptions&>(result) = Base;
  // "+": stop at the first operand whatever POSIXLY_CORRECT says; ":": tell a missing argument apart.
  for (;;) {
    const int c = getopt_long(argc, argv.data(), "+:h", kOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case kImages:
      case kFullScreen:
      case kScale:
      case kLock:
      case kRaise:
      case kRemember:
      case kQuiet:
      case kScan:
      case kScanTime:
      case kSwitchKeys:
      case kAccept:
      case kDebounce:
      case kScanSpeak:
      case kDwell:
      case kDwellRadius:
      case kHold: {
        const std::string name = LongName(c);
        // A switch given on the command line is on; the settings file may say either.
        std::string error = SetOption(result, name.substr(2), TakesArgument(c) ? optarg : "yes", name);
        if (!error.empty()) return Failed(std::move(error));
        break;
      }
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
                 "       [--raise] [--remember] [--quiet] [--scan auto|step] [--scan-time S]\n"
                 "       [--switch-keys KEYS] [--accept S] [--debounce S] [--scan-speak]\n"
                 "       [--dwell S] [--dwell-radius PX] [--hold S]\n"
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
                             "\n"
                             "For children who use switches, eye gaze or a head pointer:\n"
                             "      --scan auto    one switch: a frame goes from picture to picture by itself;\n"
                             "                     the switch presses the framed picture\n"
                             "      --scan step    two switches: one moves the frame, the other presses\n"
                             "      --scan-time S  seconds the frame stays on a picture (0.3 to 10; 1.5)\n"
                             "      --switch-keys KEYS  the keys that press, then ':' and the keys that move\n"
                             "                     (default 'space,enter:tab'); the buttons of joysticks and\n"
                             "                     game controllers are switches too: under --scan step the\n"
                             "                     first (A) presses and the others move\n"
                             "      --accept S     a switch counts once held S seconds (0 to 5; 0)\n"
                             "      --debounce S   a press within S seconds of the last is ignored (0 to 5;\n"
                             "                     switches 0.3; touches and clicks only when given)\n"
                             "      --scan-speak   play each picture's sound as the frame reaches it\n"
                             "      --dwell S      resting the pointer on a picture for S seconds presses it\n"
                             "                     (0.3 to 10); a ring fills while it rests\n"
                             "      --dwell-radius PX  how far the resting pointer may wander (1 to 200; 20)\n"
                             "      --hold S       a touch or click presses only once held S seconds (0 to 5)\n"
                             "\n"
                             "  -h, --help         show this help and end\n"
                             "      --version      show the version and end\n"
                             "\n"
                             "Keys: Home deals the pictures again as at the start; F11 switches between window\n"
                             "and full screen; Shift+Ctrl+Escape ends the board (held for two seconds under\n"
                             "--lock).\n"
                             "\n"
                             "Every option can be kept in the settings file, one 'key = value' a line\n"
                             "(scan = auto, lock = yes); the command line wins over it:\n"
                             "  {}\n"
                             "\n"
                             "Without --images the pictures come from the first of these folders that holds\n"
                             "picture 1:\n"),
                          {kProgramName, SettingsPath().empty() ? Tr("(no place: HOME is not set or not an absolute path)") : SettingsPath()});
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
