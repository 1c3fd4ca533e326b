#include "platform/backend/sdl/DesktopScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads the XSETTINGS wire format: a byte order, a serial, then each setting's type, name and value,
// everything padded to four bytes.
class TReader {
 public:
  TReader(std::string_view Bytes, bool BigEndian) : FBytes(Bytes), FBig(BigEndian) {}
  bool Skip(size_t n) {
    if (n > FBytes.size() - FAt) return false;
    FAt += n;
    return true;
  }
  bool Card8(uint32_t& v) {
    if (FAt >= FBytes.size()) return false;
    v = static_cast<uint8_t>(FBytes[FAt++]);
    return true;
  }
  bool Card16(uint32_t& v) { return Number(2, v); }
  bool Card32(uint32_t& v) { return Number(4, v); }
  bool Text(size_t n, std::string_view& s) {
    if (n > FBytes.size() - FAt) return false;
    s = FBytes.substr(FAt, n);
    FAt += n;
    return Skip((4 - n % 4) % 4);
  }

 private:
  bool Number(size_t n, uint32_t& v) {
    if (n > FBytes.size() - FAt) return false;
    v = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t b = static_cast<uint8_t>(FBytes[FAt + (FBig ? i : n - 1 - i)]);
      v = (v << 8) | b;
    }
    FAt += n;
    return true;
  }
  std::string_view FBytes;
  bool FBig;
  size_t FAt = 0;
};

}  // namespace

TXSettings ParseXSettings(std::string_view Bytes) {
  TXSettings out;
  if (Bytes.empty()) return out;
  TReader r(Bytes, Bytes[0] == 1);  // MSBFirst
  uint32_t serial = 0, count = 0;
  if (!r.Skip(4) || !r.Card32(serial) || !r.Card32(count)) return out;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = 0, nameLength = 0, lastChange = 0;
    std::string_view name;
    if (!r.Card8(type) || !r.Skip(1) || !r.Card16(nameLength) || !r.Text(nameLength, name) || !r.Card32(lastChange))
      return out;
    if (type == 0) {  // integer
      uint32_t value = 0;
      if (!r.Card32(value)) return out;
      const auto signedValue = static_cast<int32_t>(value);
      if (name == "Gdk/WindowScalingFactor" && signedValue > 0) out.WindowScalingFactor = signedValue;
      if (name == "Xft/DPI" && signedValue > 0) out.XftDpi = signedValue / 1024.0;
    } else if (type == 1) {  // string
      uint32_t length = 0;
      std::string_view value;
      if (!r.Card32(length) || !r.Text(length, value)) return out;
    } else if (type == 2) {  // colour
      if (!r.Skip(8)) return out;
    } else {
      return out;
    }
  }
  return out;
}

std::optional<double> ParseXftDpi(std::string_view Resources) {
  size_t start = 0;
  while (start < Resources.size()) {
    size_t end = Resources.find('\n', start);
    if (end == std::string_view::npos) end = Resources.size();
    std::string_view line = Resources.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    if (key != "Xft.dpi" && key != "Xft*dpi") continue;
    const std::string value(line.substr(colon + 1));
    char* stop = nullptr;
    const double dpi = std::strtod(value.c_str(), &stop);
    while (stop && (*stop == ' ' || *stop == '\t' || *stop == '\r')) ++stop;
    if (stop && *stop == '\0' && std::isfinite(dpi) && dpi > 0) return dpi;
  }
  return std::nullopt;
}

std::optional<double> ParseScaleVariable(const char* Value) {
  if (!Value || !*Value) return std::nullopt;
  char* stop = nullptr;
  const double v = std::strtod(Value, &stop);
  if (!stop || *stop != '\0' || !std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

namespace {

// Beyond these no desktop is set up on purpose: a typing slip (1, 100000) would make the board tiny or
// a window of hundreds of megabytes.
double SaneXftDpi(double Dpi) { return std::clamp(Dpi, 48.0, 480.0); }

}  // namespace

double ChooseDesktopScale(const TDesktopSettings& Settings) {
  double scale = 1;
  if (Settings.GdkScale)
    scale = *Settings.GdkScale;
  else if (Settings.WindowScaling)
    scale = *Settings.WindowScaling;
  else if (Settings.XftDpi)
    scale = std::round(SaneXftDpi(*Settings.XftDpi) / 96.0 * 4.0) / 4.0;
  return std::isfinite(scale) && scale > 1 ? std::min(scale, 8.0) : 1.0;
}

int ChooseTextDensity(const TDesktopSettings& Settings) {
  if (Settings.XftDpi) return static_cast<int>(std::lround(SaneXftDpi(*Settings.XftDpi)));
  return static_cast<int>(std::lround(96 * ChooseDesktopScale(Settings)));
}
