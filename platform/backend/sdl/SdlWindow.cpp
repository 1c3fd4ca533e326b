#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlDriver.h"
#include "platform/backend/sdl/SdlVideo.h"
#include "platform/system/SysUtils.h"

namespace {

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
                               WindowFlags(Params, FShared->Windows.Points));
    if (!FWindow) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
    FId = SDL_GetWindowID(FWindow);
    FShared->Windows.Ids.insert(FId);
    WatchSessionEnd(FWindow);
    UpdatePixelsPerPoint();
    if (icon) ApplyIcon(*icon);
    // The window system keeps a dialog above its owner, and may centre it there or mark it modal.
    if (Params.Owner != 0 && FShared->Windows.Known(Params.Owner))
      if (SDL_Window* owner = SDL_GetWindowFromID(Params.Owner)) SDL_SetWindowModalFor(FWindow, owner);
  }

  ~TSdlWindow() override {
    FShared->Windows.Ids.erase(FId);
    FShared->Windows.PixelsPerPoint.erase(FId);
    if (FShared->VideoUp) {
      if (FTexture) SDL_DestroyTexture(FTexture);
      if (FRenderer) SDL_DestroyRenderer(FRenderer);
      SDL_DestroyWindow(FWindow);
    }
  }

  // Notes the window's pixels per point as they are now.
  void UpdatePixelsPerPoint() {
    if (!FShared->Windows.Points) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(FWindow, &w, &h);
    SDL_GetWindowSizeInPixels(FWindow, &pw, &ph);
    FShared->Windows.PixelsPerPoint[FId] = w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1.0;
  }
  double PixelsPerPoint() const { return FShared->Windows.Ratio(FId); }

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
    if (FShared->Windows.Points) {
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
    if (FShared->Windows.Points) return false;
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

  void SetCursor(TSystemCursor Cursor) override { FShared->Cursors.Set(Cursor); }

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

}  // namespace

std::unique_ptr<IBackendWindow> CreateSdlWindow(std::shared_ptr<TSdlShared> Shared, const TWindowParams& Params) {
  return std::make_unique<TSdlWindow>(std::move(Shared), Params);
}
