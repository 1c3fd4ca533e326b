#include "platform/ui/dialogs/MessageDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend/VirtualKeys.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/Translate.h"
#include "platform/system/Utf8.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/core/PointerInfo.h"
#include "platform/ui/layout/LayoutTypes.h"

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 14;
// Wide enough for a path to a picture on one or two lines, narrow enough to read a sentence at a glance.
constexpr int kWrapWidth = 440;

const TFont& MessageFont() {
  static const TFont font;
  return font;
}

bool IsInput(TBackendEventKind Kind) {
  switch (Kind) {
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp:
    case TBackendEventKind::MouseMove:
    case TBackendEventKind::TouchDown:
    case TBackendEventKind::TouchMove:
    case TBackendEventKind::TouchUp:
    case TBackendEventKind::TouchCancel:
    case TBackendEventKind::KeyDown:
    case TBackendEventKind::KeyUp:
    case TBackendEventKind::Char: return true;
    default: return false;
  }
}

int TextWidth(const TFont& Font, const std::string& Text) { return MeasureText(Font, Text).Width; }

// The red disc with a white cross of an error, drawn for its size.
void DrawErrorIcon(TCanvas& Canvas, int X, int Y) {
  const double r = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const double dx = x + 0.5 - r;
      const double dy = y + 0.5 - r;
      if (dx * dx + dy * dy > r * r) continue;
      // The cross: within 2 pixels of either diagonal, inside the inner part of the disc.
      const bool cross = (std::abs(dx - dy) < 2.5 || std::abs(dx + dy) < 2.5) && std::abs(dx) < r * 0.45;
      Canvas.SetPixel(X + x, Y + y, cross ? clWhite : TColor(0x2020D0));
    }
}

}  // namespace

