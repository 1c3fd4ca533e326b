#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/DesktopScale.h"
#include "platform/backend/sdl/HeldKeys.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Utf8.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/Translate.h"

namespace {

// With no session bus address in the environment, D-Bus starts looking for a bus by launching a helper
// program (tens of milliseconds, and a bus process of its own where the helper is installed), only for
// SDL to find no input method there. Where no session bus runs, SDL is told so while it starts; it
// does not ask again later.
class TNoSessionBusAutolaunch {
 public:
  TNoSessionBusAutolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || SessionBusRuns()) return;
    FSet = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
  }
  ~TNoSessionBusAutolaunch() {
    if (FSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  TNoSessionBusAutolaunch(const TNoSessionBusAutolaunch&) = delete;
  TNoSessionBusAutolaunch& operator=(const TNoSessionBusAutolaunch&) = delete;

 private:
  // The per-user bus of a login session listens where the runtime directory says.
  static bool SessionBusRuns() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return false;
    struct stat st {};
    return stat((std::string(dir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }

  bool FSet = false;
};

// The window systems a user can see the board on. SDL would fall back to drivers that show nothing (an
// offscreen or dummy one) and run invisibly for ever; a developer may still name one of those in
// SDL_VIDEODRIVER when PICTURE_BOARD_ANY_VIDEO_DRIVER is 1.
constexpr const char* kRealDrivers[] = {"x11", "wayland"};

// Appends step by step: GCC 12 at -O3 sees overlapping copies in "a" + std::string(b) that are not there.
void AddToList(std::string& List, std::string_view Name) {
  if (!List.empty()) List += ',';
  List += Name;
}

void AddQuoted(std::string& Text, const char* Name, const char* Value) {
  Text += Value && *Value ? Fill(Tr("{} is \"{}\""), {Name, Value}) : Fill(Tr("{} is not set"), {Name});
}

std::string VideoDriversToTry() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* any = std::getenv("PICTURE_BOARD_ANY_VIDEO_DRIVER");
  if (asked && *asked && any && std::strcmp(any, "1") == 0) return asked;
  std::string list;
  // The user's choice among the real ones, in the user's order, else SDL's own order of them.
  for (std::string_view rest = asked ? asked : ""; !rest.empty();) {
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    for (const char* real : kRealDrivers)
      if (name == real) AddToList(list, name);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (!list.empty()) return list;
  // Wayland's library complains on standard error where it cannot even look for a display.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandPossible = (runtime && *runtime) || (wayland && wayland[0] == '/');
  for (const char* real : kRealDrivers)
    if (std::strcmp(real, "wayland") != 0 || waylandPossible) AddToList(list, real);
  return list;
}

std::string NoDisplayMessage(const char* Reason) {
  std::string where;
  AddQuoted(where, "DISPLAY", std::getenv("DISPLAY"));
  where += ", ";
  AddQuoted(where, "WAYLAND_DISPLAY", std::getenv("WAYLAND_DISPLAY"));
  std::string text = Fill(Tr("Cannot open a window: no X11 or Wayland display could be reached ({})"), {where});
  if (Reason && *Reason) {
    text += "; ";
    text += Reason;
  }
  return text;
}

// Held by the backend and by each window, so that a window destroyed after the backend finds SDL shut down
// rather than a dangling backend.
struct TSdlShared {
  std::string ApplicationId;
  bool VideoUp = false;
  std::unordered_set<uint32_t> Windows;
  // Wayland: windows are sized in the compositor's points, each with more pixels behind it on a
  // high-density output, and drawn through SDL's renderer at those pixels. The backend speaks pixels.
  bool Points = false;
  double DesktopPixelsPerPoint = 1;
  std::unordered_map<uint32_t, double> PixelsPerPoint;  // by window
  std::array<SDL_Cursor*, static_cast<size_t>(TSystemCursor::Drag) + 1> Cursors{};
  int CurrentCursor = -1;

  void EnsureVideo() {
    if (VideoUp) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDriversToTry().c_str(), SDL_HINT_OVERRIDE);
    // SDL 2.26 reads the window's class and app_id from the environment as it makes a window.
    if (!ApplicationId.empty()) {
      setenv("SDL_VIDEO_X11_WMCLASS", ApplicationId.c_str(), 1);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", ApplicationId.c_str(), 1);
    }
    // SDL would turn SIGINT and SIGTERM into a quit event that a program with windows never sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The program decides what closing a window means; a quit event then means the display is gone.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL's default of 32 pixels turns quick clicks on two neighbouring things into a double click.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    {
      const TNoSessionBusAutolaunch noAutolaunch;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Exception(NoDisplayMessage(SDL_GetError()));
    }
    VideoUp = true;
    // The window's own pixels: on X11 a shared-memory image, which costs less start-up time, memory and
    // CPU per move than SDL's texture-backed surface on machines without a GPU. SDL's Wayland driver has
    // only the texture-backed one (drawn through its renderer, updated in the rectangles presented).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::strcmp(driver, "x11") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, x11 ? "0" : "1");
    if (!x11) {
      Points = true;
      DesktopPixelsPerPoint = ProbePixelsPerPoint();
    }
    PassOnSystemKeyEvents();
    SDL_StartTextInput();
  }

  double Ratio(uint32_t WindowId) const {
    const auto it = PixelsPerPoint.find(WindowId);
    return it == PixelsPerPoint.end() ? 1.0 : it->second;
  }

 private:
  // What a new window gets before the compositor says which output it is on: SDL gives it the largest
  // scale of the outputs. A hidden window is never shown, so the compositor never sees it.
  static double ProbePixelsPerPoint() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1000, 1000, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!probe) return 1;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(probe, &w, &h);
    SDL_DestroyWindow(probe);
    return w > 1000 ? w / 1000.0 : 1.0;
  }
};

