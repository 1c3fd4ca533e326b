#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

namespace {

// The backend forgets a window when the platform destroys it.
class TTrackedWindow final : public IBackendWindow {
 public:
  TTrackedWindow(std::unique_ptr<THeadlessWindow> W, std::vector<THeadlessWindow*>& List)
      : FWindow(std::move(W)), FList(List) {}
  ~TTrackedWindow() override { std::replace(FList.begin(), FList.end(), FWindow.get(), static_cast<THeadlessWindow*>(nullptr)); }
  uint32_t Id() const override { return FWindow->Id(); }
  void SetCaption(const std::string& C) override { FWindow->SetCaption(C); }
  void SetBounds(int32_t L, int32_t T, int32_t W, int32_t H) override { FWindow->SetBounds(L, T, W, H); }
  void Show() override { FWindow->Show(); }
  void Hide() override { FWindow->Hide(); }
  bool Visible() const override { return FWindow->Visible(); }
  void Present(const TSurface& B, const std::vector<TRect>& R) override { FWindow->Present(B, R); }
  bool DirectSurface(TSurface& S) override { return FWindow->DirectSurface(S); }
  void SetCursor(TSystemCursor C) override { FWindow->SetCursor(C); }
  TPoint ClientOrigin() const override { return FWindow->ClientOrigin(); }
  void TakeFocus() override { FWindow->TakeFocus(); }
  void SetIcon(const std::vector<TIconImage>& I) override { FWindow->SetIcon(I); }
  void SetFullScreen(bool V) override { FWindow->SetFullScreen(V); }
  void Restore() override { FWindow->Restore(); }

 private:
  std::unique_ptr<THeadlessWindow> FWindow;
  std::vector<THeadlessWindow*>& FList;
};

}  // namespace

THeadlessWindow::THeadlessWindow(uint32_t Id, const TWindowParams& Params, bool Lends)
    : FId(Id), FKind(Params.Kind), FOwner(Params.Owner), FCaption(Params.Caption), FHasIcon(Params.Icon != nullptr && !Params.Icon->empty()),
      FFullScreen(Params.FullScreen), FLends(Lends) {
  SetBounds(Params.Left, Params.Top, Params.ClientWidth, Params.ClientHeight);
}

void THeadlessWindow::SetBounds(int32_t Left, int32_t Top, int32_t ClientWidth, int32_t ClientHeight) {
  const bool resized = ClientWidth != FBounds.Width() || ClientHeight != FBounds.Height();
  FBounds = {Left, Top, Left + ClientWidth, Top + ClientHeight};
  if (!resized) return;
  const size_t pixels = static_cast<size_t>(std::max(ClientWidth, 0)) * std::max(ClientHeight, 0);
  FScreen.assign(pixels, 0);
  RenewLent();
}

void THeadlessWindow::RenewLent() {
  if (!FLends) return;
  // Other memory than before, so that a form drawing into the old pixels draws where nothing shows.
  std::vector<uint32_t>(static_cast<size_t>(std::max(FBounds.Width(), 0)) * std::max(FBounds.Height(), 0), kUndrawn)
      .swap(FOwn);
}

bool THeadlessWindow::DirectSurface(TSurface& Surface) {
  if (!FLends) return false;
  Surface = {FOwn.data(), FBounds.Width(), FBounds.Height(), FBounds.Width()};
  return true;
}

void THeadlessWindow::Present(const TSurface& Back, const std::vector<TRect>& Rects) {
  ++FPresentCount;
  const TRect screen{0, 0, FBounds.Width(), FBounds.Height()};
  for (const TRect& r : Rects) {
    FPresented.push_back(r);
    const TRect c = r.Intersect(screen).Intersect(Back.BoundsRect());
    for (int32_t y = c.Top; y < c.Bottom; ++y)
      std::memcpy(&FScreen[static_cast<size_t>(y) * screen.Width() + c.Left], Back.Row(y) + c.Left,
                  static_cast<size_t>(c.Width()) * sizeof(uint32_t));
  }
}

uint32_t THeadlessWindow::ScreenPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FBounds.Width() || Y >= FBounds.Height()) return 0xFFFFFFFFu;
  return FScreen[static_cast<size_t>(Y) * FBounds.Width() + X];
}

std::unique_ptr<IBackendWindow> THeadlessBackend::CreateWindow(const TWindowParams& Params) {
  auto w = std::make_unique<THeadlessWindow>(static_cast<uint32_t>(FWindows.size() + 1), Params, LendSurfaces);
  w->FFocused = &FocusedWindow;
  FWindows.push_back(w.get());
  return std::make_unique<TTrackedWindow>(std::move(w), FWindows);
}