std::vector<std::string> WrapText(const TFont& Font, const std::string& Text, int MaxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = Text.find('\n', start);
    const std::string paragraph = Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t i = 0;
    while (i <= paragraph.size()) {
      const size_t space = std::min(paragraph.find(' ', i), paragraph.size());
      std::string word = paragraph.substr(i, space - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (line.empty() || TextWidth(Font, candidate) <= MaxWidth) {
        line = std::move(candidate);
      } else {
        lines.push_back(line);
        line = std::move(word);
      }
      // A word wider than the line on its own goes on as many lines as it needs, a character at a time.
      while (TextWidth(Font, line) > MaxWidth) {
        std::string head;
        size_t at = 0;
        while (at < line.size()) {
          size_t next = at;
          NextCodePoint(line, next);
          if (!head.empty() && TextWidth(Font, head + line.substr(at, next - at)) > MaxWidth) break;
          head += line.substr(at, next - at);
          at = next;
        }
        lines.push_back(head);
        line = line.substr(at);
      }
      i = space + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// ---------------------------------------------------------------------------------------------------
// TMessageDialog

TMessageDialog::TMessageDialog(std::string Title, std::string Text, bool IsError)
    : FTitle(std::move(Title)), FText(std::move(Text)), FIsError(IsError) {}

TMessageDialog::~TMessageDialog() {
  if (Application) Application->RemoveInputFilter(this);
}

uint32_t TMessageDialog::WindowId() const { return FWindow ? FWindow->Id() : 0; }

void TMessageDialog::Layout(const TRect& Work) {
  const int room = Work.Width() - 2 * kMargin - (FIsError ? kIconSize + kIconGap : 0) - 40;
  const int wrap = std::max(100, std::min(kWrapWidth, room));
  FLines = WrapText(MessageFont(), FText, wrap);
  int textWidth = 0;
  for (const std::string& l : FLines) textWidth = std::max(textWidth, TextWidth(MessageFont(), l));
  const int lineHeight = MeasureText(MessageFont(), "0").Height;
  const int textHeight = lineHeight * static_cast<int>(FLines.size());
  const int icon = FIsError ? kIconSize + kIconGap : 0;
  FWidth = std::max(2 * kMargin + icon + textWidth, 2 * kMargin + kButtonWidth + 2 * kMargin);
  const int body = std::max(textHeight, FIsError ? kIconSize : 0);
  FHeight = kMargin + body + kButtonGap + kButtonHeight + kMargin;
  // What does not fit on the screen is cut at the bottom, but the button stays.
  FHeight = std::min(FHeight, std::max(Work.Height() - 40, kButtonHeight + 2 * kMargin + lineHeight));
  FButton = Bounds((FWidth - kButtonWidth) / 2, FHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
}

void TMessageDialog::Paint() {
  TCanvas& c = *FBack.Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(TRect{0, 0, FWidth, FHeight});
  int x = kMargin;
  if (FIsError) {
    DrawErrorIcon(c, kMargin, kMargin);
    x += kIconSize + kIconGap;
  }
  c.Font()->Assign(MessageFont());
  c.Font()->SetColor(clBtnText);
  c.Brush()->SetStyle(bsClear);
  const int lineHeight = MeasureText(MessageFont(), "0").Height;
  int y = kMargin;
  for (const std::string& line : FLines) {
    if (y + lineHeight > FButton.Top - kButtonGap / 2) break;
    TRect r{x, y, FWidth - kMargin, y + lineHeight};
    // The text is the caller's, ampersands and all.
    DrawText(c.Handle(), line, -1, r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
    y += lineHeight;
  }

  // The one button, the default and focused one: a dark frame, raised (or pressed) edges, a focus line.
  const TRect b = FButton;
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clBtnFace);
  c.Pen()->SetColor(clBlack);
  c.Rectangle(b);
  const TRect in{b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1};
  const auto edge = [&c](int X1, int Y1, int X2, int Y2, TColor Color) {
    c.Pen()->SetColor(Color);
    c.MoveTo(X1, Y1);
    c.LineTo(X2, Y2);
  };
  if (FPressed) {
    c.Pen()->SetColor(clBtnShadow);
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(in);
  } else {
    edge(in.Left, in.Bottom - 1, in.Left, in.Top, clBtnHighlight);
    edge(in.Left, in.Top, in.Right - 1, in.Top, clBtnHighlight);
    edge(in.Left, in.Bottom - 1, in.Right - 1, in.Bottom - 1, clBtnShadow);
    edge(in.Right - 1, in.Top, in.Right - 1, in.Bottom, clBtnShadow);
  }
  c.Brush()->SetStyle(bsClear);
  TRect caption = FPressed ? in.Offset(1, 1) : in;
  DrawText(c.Handle(), Tr("OK"), -1, caption, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
  for (int px = in.Left + 3; px < in.Right - 3; px += 2) {
    c.SetPixel(px, in.Top + 3, clBlack);
    c.SetPixel(px, in.Bottom - 4, clBlack);
  }
  for (int py = in.Top + 3; py < in.Bottom - 3; py += 2) {
    c.SetPixel(in.Left + 3, py, clBlack);
    c.SetPixel(in.Right - 4, py, clBlack);
  }
}

void TMessageDialog::Present() {
  if (FWindow && FWindow->Visible()) FWindow->Present(FBack.Surface(), {FBack.DeviceRect()});
}

void TMessageDialog::SetPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  Paint();
  Present();
}

void TMessageDialog::Execute() {
  if (Application == nullptr) return;
  IBackend& backend = Application->Backend();
  // Over the main window while it shows, else in the middle of the screen.
  const TCustomForm* main = Application->MainForm();
  const bool overMain = main && main->Window() && main->Window()->Visible();
  TRect over = Application->WorkArea({0, 0});
  if (overMain) {
    const TPoint o = Application->ClientOrigin(*main->Window());
    over = Bounds(o.X, o.Y, main->Width(), main->Height());
  }
  const TRect work = Application->WorkArea({(over.Left + over.Right) / 2, (over.Top + over.Bottom) / 2});
  Layout(work.IsEmpty() ? TRect{0, 0, 1024, 768} : work);
  const TPoint at{(over.Left + over.Right - FWidth) / 2, (over.Top + over.Bottom - FHeight) / 2};
  const TDeviceScale& scale = Application->Scale();
  const TScreenPlace place = PlaceOnScreen(work, at, FWidth, FHeight, at.X + FWidth, at.Y + FHeight, scale);
  FBack.SetSize(FWidth, FHeight, scale);
  TWindowParams params;
  params.Kind = TWindowKind::Dialog;
  params.Caption = FTitle;
  params.Left = place.Device.Left;
  params.Top = place.Device.Top;
  params.ClientWidth = place.Device.Width();
  params.ClientHeight = place.Device.Height();
  params.Owner = overMain ? main->Window()->Id() : 0;
  FWindow = backend.CreateWindow(params);
  Paint();
  FWindow->Show();
  Present();
  FWindow->TakeFocus();

  // While the box is up it sees every event first and keeps input from the other windows.
  IInputFilter* const grab = Application->InputGrab();
  Application->AddInputFilter(this);
  Application->SetInputGrab(this);
  Application->AlertShown(*this);
  if (auto* boxes = Application->Service<TMessageBoxes>(); boxes && boxes->OnShow) boxes->OnShow(*this);
  while (!FClosed && !Application->Terminated() && Application->HandleMessage()) {
  }
  Application->AlertClosed(*this);
  Application->RemoveInputFilter(this);
  Application->SetInputGrab(grab);
  FWindow->Hide();
  FWindow.reset();
  // The keyboard goes back to the window the box was over.
  if (overMain && main == Application->MainForm() && main->Window()) main->Window()->TakeFocus();
}

std::string TMessageDialog::ButtonName() const { return Tr("OK"); }

TRect TMessageDialog::WindowScreenRect() const {
  if (!FWindow || Application == nullptr) return {};
  const TPoint o = FWindow->ClientOrigin();
  const TRect r = Application->Scale().ToDevice(TRect{0, 0, FWidth, FHeight});
  return {o.X + r.Left, o.Y + r.Top, o.X + r.Right, o.Y + r.Bottom};
}

TRect TMessageDialog::ButtonScreenRect() const {
  if (!FWindow || Application == nullptr) return {};
  const TPoint o = FWindow->ClientOrigin();
  const TRect r = Application->Scale().ToDevice(FButton);
  return {o.X + r.Left, o.Y + r.Top, o.X + r.Right, o.Y + r.Bottom};
}

bool TMessageDialog::FilterEvent(const TBackendEvent& Event) {
  // A tap on the box is a click.
  if (TBackendEvent mouse; FWindow && Event.WindowId == FWindow->Id() && TouchAsLeftButton(Event, mouse))
    return HandleOwnEvent(mouse);
  if (FWindow && Event.WindowId == FWindow->Id()) return HandleOwnEvent(Event);
  // Modal: the other windows get no input and cannot be closed meanwhile; they still paint and resize.
  if (Application && Application->InputGrab() == this)
    return IsInput(Event.Kind) || Event.Kind == TBackendEventKind::CloseRequest;
  return false;
}

bool TMessageDialog::HandleOwnEvent(const TBackendEvent& Event) {
  const TPoint p{Event.X, Event.Y};
  switch (Event.Kind) {
    case TBackendEventKind::Expose: Present(); break;
    case TBackendEventKind::CloseRequest: Close(); break;
    case TBackendEventKind::KeyDown:
      if (Event.VirtualKey == VK_RETURN || Event.VirtualKey == VK_ESCAPE) Close();
      if (Event.VirtualKey == VK_SPACE && !Event.Repeat) {
        FSpaceDown = true;
        SetPressed(true);
      }
      break;
    case TBackendEventKind::KeyUp:
      // Space acts on its release, as on any button.
      if (Event.VirtualKey == VK_SPACE && FSpaceDown) Close();
      break;
    case TBackendEventKind::MouseDown:
      if (Event.Button == TBackendMouseButton::Left && FButton.Contains(p)) {
        FPointerPress = true;
        SetPressed(true);
      }
      break;
    case TBackendEventKind::MouseMove:
      if (FPointerPress) SetPressed(FButton.Contains(p));
      break;
    case TBackendEventKind::MouseUp:
      if (Event.Button == TBackendMouseButton::Left && FPointerPress) {
        FPointerPress = false;
        SetPressed(false);
        if (FButton.Contains(p)) Close();
      }
      break;
    default: break;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TMessageBoxes

void TMessageBoxes::Install(TApplication& App) {
  if (App.Service<TMessageBoxes>()) return;
  auto boxes = std::make_unique<TMessageBoxes>();
  App.SetMessageBox(boxes.get());
  App.AddService(std::move(boxes));
}

TMessageBoxes::~TMessageBoxes() {
  if (Application && Application->MessageBoxService() == this) Application->SetMessageBox(nullptr);
}

void TMessageBoxes::ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) {
  TMessageDialog box(Title, Text, IsError);
  try {
    box.Execute();
  } catch (const std::exception&) {
    // No window can be made (no display): the user can still read it where the program was started.
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
  }
}
