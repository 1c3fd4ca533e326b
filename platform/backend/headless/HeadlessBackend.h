// The backend seam kept in memory: events come from a queue that tests fill, message boxes are
// recorded and closed at once, and each window keeps the pixels presented to it as its screen.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

class THeadlessWindow final : public IBackendWindow {
 public:
  // A window that lends its pixels keeps them apart from its screen, as a window system does.
  THeadlessWindow(uint32_t Id, const TWindowParams& Params, bool Lends = false);

  uint32_t Id() const override { return FId; }
  void SetCaption(const std::string& Caption) override { FCaption = Caption; }
  void SetBounds(int32_t Left, int32_t Top, int32_t ClientWidth, int32_t ClientHeight) override;
  void Show() override { FVisible = true; }
  void Hide() override { FVisible = false; }
  bool Visible() const override { return FVisible; }
  void Present(const TSurface& Back, const std::vector<TRect>& Rects) override;
  bool DirectSurface(TSurface& Surface) override;
  void SetCursor(TSystemCursor Cursor) override { FCursor = Cursor; }
  TPoint ClientOrigin() const override { return {FBounds.Left, FBounds.Top}; }
  void TakeFocus() override {
    if (FFocused) *FFocused = FId;
  }
  void SetFullScreen(bool Value) override { FFullScreen = Value; }
  void Restore() override { ++FRestoreCount; }
  int RestoreCount() const { return FRestoreCount; }
  void SetIcon(const std::vector<TIconImage>& Images) override { FHasIcon = !Images.empty(); }

  // What the lent pixels hold before anything is drawn into them.
  static constexpr uint32_t kUndrawn = 0x00FF00FF;

  TWindowKind Kind() const { return FKind; }
  uint32_t Owner() const { return FOwner; }
  const std::string& Caption() const { return FCaption; }
  TRect Bounds() const { return FBounds; }
  TSystemCursor Cursor() const { return FCursor; }
  bool HasIcon() const { return FHasIcon; }
  bool FullScreen() const { return FFullScreen; }
  // What the screen shows: 0x00RRGGBB, ClientWidth per row.
  uint32_t ScreenPixel(int X, int Y) const;
  int PresentCount() const { return FPresentCount; }
  // Every rectangle presented since the last ClearPresented.
  const std::vector<TRect>& Presented() const { return FPresented; }
  void ClearPresented() { FPresented.clear(); }

 private:
  friend class THeadlessBackend;
  int FRestoreCount = 0;
  // Fresh lent memory, as a window system hands out with every size event; a frame not drawn again shows.
  void RenewLent();

  uint32_t FId;
  TWindowKind FKind;
  uint32_t FOwner = 0;
  std::string FCaption;
  TRect FBounds;
  bool FVisible = false;
  bool FHasIcon = false;
  bool FFullScreen = false;
  TSystemCursor FCursor = TSystemCursor::Arrow;
  std::vector<uint32_t> FScreen;
  bool FLends = false;
  std::vector<uint32_t> FOwn;  // the pixels lent out
  int FPresentCount = 0;
  std::vector<TRect> FPresented;
  uint32_t* FFocused = nullptr;  // the backend's FocusedWindow
};

struct THeadlessMessageBox {
  std::string Title;
  std::string Text;
  bool IsError = false;
  bool AnyWindowVisible = false;  // whether some window was on screen when the box was shown
};

// The sound output of the tests: what was played, in order. Its converters keep every sample as it is:
// each output frame is the source frame at or just before its time, output channel c the source's
// channel c modulo the source's channels.
struct THeadlessAudio {
  int Opened = 0;
  int Rate = 48000;  // the output's form, as the real one is usually opened
  int Channels = 2;
  // Held while Played changes: any thread may play.
  std::mutex Lock;
  std::vector<std::shared_ptr<const TSoundClip>> Played;  // null: a Stop
  // Runs on the converting thread as a piece of a source reaches a converter, before it is converted.
  std::function<void(const float* Samples, size_t Frames, int Channels)> OnPiece;
};

class THeadlessBackend final : public IBackend {
 public:
  std::unique_ptr<IBackendWindow> CreateWindow(const TWindowParams& Params) override;
  bool PollEvent(TBackendEvent& Event) override;
  bool WaitEvent(TBackendEvent& Event) override { return PollEvent(Event); }
  TWaitResult WaitEventTimeout(TBackendEvent& Event, uint32_t) override {
    return PollEvent(Event) ? TWaitResult::Event : TWaitResult::Closed;
  }
  uint64_t TickCount() override { return Clock; }
  TRect WorkArea(TPoint) override { return Screen; }
  uint32_t FocusedWindowId() override { return FocusedWindow; }
  void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) override;
  int ScreenPixelsPerInch() override { return PixelsPerInch; }
  double DesktopScale() override { return Scale; }
  TRect ScreenBounds() override { return Screen; }
  std::unique_ptr<IAudioOutput> OpenAudio(std::string& Error) override;
  bool WatchSwitches() override { return SwitchesWatched = true; }

  void Post(const TBackendEvent& Event) { FQueue.push_back(Event); }
  // What a user dragging the window's border does: the screen takes the new size at once, cleared,
  // and the program hears of it through the queue.
  void UserResize(THeadlessWindow* Window, int32_t ClientWidth, int32_t ClientHeight);
  size_t Pending() const { return FQueue.size(); }
  // The windows made so far; a window the platform destroyed reads as null.
  const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }
  THeadlessWindow* LastWindow() const;

  std::vector<THeadlessMessageBox> MessageBoxes;
  // Runs while a box is "open", as a user would look at the screen then.
  std::function<void(const THeadlessMessageBox&)> OnMessageBox;
  int PixelsPerInch = 96;
  double Scale = 1.0;  // the desktop's
  // The clock tests move by hand, and the screen popups are kept inside.
  uint64_t Clock = 0;
  // Windows made from now on lend their pixels for the form to draw into.
  bool LendSurfaces = false;
  TRect Screen{0, 0, 1280, 1024};
  uint32_t FocusedWindow = 0;
  // Sound: HasAudio false answers OpenAudio as a machine without a sound device.
  bool HasAudio = true;
  THeadlessAudio Audio;
  bool SwitchesWatched = false;
  // The visible window of that kind made last, or none.
  THeadlessWindow* VisibleWindowOfKind(TWindowKind Kind) const;

 private:
  friend class THeadlessWindow;
  std::deque<TBackendEvent> FQueue;
  std::vector<THeadlessWindow*> FWindows;
};