THeadlessWindow* THeadlessBackend::LastWindow() const {
  for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

THeadlessWindow* THeadlessBackend::VisibleWindowOfKind(TWindowKind Kind) const {
  for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
    if (*it && (*it)->Visible() && (*it)->Kind() == Kind) return *it;
  return nullptr;
}

bool THeadlessBackend::PollEvent(TBackendEvent& Event) {
  if (FQueue.empty()) return false;
  Event = FQueue.front();
  FQueue.pop_front();
  return true;
}

void THeadlessBackend::UserResize(THeadlessWindow* Window, int32_t ClientWidth, int32_t ClientHeight) {
  const TRect b = Window->Bounds();
  Window->SetBounds(b.Left, b.Top, ClientWidth, ClientHeight);
  Window->RenewLent();
  TBackendEvent e;
  e.Kind = TBackendEventKind::Resized;
  e.WindowId = Window->Id();
  e.Width = ClientWidth;
  e.Height = ClientHeight;
  Post(e);
}

void THeadlessBackend::ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) {
  THeadlessMessageBox box{Title, Text, IsError, false};
  for (const THeadlessWindow* w : FWindows)
    if (w && w->Visible()) box.AnyWindowVisible = true;
  MessageBoxes.push_back(box);
  if (OnMessageBox) OnMessageBox(box);
}

namespace {

class THeadlessConverter final : public ISoundConverter {
 public:
  THeadlessConverter(THeadlessAudio& Log, int SourceRate, int SourceChannels)
      : FLog(Log), FInRate(SourceRate), FInChannels(SourceChannels), FOutRate(Log.Rate), FOutChannels(Log.Channels) {}
  bool Put(const float* Samples, size_t Frames) override {
    if (FLog.OnPiece) FLog.OnPiece(Samples, Frames, FInChannels);
    const uint64_t end = FSeen + Frames;
    for (;;) {
      const uint64_t source = FMade * static_cast<uint64_t>(FInRate) / static_cast<uint64_t>(FOutRate);
      if (source >= end) break;
      const float* frame = Samples + (source - FSeen) * static_cast<uint64_t>(FInChannels);
      for (int c = 0; c < FOutChannels; ++c) FOut.push_back(frame[c % FInChannels]);
      ++FMade;
    }
    FSeen = end;
    return true;
  }
  bool Flush() override { return true; }
  size_t Get(float* Out, size_t Count) override {
    const size_t n = std::min(Count / static_cast<size_t>(FOutChannels) * static_cast<size_t>(FOutChannels),
                              FOut.size() - FTaken);
    std::copy_n(FOut.begin() + static_cast<std::ptrdiff_t>(FTaken), n, Out);
    FTaken += n;
    if (FTaken == FOut.size()) FOut.clear(), FTaken = 0;
    return n;
  }

 private:
  THeadlessAudio& FLog;
  int FInRate, FInChannels, FOutRate, FOutChannels;
  uint64_t FSeen = 0;  // source frames taken
  uint64_t FMade = 0;  // output frames made
  std::vector<float> FOut;
  size_t FTaken = 0;
};

class THeadlessAudioOutput final : public IAudioOutput {
 public:
  explicit THeadlessAudioOutput(THeadlessAudio& Log) : FLog(Log) {}
  int Rate() const override { return FLog.Rate; }
  int Channels() const override { return FLog.Channels; }
  std::unique_ptr<ISoundConverter> Converter(int SourceRate, int SourceChannels) override {
    if (SourceRate <= 0 || SourceChannels < 1) return nullptr;
    return std::make_unique<THeadlessConverter>(FLog, SourceRate, SourceChannels);
  }
  void Play(std::shared_ptr<const TSoundClip> Clip) override {
    std::lock_guard<std::mutex> lock(FLog.Lock);
    FLog.Played.push_back(std::move(Clip));
  }
  void Stop() override {
    std::lock_guard<std::mutex> lock(FLog.Lock);
    FLog.Played.push_back(nullptr);
  }

 private:
  THeadlessAudio& FLog;
};

}  // namespace

std::unique_ptr<IAudioOutput> THeadlessBackend::OpenAudio(std::string& Error) {
  if (!HasAudio) {
    Error = "no sound device";
    return nullptr;
  }
  ++Audio.Opened;
  return std::make_unique<THeadlessAudioOutput>(Audio);
}
