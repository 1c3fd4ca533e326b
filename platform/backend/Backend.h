// The seam to the window system. The platform's UI layer talks only to these two interfaces; the SDL
// backend drives a real window, the headless backend keeps everything in memory for tests. Positions and
// sizes here are in the window system's device pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

// Pointer shapes of the window system, by the platform's cursor numbers.
enum class TSystemCursor : uint8_t { Arrow, SizeNESW, SizeNS, SizeNWSE, SizeWE, IBeam, Wait, Hand, No, SizeAll, Drag };

enum class TBackendEventKind : uint8_t {
  None,
  CloseRequest,  // the user asked to close the window
  Expose,        // the window system lost the window's pixels: present everything again
  MouseMove,
  MouseDown,
  MouseUp,
  KeyDown,
  KeyUp,
  Char,
  FocusIn,
  FocusOut,
  PointerLeftWindow,
  Resized,    // the user gave the window a new client size, Width x Height
  ScaleChanged,  // the desktop's scale for the window is now Scale (it went to another output); a Resized follows
  TouchDown,     // a finger (Finger) touched the window at X, Y
  TouchMove,
  TouchUp,
  TouchCancel,   // the window system took the finger's touch back: what it started ends without effect
  Minimized,     // the window went to the task bar or dock
  Terminate,  // the session asked the program to end (SIGTERM, SIGINT, SIGHUP); for no window in particular
  // A button of a joystick or game controller (many switch interfaces are one) went down or up: Switch
  // is its number from 0 (a game controller's A is 0). For no window in particular; only once
  // IBackend::WatchSwitches was called.
  SwitchDown,
  SwitchUp,
};

enum class TBackendMouseButton : uint8_t { Left, Right, Middle };

// Modifier state at the time of the event.
inline constexpr uint32_t kModShift = 1;
inline constexpr uint32_t kModCtrl = 2;
inline constexpr uint32_t kModAlt = 4;

struct TBackendEvent {
  TBackendEventKind Kind = TBackendEventKind::None;
  uint32_t WindowId = 0;
  int32_t X = 0;  // pointer, in the window's client coordinates (device pixels)
  int32_t Y = 0;
  TBackendMouseButton Button = TBackendMouseButton::Left;
  bool DoubleClick = false;
  uint32_t ButtonsHeld = 0;  // bit 0 left, 1 right, 2 middle
  uint16_t VirtualKey = 0;   // VK_ code
  bool Repeat = false;
  uint32_t Modifiers = 0;    // kMod* bits
  char32_t Character = 0;
  int32_t Width = 0;  // Resized: the new client size (device pixels)
  int32_t Height = 0;
  double Scale = 0;  // ScaleChanged
  int64_t Finger = 0;  // Touch*: the finger, the same from its touch down to its lift
  uint8_t Switch = 0;  // Switch*: the button's number
};

inline bool IsTouchEvent(const TBackendEvent& Event) {
  return Event.Kind >= TBackendEventKind::TouchDown && Event.Kind <= TBackendEventKind::TouchCancel;
}

struct TIconImage {
  int32_t Size = 0;              // square
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first
};

// Sound as interleaved 32-bit float samples.
struct TSoundClip {
  int Rate = 0;      // frames per second
  int Channels = 0;
  std::vector<float> Samples;
  size_t Frames() const { return Channels > 0 ? Samples.size() / static_cast<size_t>(Channels) : 0; }
};

// Sound of one rate and channel count turned into an output's, a piece at a time: the source's form is
// never held whole.
class ISoundConverter {
 public:
  virtual ~ISoundConverter() = default;
  // Takes Frames frames of interleaved samples; false when the conversion failed.
  virtual bool Put(const float* Samples, size_t Frames) = 0;
  // The input has ended: what the converter still holds back comes out too.
  virtual bool Flush() = 0;
  // Moves up to Count converted samples, whole frames, into Out; how many it moved (0: none ready).
  virtual size_t Get(float* Out, size_t Count) = 0;
};

// Where the program's sounds are heard, one at a time.
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  // The form Play takes: frames per second and channels.
  virtual int Rate() const = 0;
  virtual int Channels() const = 0;
  // A converter from SourceRate and SourceChannels to the output's own form; null when there is none for
  // them. Any thread may ask and use it.
  virtual std::unique_ptr<ISoundConverter> Converter(int SourceRate, int SourceChannels) = 0;
  // Plays a clip in the output's form from its start, in place of whatever plays now. Any thread.
  virtual void Play(std::shared_ptr<const TSoundClip> Clip) = 0;
  virtual void Stop() = 0;
  // Milliseconds from the last Play to the moment its first sample left for the sound system, or a
  // negative number while it has not yet.
  virtual double LastStartDelayMs() const { return -1; }
};

