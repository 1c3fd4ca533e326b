#include "app/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/pictures/FolderEntries.h"
#include "app/pictures/PictureFolder.h"
#include "app/pictures/Utf8Path.h"
#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

std::string Lower(std::string S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

std::string Trim(const std::string& S) {
  const size_t first = S.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return S.substr(first, S.find_last_not_of(" \t\r") - first + 1);
}

// A plain decimal number in range, with a point whatever the locale says: "1.5", "2".
std::optional<double> ParseDecimal(const std::string& Text, double Min, double Max) {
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
  if (!digits || value < Min || value > Max) return std::nullopt;
  return value;
}

std::optional<bool> ParseYesNo(const std::string& Text) {
  const std::string t = Lower(Text);
  if (t == "yes" || t == "true" || t == "on" || t == "1") return true;
  if (t == "no" || t == "false" || t == "off" || t == "0") return false;
  return std::nullopt;
}

struct TKeyName {
  const char* Name;
  uint16_t Key;
};

const TKeyName kKeyNames[] = {
    {"space", VK_SPACE}, {"enter", VK_RETURN},   {"return", VK_RETURN}, {"tab", VK_TAB},
    {"backspace", VK_BACK}, {"left", VK_LEFT},   {"right", VK_RIGHT},   {"up", VK_UP},
    {"down", VK_DOWN},   {"page-up", VK_PRIOR},  {"page-down", VK_NEXT}, {"insert", VK_INSERT},
    {"delete", VK_DELETE}, {"end", VK_END},
};

std::optional<uint16_t> KeyByName(const std::string& Name) {
  const std::string n = Lower(Trim(Name));
  for (const TKeyName& k : kKeyNames)
    if (n == k.Name) return k.Key;
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(n[0])));
  // F11 is the board's own key (full screen).
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), ::isdigit)) {
    const int number = std::stoi(n.substr(1));
    if (number >= 1 && number <= 24 && number != 11) return static_cast<uint16_t>(VK_F1 + number - 1);
  }
  return std::nullopt;
}

enum class TKind : uint8_t { Switch, Folder, Scale, ScanMode, Seconds, Keys, Pixels };

struct TOption {
  const char* Name;
  TKind Kind;
  double Min = 0, Max = 0;
};

const TOption kOptionTable[] = {
    {"images", TKind::Folder},     {"fullscreen", TKind::Switch},   {"scale", TKind::Scale, kMinScale, kMaxScale},
    {"lock", TKind::Switch},       {"raise", TKind::Switch},        {"remember", TKind::Switch},
    {"quiet", TKind::Switch},      {"scan", TKind::ScanMode},       {"scan-time", TKind::Seconds, 0.3, 10},
    {"switch-keys", TKind::Keys},  {"accept", TKind::Seconds, 0, 5}, {"debounce", TKind::Seconds, 0, 5},
    {"scan-speak", TKind::Switch}, {"dwell", TKind::Seconds, 0.3, 10}, {"dwell-radius", TKind::Pixels, 1, 200},
    {"hold", TKind::Seconds, 0, 5},
};

const TOption* Find(const std::string& Name) {
  for (const TOption& o : kOptionTable)
    if (Name == o.Name) return &o;
  return nullptr;
}

std::string Number(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Value);
  return text;
}

bool* SwitchField(TBoardOptions& O, const std::string& Name) {
  if (Name == "fullscreen") return &O.FullScreen;
  if (Name == "lock") return &O.Lock;
  if (Name == "raise") return &O.Raise;
  if (Name == "remember") return &O.Remember;
  if (Name == "quiet") return &O.Quiet;
  if (Name == "scan-speak") return &O.ScanSpeak;
  return nullptr;
}

double* SecondsField(TBoardOptions& O, const std::string& Name) {
  if (Name == "scan-time") return &O.ScanTime;
  if (Name == "accept") return &O.Accept;
  if (Name == "hold") return &O.Hold;
  return nullptr;
}

}  // namespace

bool OptionTakesValue(const std::string& Name) {
  const TOption* o = Find(Name);
  return o != nullptr && o->Kind != TKind::Switch;
}

std::optional<std::vector<uint16_t>> ParseKeyList(const std::string& Text) {
  std::vector<uint16_t> keys;
  size_t start = 0;
  for (;;) {
    const size_t comma = Text.find(',', start);
    const std::optional<uint16_t> key = KeyByName(Text.substr(start, comma - start));
    if (!key) return std::nullopt;
    if (std::find(keys.begin(), keys.end(), *key) == keys.end()) keys.push_back(*key);
    if (comma == std::string::npos) return keys;
    start = comma + 1;
  }
}