// Points to pixels and back, rounded as SDL rounds a window's buffer.
int32_t ToPixels(int64_t Points, double Ratio) { return static_cast<int32_t>(std::lround(Points * Ratio)); }
int32_t ToPoints(int64_t Pixels, double Ratio) { return static_cast<int32_t>(std::lround(Pixels / Ratio)); }
// A size: never below one point.
int32_t ToPointSize(int64_t Pixels, double Ratio) { return std::max(1, ToPoints(Pixels, Ratio)); }

SDL_SystemCursor SdlCursorFor(TSystemCursor c) {
  switch (c) {
    case TSystemCursor::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case TSystemCursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case TSystemCursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case TSystemCursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case TSystemCursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case TSystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case TSystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case TSystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case TSystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case TSystemCursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case TSystemCursor::Drag: return SDL_SYSTEM_CURSOR_ARROW;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

// The window system has no shape for "dragging something": an arrow carrying a sheet, X black, . white.
SDL_Cursor* CreateDragCursor() {
  static constexpr const char* kArt[16] = {
      "X               ", "XX              ", "X.X             ", "X..X            ",
      "X...X           ", "X....X          ", "X.....X         ", "X......X        ",
      "X....XXXX       ", "X.X..X          ", "XX X..X XXXXXX  ", "X  X..X X....X  ",
      "    X..XX....X  ", "    XXX X....X  ", "        X....X  ", "        XXXXXX  ",
  };
  std::array<Uint8, 32> data{};
  std::array<Uint8, 32> mask{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = kArt[y][x];
      const auto bit = static_cast<Uint8>(0x80 >> (x % 8));
      const size_t at = static_cast<size_t>(y * 2 + x / 8);
      if (c != ' ') mask[at] |= bit;
      if (c == 'X') data[at] |= bit;
    }
  return SDL_CreateCursor(data.data(), mask.data(), 16, 16, 0, 0);
}

Uint32 KindFlags(const TWindowParams& Params) {
  constexpr Uint32 kPopup = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
  switch (Params.Kind) {
    case TWindowKind::Normal:
      return SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (Params.FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    case TWindowKind::PopupMenu: return kPopup | SDL_WINDOW_POPUP_MENU;
    case TWindowKind::Tooltip: return kPopup | SDL_WINDOW_TOOLTIP;
    case TWindowKind::Dialog: return SDL_WINDOW_HIDDEN;
  }
  return SDL_WINDOW_HIDDEN;
}

Uint32 WindowFlags(const TWindowParams& Params, bool Points) {
  const Uint32 density = Points ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
  return density | KindFlags(Params);
}

class TSdlWindow final : public IBackendWindow {
 public:
  TSdlWindow(std::shared_ptr<TSdlShared> Shared, const TWindowParams& Params) : FShared(std::move(Shared)) {
    FShared->EnsureVideo();
    if (Params.ClientWidth <= 0 || Params.ClientHeight <= 0) {
      throw Exception("Cannot create a window of " + IntToStr(Params.ClientWidth) + " x " +
                      IntToStr(Params.ClientHeight) + " pixels");
    }
    const TIconImage* icon = Params.Icon ? LargestIcon(*Params.Icon) : nullptr;
    const double r = FShared->DesktopPixelsPerPoint;
    FWindow = SDL_CreateWindow(Params.Caption.c_str(), ToPoints(Params.Left, r), ToPoints(Params.Top, r),
                               ToPointSize(Params.ClientWidth, r), ToPointSize(Params.ClientHeight, r),
                               WindowFlags(Params, FShared->Points));
    if (!FWindow) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
    FId = SDL_GetWindowID(FWindow);
    FShared->Windows.insert(FId);
    UpdatePixelsPerPoint();
    if (icon) ApplyIcon(*icon);
    // The window system keeps a dialog above its owner, and may centre it there or mark it modal.
    if (Params.Owner != 0 && FShared->Windows.count(Params.Owner) != 0)
      if (SDL_Window* owner = SDL_GetWindowFromID(Params.Owner)) SDL_SetWindowModalFor(FWindow, owner);
  }

  ~TSdlWindow() override {
    FShared->Windows.erase(FId);
    FShared->PixelsPerPoint.erase(FId);
    if (FShared->VideoUp) {
      if (FTexture) SDL_DestroyTexture(FTexture);
      if (FRenderer) SDL_DestroyRenderer(FRenderer);
      SDL_DestroyWindow(FWindow);
    }
  }

  // Notes the window's pixels per point as they are now.
  void UpdatePixelsPerPoint() {
    if (!FShared->Points) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(FWindow, &w, &h);
    SDL_GetWindowSizeInPixels(FWindow, &pw, &ph);
    FShared->PixelsPerPoint[FId] = w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1.0;
  }
  double PixelsPerPoint() const { return FShared->Ratio(FId); }

  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  uint32_t Id() const override { return FId; }

  void SetCaption(const std::string& Caption) override { SDL_SetWindowTitle(FWindow, Caption.c_str()); }

  void SetBounds(int32_t Left, int32_t Top, int32_t ClientWidth, int32_t ClientHeight) override {
    if (ClientWidth <= 0 || ClientHeight <= 0) {
      throw Exception("Cannot size a window to " + IntToStr(ClientWidth) + " x " + IntToStr(ClientHeight) +
                      " pixels");
    }
    const double r = PixelsPerPoint();
    SDL_SetWindowPosition(FWindow, ToPoints(Left, r), ToPoints(Top, r));
    SDL_SetWindowSize(FWindow, ToPointSize(ClientWidth, r), ToPointSize(ClientHeight, r));
  }

  void Show() override {
    SDL_ShowWindow(FWindow);
    FVisible = true;
  }

  void Hide() override {
    SDL_HideWindow(FWindow);
    FVisible = false;
  }

  bool Visible() const override { return FVisible; }

  void Present(const TSurface& Back, const std::vector<TRect>& Rects) override {
    if (Rects.empty() || !Back.Bits) return;
    if (FShared->Points) {
      PresentRendered(Back, Rects);
      return;
    }
    // Asked for every time: SDL drops the surface when the window's size changes and hands out a new one
    // here, so a pointer kept from an earlier call may already be freed.
    SDL_Surface* screen = SDL_GetWindowSurface(FWindow);
    if (!screen) throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
    const TRect limit = Back.BoundsRect().Intersect(TRect{0, 0, screen->w, screen->h});
    // Drawn straight into the window's pixels: they only need showing.
    const bool copy = Back.Bits != screen->pixels;
    FDirty.clear();
    const bool locked = copy && SDL_MUSTLOCK(screen);
    if (locked && SDL_LockSurface(screen) != 0) {
      throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    for (const TRect& asked : Rects) {
      const TRect r = asked.Intersect(limit);
      if (r.IsEmpty()) continue;
      if (copy) {
        const uint32_t* src = Back.Row(r.Top) + r.Left;
        auto* dst = static_cast<uint8_t*>(screen->pixels) + static_cast<ptrdiff_t>(r.Top) * screen->pitch +
                    static_cast<ptrdiff_t>(r.Left) * screen->format->BytesPerPixel;
        // A plain row copy when the screen takes 0x00RRGGBB words, which it does on every usual display.
        SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, src, Back.Stride * 4,
                          screen->format->format, dst, screen->pitch);
      }
      FDirty.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    }
    if (locked) SDL_UnlockSurface(screen);
    if (!FDirty.empty()) SDL_UpdateWindowSurfaceRects(FWindow, FDirty.data(), static_cast<int>(FDirty.size()));
  }

  // The window surface holds 0x00RRGGBB words on every usual display; elsewhere the form keeps its own
  // pixels and Present converts them.
  bool DirectSurface(TSurface& Surface) override {
    // SDL's window surface on Wayland has a pixel for each point, not for each of the output's pixels.
    if (FShared->Points) return false;
    SDL_Surface* screen = SDL_GetWindowSurface(FWindow);
    if (!screen || SDL_MUSTLOCK(screen) || screen->format->format != SDL_PIXELFORMAT_RGB888 || screen->pitch % 4 != 0)
      return false;
    Surface = {static_cast<uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4};
    return true;
  }

  void SetIcon(const std::vector<TIconImage>& Images) override {
    if (const TIconImage* icon = LargestIcon(Images)) ApplyIcon(*icon);
  }

  // A hidden window takes the mode when it is shown.
  void SetFullScreen(bool Value) override {
    SDL_SetWindowFullscreen(FWindow, Value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  void Restore() override {
    SDL_RestoreWindow(FWindow);
    SDL_RaiseWindow(FWindow);
  }

  void SetCursor(TSystemCursor Cursor) override {
    const int index = static_cast<int>(Cursor);
    if (index < 0 || index >= static_cast<int>(FShared->Cursors.size())) {
      throw Exception("Unknown cursor " + IntToStr(index));
    }
    if (FShared->CurrentCursor == index) return;
    SDL_Cursor*& c = FShared->Cursors[static_cast<size_t>(index)];
    if (!c) c = Cursor == TSystemCursor::Drag ? CreateDragCursor() : SDL_CreateSystemCursor(SdlCursorFor(Cursor));
    // A display without that shape keeps the one it shows.
    if (!c) return;
    SDL_SetCursor(c);
    FShared->CurrentCursor = index;
  }

  void TakeFocus() override { SDL_SetWindowInputFocus(FWindow); }

  TPoint ClientOrigin() const override {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(FWindow, &x, &y);
    const double r = PixelsPerPoint();
    return {ToPixels(x, r), ToPixels(y, r)};
  }

 private:
  // SDL takes a single picture, and the window system scales it down better than up.
  static const TIconImage* LargestIcon(const std::vector<TIconImage>& Images) {
    const TIconImage* best = nullptr;
    for (const TIconImage& im : Images) {
      if (im.Size <= 0 || im.Pixels.size() != static_cast<size_t>(im.Size) * static_cast<size_t>(im.Size)) {
        throw Exception("Icon image of size " + IntToStr(im.Size) + " holds " +
                        IntToStr(static_cast<int64_t>(im.Pixels.size())) + " pixels");
      }
      if (!best || im.Size > best->Size) best = &im;
    }
    return best;
  }

  // An icon SDL cannot take leaves the window system's default one: not worth failing the window for.
  void ApplyIcon(const TIconImage& Icon) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(Icon.Pixels.data()), Icon.Size,
                                                        Icon.Size, 32, Icon.Size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(FWindow, s);
    SDL_FreeSurface(s);
  }

  // Through SDL's renderer, into a texture with a texel for each of the window's pixels: only the
  // rectangles presented are uploaded, and the texture is drawn whole, as the renderer's buffers want.
  void PresentRendered(const TSurface& Back, const std::vector<TRect>& Rects) {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(FWindow, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    if (!FRenderer) {
      FRenderer = SDL_CreateRenderer(FWindow, -1, 0);
      if (!FRenderer) throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    const TRect limit = Back.BoundsRect().Intersect(TRect{0, 0, pw, ph});
    std::vector<TRect> rects = Rects;
    if (!FTexture || FTextureWidth != pw || FTextureHeight != ph) {
      if (FTexture) SDL_DestroyTexture(FTexture);
      FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
      if (!FTexture) throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
      FTextureWidth = pw;
      FTextureHeight = ph;
      // A new texture holds nothing yet: all of it from the back surface.
      rects = {limit};
    }
    for (const TRect& asked : rects) {
      const TRect r = asked.Intersect(limit);
      if (r.IsEmpty()) continue;
      const SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
      if (SDL_UpdateTexture(FTexture, &area, Back.Row(r.Top) + r.Left, Back.Stride * 4) != 0)
        throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    SDL_RenderCopy(FRenderer, FTexture, nullptr, nullptr);
    SDL_RenderPresent(FRenderer);
  }

  std::shared_ptr<TSdlShared> FShared;
  SDL_Window* FWindow = nullptr;
  uint32_t FId = 0;
  bool FVisible = false;
  std::vector<SDL_Rect> FDirty;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FTexture = nullptr;
  int FTextureWidth = 0;
  int FTextureHeight = 0;
};

// Decodes UTF-8 as SDL hands it over; a broken sequence becomes U+FFFD rather than vanishing.
void AppendCodePoints(std::string_view s, std::vector<char32_t>& out) {
  for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
}

uint32_t ButtonBit(TBackendMouseButton b) {
  switch (b) {
    case TBackendMouseButton::Left: return 1;
    case TBackendMouseButton::Right: return 2;
    case TBackendMouseButton::Middle: return 4;
  }
  return 0;
}

uint32_t ButtonsFromSdlState(uint32_t state) {
  uint32_t held = 0;
  if (state & SDL_BUTTON_LMASK) held |= 1;
  if (state & SDL_BUTTON_RMASK) held |= 2;
  if (state & SDL_BUTTON_MMASK) held |= 4;
  return held;
}

// SDL's message box on X11 draws with the C library's multibyte functions in the locale the environment
// names; under the plain C locale a text with any letter beyond ASCII comes out blank. While the box is up,
// the environment names a UTF-8 locale instead (the box runs in a child process that reads it then).
class TUtf8LocaleForBox {
 public:
  TUtf8LocaleForBox() {
    if (EnvironmentIsUtf8()) return;
    const char* name = FirstUtf8Locale();
    if (!name) return;
    if (const char* old = std::getenv("LC_ALL")) {
      FHadOld = true;
      FOld = old;
    }
    FChanged = setenv("LC_ALL", name, 1) == 0;
  }
  ~TUtf8LocaleForBox() {
    if (!FChanged) return;
    if (FHadOld) {
      setenv("LC_ALL", FOld.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  TUtf8LocaleForBox(const TUtf8LocaleForBox&) = delete;
  TUtf8LocaleForBox& operator=(const TUtf8LocaleForBox&) = delete;

 private:
  // Tries the locale out on LC_CTYPE and puts the program's own back afterwards.
  static bool TryCtype(const char* name, bool needUtf8) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    bool ok = std::setlocale(LC_CTYPE, name) != nullptr;
    if (ok && needUtf8) ok = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return ok;
  }
  static bool EnvironmentIsUtf8() { return TryCtype("", true); }
  static const char* FirstUtf8Locale() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (TryCtype(name, true)) return name;
    }
    return nullptr;
  }

  bool FChanged = false;
  bool FHadOld = false;
  std::string FOld;
};

class TSdlBackend final : public IBackend {
 public:
  explicit TSdlBackend(const std::string& ApplicationId)
      : FShared(std::make_shared<TSdlShared>()), FSignalFd(WatchTerminationSignals()) {
    FShared->ApplicationId = ApplicationId;
  }

  ~TSdlBackend() override {
    if (!FShared->VideoUp) return;
    for (SDL_Cursor*& c : FShared->Cursors) {
      if (c) SDL_FreeCursor(c);
      c = nullptr;
    }
    FShared->VideoUp = false;
    SDL_Quit();
  }

  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  std::unique_ptr<IBackendWindow> CreateWindow(const TWindowParams& Params) override {
    return std::make_unique<TSdlWindow>(FShared, Params);
  }

  bool PollEvent(TBackendEvent& Event) override {
    FShared->EnsureVideo();
    if (TakeTerminationRequest()) {
      Event = TBackendEvent{};
      Event.Kind = TBackendEventKind::Terminate;
      return true;
    }
    if (FSettingsReady) {
      FSettingsReady = false;
      if (DesktopScaleChanged(Event)) return true;
    }
    for (;;) {
      if (TakePending(Event)) return true;
      SDL_Event e;
      if (!SDL_PollEvent(&e)) return false;
      // SDL's Wayland driver tells of a lost compositor only this way; nothing can be shown any more.
      if (e.type == SDL_QUIT) FDisplayLost = true;
      if (FDisplayLost) throw Exception("The connection to the display was lost");
      if (Translate(e, Event)) return true;
    }
  }

  // Not SDL_WaitEvent: while it waits, each event it queues makes it send a wake-up message to one of our
  // windows over a second X connection, and when that event is the close request the window may be
  // destroyed before the X server handles the message, which then fails with BadWindow and ends the
  // program with exit code 1. Waiting on the display connection ourselves sends nothing, and lets a
  // termination signal wake the loop as well.
  bool WaitEvent(TBackendEvent& Event) override {
    FShared->EnsureVideo();
    for (;;) {
      if (PollEvent(Event)) return true;
      WaitForInput();
    }
  }

  // The same wait as WaitEvent's, bounded by the deadline.
  TWaitResult WaitEventTimeout(TBackendEvent& Event, uint32_t TimeoutMs) override {
    FShared->EnsureVideo();
    const uint64_t deadline = SDL_GetTicks64() + TimeoutMs;
    for (;;) {
      if (PollEvent(Event)) return TWaitResult::Event;
      const uint64_t now = SDL_GetTicks64();
      if (now >= deadline) return TWaitResult::Timeout;
      WaitForInput(static_cast<int>(std::min<uint64_t>(deadline - now, kMaxWaitMs)));
    }
  }

  uint64_t TickCount() override { return SDL_GetTicks64(); }

  uint32_t FocusedWindowId() override {
    if (!FShared->VideoUp) return 0;
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
  }

  TRect WorkArea(TPoint Point) override {
    FShared->EnsureVideo();
    const int count = SDL_GetNumVideoDisplays();
    int display = 0;
    for (int i = 0; i < count; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && InPixels(r).Contains(Point)) {
        display = i;
        break;
      }
    }
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {};
    return InPixels(r);
  }

  void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) override {
    // Return and Escape both close it, the way a one-button box closes everywhere else.
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    SDL_Window* parent = FShared->VideoUp ? SDL_GetKeyboardFocus() : nullptr;
    const SDL_MessageBoxData box{
        static_cast<Uint32>(IsError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION),
        parent,
        Title.c_str(),
        Text.c_str(),
        1,
        &ok,
        nullptr};
    int pressed = -1;
    const TUtf8LocaleForBox utf8;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      // Without a display the user can still read it where the program was started from.
      std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
    }
  }

  // The desktop's settings, not the monitor's millimetres, which say nothing of how big the user wants
  // things and are often wrong.
  // On Wayland the compositor's scale is the desktop's.
  int ScreenPixelsPerInch() override {
    const TDesktopSettings& settings = DesktopSettings();  // brings SDL's video up
    if (FShared->Points) return static_cast<int>(std::lround(96 * FShared->DesktopPixelsPerPoint));
    return ChooseTextDensity(settings);
  }
  double DesktopScale() override {
    const TDesktopSettings& settings = DesktopSettings();
    return FShared->Points ? FShared->DesktopPixelsPerPoint : ChooseDesktopScale(settings);
  }

  std::unique_ptr<IAudioOutput> OpenAudio(std::string& Error) override { return OpenSdlAudio(Error); }

  TRect ScreenBounds() override {
    FShared->EnsureVideo();
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0) {
      throw Exception(std::string("Cannot read the size of the screen: ") + SDL_GetError());
    }
    return InPixels(r);
  }

  // A display's bounds, which SDL gives in points on Wayland.
  TRect InPixels(const SDL_Rect& r) const {
    const double k = FShared->Points ? FShared->DesktopPixelsPerPoint : 1.0;
    return {ToPixels(r.x, k), ToPixels(r.y, k), ToPixels(int64_t{r.x} + r.w, k), ToPixels(int64_t{r.y} + r.h, k)};
  }

 private:
  bool TakePending(TBackendEvent& Event) {
    if (FPending.empty()) return false;
    Event = FPending.front();
    FPending.pop_front();
    return true;
  }

  // Returns when the display connection or the signal pipe has something to read, or after a while: the
  // bound covers sources SDL reads without a descriptor we can see (an input method on the session bus).
  static constexpr int kMaxWaitMs = 500;
  void WaitForInput(int TimeoutMs = kMaxWaitMs) {
    std::array<pollfd, 3> fds{};
    nfds_t n = 0;
    if (FSignalFd >= 0) fds[n++] = pollfd{FSignalFd, POLLIN, 0};
    const int display = DisplayFd();
    if (display >= 0) {
      fds[n++] = pollfd{display, POLLIN, 0};
      const int settings = SettingsFd();
      const nfds_t settingsAt = n;
      if (settings >= 0) fds[n++] = pollfd{settings, POLLIN, 0};
      ::poll(fds.data(), n, TimeoutMs);
      FSettingsReady = settings >= 0 && (fds[settingsAt].revents & POLLIN) != 0;
    } else {
      // A window system without a descriptor at hand: SDL's own wait, in short steps so that a signal is
      // still seen soon.
      SDL_WaitEventTimeout(nullptr, std::min(TimeoutMs, 50));
    }
  }

  // The X connection's descriptor; -1 on other window systems or before there is a window.
  int DisplayFd() {
    if (FDisplayFd >= 0 || FShared->Windows.empty()) return FDisplayFd;
    FDisplayFd = X11ConnectionFd(SDL_GetWindowFromID(*FShared->Windows.begin()));
    return FDisplayFd;
  }

  bool Known(uint32_t WindowId) const { return FShared->Windows.count(WindowId) != 0; }

  // Once there is a window: the desktop's settings only matter from then on.
  int SettingsFd() {
    if (!FWatch && !FShared->Windows.empty() && !FShared->Points) FWatch = std::make_unique<TX11SettingsWatch>();
    return FWatch ? FWatch->Fd() : -1;
  }

  // The desktop's settings changed: its scale, if that changed with them, for every window.
  bool DesktopScaleChanged(TBackendEvent& Event) {
    if (!FWatch || !FWatch->Changed()) return false;
    const double before = ChooseDesktopScale(DesktopSettings());
    FDesktop = ReadX11DesktopSettings();
    const double now = ChooseDesktopScale(*FDesktop);
    if (now == before) return false;
    Event = TBackendEvent{};
    Event.Kind = TBackendEventKind::ScaleChanged;
    Event.Scale = now;
    return true;
  }

  // Every event carries the modifier state, since the UI layer takes it from whichever event came last.
  // Key events have SDL's state at the time of the key; the others, the state the last key event left,
  // rather than SDL's state now, which may already include keys queued behind them.
  bool Translate(const SDL_Event& e, TBackendEvent& out) {
    out = TBackendEvent{};
    switch (e.type) {
      case SDL_SYSWMEVENT: FeedSystemEvent(e, FHeldKeys); return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FHeldKeys.FocusGained();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        FMods = ModifiersFromSdl(e.key.keysym.mod);
        FKeyHeldAtFocus = FHeldKeys.Held(static_cast<unsigned>(e.key.keysym.scancode),
                                         IsModifierKey(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
      default: break;
    }
    if (!TranslateKind(e, out)) return false;
    out.Modifiers = FMods;
    return true;
  }

  // False for events the platform does not use or that belong to no window of ours.
  bool TranslateKind(const SDL_Event& e, TBackendEvent& out) {
    switch (e.type) {
      case SDL_WINDOWEVENT: {
        if (!Known(e.window.windowID)) return false;
        out.WindowId = e.window.windowID;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.Kind = TBackendEventKind::CloseRequest; return true;
          case SDL_WINDOWEVENT_EXPOSED: out.Kind = TBackendEventKind::Expose; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            out.Kind = TBackendEventKind::Resized;
            out.Width = e.window.data1;
            out.Height = e.window.data2;
            if (!FShared->Points) return true;
            // In pixels; and where the window now has another number of them per point (it went to an
            // output of another scale), the scale comes first.
            SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
            if (!w) return true;
            SDL_GetWindowSizeInPixels(w, &out.Width, &out.Height);
            const double before = FShared->Ratio(e.window.windowID);
            const double now = e.window.data1 > 0 ? static_cast<double>(out.Width) / e.window.data1 : before;
            FShared->PixelsPerPoint[e.window.windowID] = now;
            if (now != before) {
              TBackendEvent scale = out;
              scale.Kind = TBackendEventKind::ScaleChanged;
              scale.Scale = now;
              FPending.push_back(out);
              out = scale;
            }
            return true;
          }
          case SDL_WINDOWEVENT_LEAVE: out.Kind = TBackendEventKind::PointerLeftWindow; return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.Kind = TBackendEventKind::FocusIn; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.Kind = TBackendEventKind::FocusOut; return true;
          case SDL_WINDOWEVENT_MINIMIZED: out.Kind = TBackendEventKind::Minimized; return true;
          default: return false;
        }
      }
      case SDL_MOUSEMOTION: {
        if (!Known(e.motion.windowID) || e.motion.which == SDL_TOUCH_MOUSEID) return false;
        FHeld = ButtonsFromSdlState(e.motion.state);
        out.Kind = TBackendEventKind::MouseMove;
        out.WindowId = e.motion.windowID;
        out.X = ToPixels(e.motion.x, FShared->Ratio(e.motion.windowID));
        out.Y = ToPixels(e.motion.y, FShared->Ratio(e.motion.windowID));
        out.ButtonsHeld = FHeld;
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!Known(e.button.windowID) || e.button.which == SDL_TOUCH_MOUSEID) return false;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: out.Button = TBackendMouseButton::Left; break;
          case SDL_BUTTON_RIGHT: out.Button = TBackendMouseButton::Right; break;
          case SDL_BUTTON_MIDDLE: out.Button = TBackendMouseButton::Middle; break;
          default: return false;
        }
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Held buttons as they are after this event: a press counts its button, a release no longer does.
        if (down) {
          FHeld |= ButtonBit(out.Button);
        } else {
          FHeld &= ~ButtonBit(out.Button);
        }
        out.Kind = down ? TBackendEventKind::MouseDown : TBackendEventKind::MouseUp;
        out.WindowId = e.button.windowID;
        out.X = ToPixels(e.button.x, FShared->Ratio(e.button.windowID));
        out.Y = ToPixels(e.button.y, FShared->Ratio(e.button.windowID));
        // Only the press of a double click says so; its release is an ordinary one.
        out.DoubleClick = down && e.button.clicks >= 2;
        out.ButtonsHeld = FHeld;
        return true;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The window the finger is over, else the one with the keyboard (a touch screen's events may
        // name none).
        uint32_t id = e.tfinger.windowID;
        if (id == 0)
          if (SDL_Window* focus = SDL_GetKeyboardFocus()) id = SDL_GetWindowID(focus);
        SDL_Window* w = Known(id) ? SDL_GetWindowFromID(id) : nullptr;
        if (!w) return false;
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(w, &pw, &ph);
        out.Kind = e.type == SDL_FINGERDOWN   ? TBackendEventKind::TouchDown
                   : e.type == SDL_FINGERUP ? TBackendEventKind::TouchUp
                                            : TBackendEventKind::TouchMove;
        out.WindowId = id;
        // Normalised to the window; a finger that has slid off it is past 0 or 1.
        out.X = static_cast<int32_t>(std::floor(static_cast<double>(e.tfinger.x) * pw));
        out.Y = static_cast<int32_t>(std::floor(static_cast<double>(e.tfinger.y) * ph));
        // A device's fingers are numbered on their own; two touch screens may both have a finger 0.
        out.Finger = static_cast<int64_t>(static_cast<uint64_t>(e.tfinger.touchId) * 0x9E3779B97F4A7C15ull ^
                                          static_cast<uint64_t>(e.tfinger.fingerId));
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (!Known(e.key.windowID)) return false;
        const uint16_t vk = VirtualKeyFromSdl(e.key.keysym);
        if (vk == 0) return false;
        // As the window loses the keyboard SDL releases every key held; those keys are not released.
        if (e.type == SDL_KEYUP && SDL_GetKeyboardFocus() != SDL_GetWindowFromID(e.key.windowID)) return false;
        out.Kind = e.type == SDL_KEYDOWN ? TBackendEventKind::KeyDown : TBackendEventKind::KeyUp;
        out.WindowId = e.key.windowID;
        out.VirtualKey = vk;
        out.Repeat = e.key.repeat != 0 || FKeyHeldAtFocus;
        return true;
      }
      case SDL_TEXTINPUT: {
        if (!Known(e.text.windowID)) return false;
        FChars.clear();
        AppendCodePoints(std::string_view(e.text.text), FChars);
        TBackendEvent c;
        c.Kind = TBackendEventKind::Char;
        c.WindowId = e.text.windowID;
        c.Modifiers = FMods;
        for (char32_t ch : FChars) {
          c.Character = ch;
          FPending.push_back(c);
        }
        return TakePending(out);
      }
      default: return false;
    }
  }

  const TDesktopSettings& DesktopSettings() {
    if (!FDesktop) {
      FShared->EnsureVideo();
      FDesktop = ReadX11DesktopSettings();
    }
    return *FDesktop;
  }

  std::shared_ptr<TSdlShared> FShared;
  std::optional<TDesktopSettings> FDesktop;
  std::unique_ptr<TX11SettingsWatch> FWatch;
  bool FSettingsReady = false;
  int FSignalFd = -1;
  int FDisplayFd = -1;
  std::deque<TBackendEvent> FPending;
  std::vector<char32_t> FChars;
  uint32_t FHeld = 0;
  THeldKeys FHeldKeys;
  bool FKeyHeldAtFocus = false;  // the key event being translated is of a key held since before the focus
  uint32_t FMods = 0;
  bool FDisplayLost = false;
};

}  // namespace

std::unique_ptr<IBackend> CreateSdlBackend(const std::string& ApplicationId) {
  return std::make_unique<TSdlBackend>(ApplicationId);
}