// A popup is borderless, stays above the other windows and off the taskbar, and is placed at a
// screen position: menus (they take pointer and keys through the application) and tooltips (hints).
// A dialog has a frame and a caption but no resizing, and stays above its owner (a message box).
enum class TWindowKind : uint8_t { Normal, PopupMenu, Tooltip, Dialog };

struct TWindowParams {
  TWindowKind Kind = TWindowKind::Normal;
  std::string Caption;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  const std::vector<TIconImage>* Icon = nullptr;
  bool FullScreen = false;  // covers the screen, with no frame
  uint32_t Owner = 0;       // a dialog's: the window it belongs to and stays above, or 0
};

class IBackendWindow {
 public:
  virtual ~IBackendWindow() = default;
  virtual uint32_t Id() const = 0;
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void SetBounds(int32_t Left, int32_t Top, int32_t ClientWidth, int32_t ClientHeight) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Copies these rectangles of the form's back surface to the screen.
  virtual void Present(const TSurface& Back, const std::vector<TRect>& Rects) = 0;
  // The window's own pixels, laid out as a back surface and kept between presents, where the form may
  // draw straight into them: then there is no second copy of the window's pixels, and presenting them
  // copies nothing. False where the window has none such.
  virtual bool DirectSurface(TSurface& Surface) {
    (void)Surface;
    return false;
  }
  virtual void SetCursor(TSystemCursor Cursor) = 0;
  // Where the client area's top-left lies on the screen now (the user may have moved the window).
  virtual TPoint ClientOrigin() const = 0;
  // Gives the window the keyboard focus (after a menu of ours had it).
  virtual void TakeFocus() = 0;
  // The window's icon from now on, in the sizes there are.
  virtual void SetIcon(const std::vector<TIconImage>& Images) = 0;
  virtual void SetFullScreen(bool Value) = 0;
  // Brings a minimised window back. Some window systems give a program no way to (Wayland); there the
  // window stays where the user put it.
  virtual void Restore() {}
};

enum class TWaitResult : uint8_t { Event, Timeout, Closed };

class IBackend {
 public:
  virtual ~IBackend() = default;
  // The window starts hidden.
  virtual std::unique_ptr<IBackendWindow> CreateWindow(const TWindowParams& Params) = 0;
  // Next event without waiting; false when none is queued.
  virtual bool PollEvent(TBackendEvent& Event) = 0;
  // Waits for the next event; false when no event can come any more (the headless queue is empty).
  virtual bool WaitEvent(TBackendEvent& Event) = 0;
  // Waits at most TimeoutMs; Closed as WaitEvent's false.
  virtual TWaitResult WaitEventTimeout(TBackendEvent& Event, uint32_t TimeoutMs) = 0;
  // Milliseconds on a clock that only goes forward; timers and hints run on it.
  virtual uint64_t TickCount() = 0;
  // The part of the screen holding Point that windows may use (without panels and docks).
  virtual TRect WorkArea(TPoint Point) = 0;
  // The window of ours that has the keyboard focus now, or 0.
  virtual uint32_t FocusedWindowId() = 0;
  // A modal box with the text and one OK button; returns when the user has closed it.
  virtual void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) = 0;
  // The desktop's text density in device pixels per inch (its font resolution setting), or 96 times
  // DesktopScale where it sets none; never the monitor's physical size.
  virtual int ScreenPixelsPerInch() = 0;
  // How many device pixels the desktop wants a logical pixel to be (1 when it says nothing).
  virtual double DesktopScale() { return 1.0; }
  // The desktop of the first screen, which a full-screen window covers.
  virtual TRect ScreenBounds() = 0;
  // The sound output, opened on first asking; null with Error saying why where there is none.
  virtual std::unique_ptr<IAudioOutput> OpenAudio(std::string& Error) {
    Error = "no sound output";
    return nullptr;
  }
  // From now on the buttons of joysticks and game controllers, those there and those plugged in later,
  // come as Switch events. Costs nothing until called; false where the system offers none.
  virtual bool WatchSwitches() { return false; }
};
