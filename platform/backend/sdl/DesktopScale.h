// What an X11 desktop says about the size of things: its window scaling factor and its font resolution,
// from the places desktops put them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct TDesktopSettings {
  std::optional<double> GdkScale;       // GDK_SCALE in the environment
  std::optional<int> WindowScaling;     // XSETTINGS Gdk/WindowScalingFactor
  std::optional<double> XftDpi;         // the root window's resources (Xft.dpi), else XSETTINGS Xft/DPI
};

// Gdk/WindowScalingFactor and Xft/DPI (in 1024ths of a dot per inch, as XSETTINGS carries it) from the
// _XSETTINGS_SETTINGS property's bytes; what is missing or damaged is left out.
struct TXSettings {
  std::optional<int> WindowScalingFactor;
  std::optional<double> XftDpi;
};
TXSettings ParseXSettings(std::string_view Bytes);

// Xft.dpi from a resource database's text (the RESOURCE_MANAGER property); none when it is not there or
// not a positive number.
std::optional<double> ParseXftDpi(std::string_view Resources);

// A positive number, as GDK_SCALE holds it; none otherwise.
std::optional<double> ParseScaleVariable(const char* Value);

// The scale: GDK_SCALE, else the window scaling factor, else Xft.dpi / 96 to the nearest quarter, else 1;
// never below 1.
double ChooseDesktopScale(const TDesktopSettings& Settings);
// The text density in device pixels per inch: Xft.dpi, else 96 at the desktop's scale.
int ChooseTextDensity(const TDesktopSettings& Settings);
