#include "platform/ui/Forms.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextEngine.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/Dialogs.h"

TApplication* Application = nullptr;

namespace {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner, const TFormDescription& D) : TWinControl(AOwner) {
  SetVisible(false);
  FOldCreateOrder = D.OldCreateOrder;
  if (D.Caption) SetCaption(*D.Caption);
  if (D.Color) SetColor(*D.Color);
  TFont& font = *Font();
  if (D.Font.Charset) font.SetCharset(*D.Font.Charset);
  if (D.Font.Color) font.SetColor(*D.Font.Color);
  if (D.Font.Height) font.SetHeight(*D.Font.Height);
  if (D.Font.Name) font.SetName(*D.Font.Name);
  if (D.Font.Style) font.SetStyle(*D.Font.Style);
  font.SetPixelsPerInch(D.PixelsPerInch);
  FPixelsPerInch = D.PixelsPerInch;
  FTextHeight = D.TextHeight;

  int clientWidth = D.ClientWidth.value_or(Width());
  int clientHeight = D.ClientHeight.value_or(Height());
  const int screen = Application ? Application->ScreenPixelsPerInch() : D.PixelsPerInch;
  if (screen != D.PixelsPerInch && D.PixelsPerInch > 0 && D.TextHeight > 0) {
    // The font follows the screen; the client area follows the font's new text height.
    font.SetHeight(MulDiv(font.Height(), screen, D.PixelsPerInch));
    font.SetPixelsPerInch(screen);
    const int textHeight = MeasureText(font, "0").Height;
    clientWidth = MulDiv(clientWidth, textHeight, D.TextHeight);
    clientHeight = MulDiv(clientHeight, textHeight, D.TextHeight);
    FPixelsPerInch = screen;
    FTextHeight = textHeight;
  }
  SetBounds(D.Left.value_or(Left()), D.Top.value_or(Top()), clientWidth, clientHeight);
  if (D.OnCreate) {
    const TFormMethod handler = D.OnCreate;
    OnCreate = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  }
}

TCustomForm::~TCustomForm() {
  FComponentState.Include(csDestroying);
  if (Application) {
    auto& forms = Application->FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application->FMainForm == this) Application->FMainForm = nullptr;
  }
}

void TCustomForm::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (const std::exception& e) {
    if (Application)
      Application->HandleException(e);
    else
      throw;
  }
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool resized = std::max(AWidth, 0) != Width() || std::max(AHeight, 0) != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!FWindow) return;
  FWindow->SetBounds(Left(), Top(), Width(), Height());
  if (resized) {
    FBack.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()), 0);
    FUpdateRegion = TRegion(ClientRect());
    FPresentRegion.Clear();
  }
}

void TCustomForm::HandleNeeded() {
  if (FWindow) return;
  if (!Application) throw EInvalidOperation("A form needs the application object.");
  TWindowParams params;
  params.Caption = Caption();
  params.Left = Left();
  params.Top = Top();
  params.ClientWidth = Width();
  params.ClientHeight = Height();
  params.Icon = &Application->Icon();
  FWindow = Application->Backend().CreateWindow(params);
  FBack.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()), 0);
  FUpdateRegion = TRegion(ClientRect());
  LayoutChanged();
}

void TCustomForm::Show() {
  HandleNeeded();
  SetVisible(true);
  // The first frame is complete before the window appears.
  PaintPending();
  FWindow->Show();
  FPresentRegion = TRegion(ClientRect());
  PresentPending();
}

void TCustomForm::Close() {
  if (OnClose) OnClose(this);
  if (FWindow) FWindow->Hide();
  SetVisible(false);
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  TWinControl* old = FActiveControl;
  FActiveControl = Control;
  if (old) {
    if (old->OnExit) old->OnExit(old);
    old->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(Control), 0);
  }
  // The handlers above may have moved the focus again.
  if (Control && FActiveControl == Control) {
    if (Control->OnEnter) Control->OnEnter(Control);
    Control->Perform(WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
}

void TCustomForm::ControlRemoved(TControl* Control) {
  for (const TControl* c = FActiveControl; c; c = c->Parent())
    if (c == Control) {
      FActiveControl = nullptr;
      break;
    }
  if (!ComponentState().Contains(csDestroying) && Control->Visible() && HandleAllocated()) {
    const TPoint o = Control->FormOrigin();
    InvalidateRect(Bounds(o.X, o.Y, Control->Width(), Control->Height()));
  }
  FVisibleCache.erase(Control);
  LayoutChanged();
}

void TCustomForm::CursorChanged(TControl*) {}

void TCustomForm::InvalidateRect(const TRect& R) {
  const TRect r = R.Intersect(ClientRect());
  if (!r.IsEmpty()) FUpdateRegion.Include(r);
}

void TCustomForm::NoteDrawn(const TRect& R) {
  // Repeated touches of one area are common while painting; skip the region work then.
  for (const TRect& have : FPresentRegion.Rects())
    if (have.Left <= R.Left && have.Top <= R.Top && have.Right >= R.Right && have.Bottom >= R.Bottom) return;
  FPresentRegion.Include(R);
}

const TRegion& TCustomForm::VisibleRegion(const TControl* Control) {
  TVisibleCache& entry = FVisibleCache[Control];
  if (entry.Generation == FLayoutGeneration) return entry.Region;
  entry.Generation = FLayoutGeneration;
  TRegion& region = entry.Region;
  region.Clear();
  if (Control == this) {
    region.Include(ClientRect());
    return region;
  }
  const TPoint origin = Control->FormOrigin();
  region.Include(Bounds(origin.X, origin.Y, Control->Width(), Control->Height()));
  for (const TControl* c = Control; c != this; c = c->Parent()) {
    const TWinControl* parent = c->Parent();
    if (parent == nullptr || !c->Visible()) {
      region.Clear();
      return region;
    }
    const TPoint po = parent->FormOrigin();
    region.IntersectWith(Bounds(po.X, po.Y, parent->ClientWidth(), parent->ClientHeight()));
    bool above = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      const TControl* s = parent->Controls(i);
      if (s == c) {
        above = true;
        continue;
      }
      if (above && s->Visible()) region.Subtract(Bounds(po.X + s->Left(), po.Y + s->Top(), s->Width(), s->Height()));
    }
  }
  return region;
}

