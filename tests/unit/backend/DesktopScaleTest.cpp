#include "platform/backend/sdl/DesktopScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// XSETTINGS bytes as a settings manager writes them, in either byte order.
class TXSettingsBytes {
 public:
  explicit TXSettingsBytes(bool BigEndian) : FBig(BigEndian) {
    FOut.push_back(BigEndian ? 1 : 0);
    FOut.append(3, '\0');
    Card32(7);  // serial
    Card32(0);  // settings, counted as they are added
  }
  TXSettingsBytes& Int(const std::string& Name, int32_t Value) {
    Head(0, Name);
    Card32(static_cast<uint32_t>(Value));
    return Count();
  }
  TXSettingsBytes& Text(const std::string& Name, const std::string& Value) {
    Head(1, Name);
    Card32(static_cast<uint32_t>(Value.size()));
    Padded(Value);
    return Count();
  }
  TXSettingsBytes& Colour(const std::string& Name) {
    Head(2, Name);
    FOut.append(8, '\x11');
    return Count();
  }
  std::string Bytes() const { return FOut; }

 private:
  void Head(uint8_t Type, const std::string& Name) {
    FOut.push_back(static_cast<char>(Type));
    FOut.push_back('\0');
    Card16(static_cast<uint16_t>(Name.size()));
    Padded(Name);
    Card32(3);  // last change
  }
  TXSettingsBytes& Count() {
    ++FCount;
    for (int i = 0; i < 4; ++i)
      FOut[8 + static_cast<size_t>(i)] = static_cast<char>((FCount >> (8 * (FBig ? 3 - i : i))) & 0xFF);
    return *this;
  }
  void Padded(const std::string& s) {
    FOut += s;
    FOut.append((4 - s.size() % 4) % 4, '\0');
  }
  void Card16(uint16_t v) {
    for (int i = 0; i < 2; ++i) FOut.push_back(static_cast<char>((v >> (8 * (FBig ? 1 - i : i))) & 0xFF));
  }
  void Card32(uint32_t v) {
    for (int i = 0; i < 4; ++i) FOut.push_back(static_cast<char>((v >> (8 * (FBig ? 3 - i : i))) & 0xFF));
  }
  bool FBig;
  uint32_t FCount = 0;
  std::string FOut;
};

TEST(DesktopScale, XSettingsGivesTheWindowScaleAndTextDensityAmongOtherSettings) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "MSB first" : "LSB first");
    const std::string bytes = TXSettingsBytes(big)
                                  .Text("Net/ThemeName", "Adwaita")
                                  .Colour("Gtk/Color")
                                  .Int("Gdk/WindowScalingFactor", 2)
                                  .Int("Xft/DPI", 192 * 1024)
                                  .Int("Net/CursorBlink", 1)
                                  .Bytes();
    const TXSettings s = ParseXSettings(bytes);
    EXPECT_EQ(s.WindowScalingFactor, 2);
    EXPECT_EQ(s.XftDpi, 192.0);
    // Cut short anywhere, what was read whole stays and nothing is made up.
    for (size_t n = 0; n < bytes.size(); ++n) {
      const TXSettings part = ParseXSettings(bytes.substr(0, n));
      EXPECT_EQ(part.WindowScalingFactor.value_or(2), 2) << n;
      EXPECT_EQ(part.XftDpi.value_or(192.0), 192.0) << n;
    }
  }
  // A setting of an unknown type, or a count far beyond the bytes, ends the reading without harm.
  std::string odd = TXSettingsBytes(false).Int("Gdk/WindowScalingFactor", 3).Bytes();
  odd[8] = '\x7F';
  odd[11] = '\x7F';
  EXPECT_EQ(ParseXSettings(odd).WindowScalingFactor, 3);
  EXPECT_FALSE(ParseXSettings(TXSettingsBytes(false).Int("Gdk/WindowScalingFactor", -1).Bytes()).WindowScalingFactor);
  EXPECT_FALSE(ParseXSettings("").WindowScalingFactor);
}

TEST(DesktopScale, XftDpiFromTheResourceDatabase) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"Xft.dpi:\t192\n", 192.0},
      {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120.0},
      {"Xft.dpi: 144.5", 144.5},
      {"Xft*dpi:\t96\n", 96.0},
      {"Xcursor.size:\t48\n", std::nullopt},
      {"Xft.dpi:\tmany\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"Xft.dpis:\t96\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseXftDpi(text), want) << text;
}

TEST(DesktopScale, TheScaleAndTextDensityFromWhatTheDesktopSays) {
  struct Case {
    const char* what;
    TDesktopSettings settings;
    double scale;
    int density;
  };
  const Case cases[] = {
      {"nothing said", {}, 1, 96},
      {"Xft.dpi 192", {std::nullopt, std::nullopt, 192.0}, 2, 192},
      {"Xft.dpi 120: a quarter", {std::nullopt, std::nullopt, 120.0}, 1.25, 120},
      {"Xft.dpi 144", {std::nullopt, std::nullopt, 144.0}, 1.5, 144},
      {"Xft.dpi 100: to the nearest quarter, 1", {std::nullopt, std::nullopt, 100.0}, 1, 100},
      {"Xft.dpi 72: never below 1", {std::nullopt, std::nullopt, 72.0}, 1, 72},
      {"text scaled, windows not", {std::nullopt, 1, 120.0}, 1, 120},
      {"window scaling 2", {std::nullopt, 2, 192.0}, 2, 192},
      {"window scaling alone", {std::nullopt, 2, std::nullopt}, 2, 192},
      {"GDK_SCALE wins", {3.0, 2, 192.0}, 3, 192},
      {"GDK_SCALE 1 over a high Xft.dpi", {1.0, std::nullopt, 192.0}, 1, 192},
      // A slip of the finger in the settings: kept within 48 to 480 dots per inch.
      {"Xft.dpi 1", {std::nullopt, std::nullopt, 1.0}, 1, 48},
      {"Xft.dpi 100000", {std::nullopt, std::nullopt, 100000.0}, 5, 480},
      {"Xft.dpi 480", {std::nullopt, std::nullopt, 480.0}, 5, 480},
      {"Xft.dpi 48", {std::nullopt, std::nullopt, 48.0}, 1, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(ChooseDesktopScale(c.settings), c.scale);
    EXPECT_EQ(ChooseTextDensity(c.settings), c.density);
  }
  EXPECT_EQ(ParseScaleVariable("2"), 2.0);
  EXPECT_EQ(ParseScaleVariable("1.5"), 1.5);
  for (const char* bad : {"", "0", "-1", "two", "2x", "nan"}) EXPECT_EQ(ParseScaleVariable(bad), std::nullopt) << bad;
  EXPECT_EQ(ParseScaleVariable(nullptr), std::nullopt);
}

}  // namespace