std::string SetOption(TBoardOptions& O, const std::string& Name, const std::string& Value, const std::string& Shown) {
  const TOption* option = Find(Name);
  if (option == nullptr) return Fill(Tr("unknown option '{}'"), {Shown});
  switch (option->Kind) {
    case TKind::Switch: {
      const std::optional<bool> on = ParseYesNo(Value);
      if (!on) return Fill(Tr("option '{}' needs yes or no, not '{}'"), {Shown, Value});
      *SwitchField(O, Name) = *on;
      return {};
    }
    case TKind::Folder:
      if (Value.empty()) return Fill(Tr("option '{}' needs a folder"), {Shown});
      O.Images = Value;
      return {};
    case TKind::Scale: {
      const std::optional<double> scale = ParseDecimal(Value, option->Min, option->Max);
      if (!scale) return Fill(Tr("option '{}' needs a number from 1 to 8, not '{}'"), {Shown, Value});
      O.Scale = scale;
      return {};
    }
    case TKind::ScanMode: {
      const std::string v = Lower(Value);
      if (v == "auto") O.Scan = TScanMode::Auto;
      else if (v == "step") O.Scan = TScanMode::Step;
      else if (v == "off") O.Scan = TScanMode::Off;
      else return Fill(Tr("option '{}' needs auto, step or off, not '{}'"), {Shown, Value});
      return {};
    }
    case TKind::Seconds: {
      const std::optional<double> s = ParseDecimal(Value, option->Min, option->Max);
      if (!s)
        return Fill(Tr("option '{}' needs seconds from {} to {}, not '{}'"),
                    {Shown, Number(option->Min), Number(option->Max), Value});
      if (Name == "dwell") O.Dwell = s;
      else if (Name == "debounce") O.Debounce = s;
      else *SecondsField(O, Name) = *s;
      return {};
    }
    case TKind::Pixels: {
      const std::optional<double> px = ParseDecimal(Value, option->Min, option->Max);
      if (!px || *px != std::floor(*px))
        return Fill(Tr("option '{}' needs a whole number from {} to {}, not '{}'"),
                    {Shown, Number(option->Min), Number(option->Max), Value});
      O.DwellRadius = static_cast<int>(*px);
      return {};
    }
    case TKind::Keys: {
      const size_t colon = Value.find(':');
      const std::optional<std::vector<uint16_t>> select = ParseKeyList(Value.substr(0, colon));
      std::optional<std::vector<uint16_t>> move = O.MoveKeys;
      if (colon != std::string::npos) move = ParseKeyList(Value.substr(colon + 1));
      const bool shared =
          select && move && std::any_of(select->begin(), select->end(), [&](uint16_t k) {
            return std::find(move->begin(), move->end(), k) != move->end();
          });
      if (!select || !move || shared)
        return Fill(Tr("option '{}' needs keys to select, then ':' and keys to move, such as "
                       "'space,enter:tab', not '{}'"),
                    {Shown, Value});
      O.SelectKeys = *select;
      O.MoveKeys = *move;
      return {};
    }
  }
  return {};
}

void ApplySettingsText(TBoardOptions& Options, const std::string& Text, std::vector<std::string>& Mistakes,
                       const std::string& FileName) {
  size_t start = Text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a byte-order mark from some editors
  for (int number = 1; start < Text.size(); ++number) {
    const size_t end = std::min(Text.find('\n', start), Text.size());
    const std::string line = Trim(Text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // As compilers name a line: FILE:LINE.
    const std::string at = FileName + ":" + IntToStr(number);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Mistakes.push_back(at + ": " + Fill(Tr("'{}' is not 'key = value'"), {line}));
      continue;
    }
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::string value = Trim(line.substr(equals + 1));
    std::string mistake;
    if (key == "images" && !value.empty() && !Utf8Path(value).is_absolute()) {
      mistake = Fill(Tr("option '{}' needs a folder's whole path, not '{}'"), {key, value});
    } else {
      // A trial copy: a bad value leaves the options as they were.
      TBoardOptions trial = Options;
      mistake = SetOption(trial, key, value, key);
      if (mistake.empty()) Options = std::move(trial);
    }
    if (!mistake.empty()) Mistakes.push_back(at + ": " + mistake);
  }
}

std::string SettingsPath(const std::optional<std::string>& ConfigHome, const std::optional<std::string>& Home) {
  return BaseDirectoryFile(ConfigHome, Home, ".config", "picture-board/settings");
}

std::string SettingsPath() { return SettingsPath(ConfigHomeFromEnvironment(), HomeFromEnvironment()); }

TBoardOptions LoadSettings(const std::string& Path, std::vector<std::string>& Mistakes) {
  TBoardOptions options;
  if (Path.empty() || (!FileExists(Path) && !IsFolder(Path))) return options;
  std::string text;
  try {
    const TFileReader file(Path, kMaxSettingsBytes);
    text.resize(file.Size());
    text.resize(file.ReadAt(0, text.data(), text.size()));
  } catch (const Exception& e) {
    Mistakes.push_back(Fill(Tr("the settings were not read: {}"), {e.Message()}));
    return options;
  }
  ApplySettingsText(options, text, Mistakes, Path);
  return options;
}

std::vector<std::string> MistakesToShow(const std::vector<std::string>& Mistakes) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < Mistakes.size() && i < kShownMistakes; ++i) {
    std::string m = Mistakes[i];
    // A control character (an escape) from the file is not the terminal's to act on.
    for (char& c : m)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (m.size() > kShownMistakeBytes) {
      size_t cut = kShownMistakeBytes;
      while (cut > 0 && (static_cast<unsigned char>(m[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
      m = m.substr(0, cut) + "...";
    }
    shown.push_back(std::move(m));
  }
  if (Mistakes.size() > kShownMistakes)
    shown.push_back(Fill(TrN("and {} more line is wrong", "and {} more lines are wrong", Mistakes.size() - kShownMistakes),
                         {std::to_string(Mistakes.size() - kShownMistakes)}));
  return shown;
}