void TCustomForm::WMPaint(TMessage& Message) { DefaultHandler(Message); }

void TCustomForm::PaintControls(TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    const TPoint o = c->FormOrigin();
    if (!FUpdateRegion.Intersects(Bounds(o.X, o.Y, c->Width(), c->Height()))) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      w->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&FUpdateRegion), 0);
      PaintControls(w);
    }
  }
}

void TCustomForm::PaintPending() {
  if (!FWindow || FUpdateRegion.IsEmpty()) return;
  FUpdateRegion.IntersectWith(ClientRect());
  const TSurface back = BackSurface();
  const uint32_t erase = ColorToPixel(ColorToRGB(Color()));
  for (const TRect& r : FUpdateRegion.Rects()) FillClipped(back, FUpdateRegion, r, erase);
  PaintControls(this);
  FPresentRegion.Include(FUpdateRegion);
  // What the controls invalidated while they painted is left for the next cycle.
  FUpdateRegion.Clear();
}

void TCustomForm::PresentPending() {
  if (!FWindow || FPresentRegion.IsEmpty() || !FWindow->Visible()) return;
  FPresentRegion.IntersectWith(ClientRect());
  FWindow->Present(BackSurface(), FPresentRegion.Rects());
  FPresentRegion.Clear();
}

void TCustomForm::HandleEvent(const TBackendEvent& Event) {
  switch (Event.Kind) {
    case TBackendEventKind::CloseRequest: Close(); break;
    case TBackendEventKind::Expose: FPresentRegion = TRegion(ClientRect()); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(std::unique_ptr<IBackend> Backend) : TComponent(nullptr), FBackend(std::move(Backend)) {
  if (Application != nullptr) throw EInvalidOperation("There is an application object already.");
  Application = this;
  FExeName = GetModuleFileName();
}

TApplication::~TApplication() {
  FComponentState.Include(csDestroying);
  // Forms go while the backend that made their windows still exists.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::AfterFormCreated(TCustomForm* Form) {
  FForms.push_back(Form);
  if (!Form->OldCreateOrder()) Form->DoCreate();
  if (FMainForm == nullptr) {
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::HandleException(const std::exception& E) {
  const auto* ex = dynamic_cast<const Exception*>(&E);
  std::string text = ex ? ex->Message() : std::string(E.what());
  if (!text.empty() && text.back() != '.') text += '.';
  FBackend->ShowMessageBox(FTitle, text, true);
}

void TApplication::HandleEvent(const TBackendEvent& Event) {
  FKeyModifiers = Event.Modifiers;
  for (TCustomForm* f : FForms)
    if (f->Window() && f->Window()->Id() == Event.WindowId) {
      try {
        f->HandleEvent(Event);
      } catch (const std::exception& e) {
        HandleException(e);
      }
      return;
    }
}

void TApplication::Idle() {
  for (TCustomForm* f : FForms) {
    try {
      f->PaintPending();
    } catch (const std::exception& e) {
      HandleException(e);
    }
    f->PresentPending();
  }
}

void TApplication::ProcessMessages() {
  TBackendEvent ev;
  while (!FTerminated && FBackend->PollEvent(ev)) HandleEvent(ev);
  Idle();
}

void TApplication::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  while (!FTerminated) {
    TBackendEvent ev;
    if (!FBackend->PollEvent(ev)) {
      // The queue is empty: paint what is invalid, then wait.
      Idle();
      if (FTerminated || !FBackend->WaitEvent(ev)) break;
    }
    HandleEvent(ev);
  }
}
