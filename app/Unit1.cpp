#include "app/Unit1.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/CommandLine.h"
#include "app/FormText.h"
#include "app/LockCountdown.h"
#include "app/PictureWords.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/system/SessionEnd.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/streaming/PublishedProperties.h"

const char* const kApplicationTitle = "VOLP ET [www.volp-et.example]";

TForm1* Form1 = nullptr;

namespace {
// How long a press that comes from no pointer shows the picture pressed.
constexpr uint32_t kPressShownMs = 150;
}  // namespace

const TClassInfo& TForm1::ClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i = ClassInfoOf<TForm1>("TForm1", &FormClassInfo(), {}, false);
    i.Methods.push_back({"FormCreate", FormMethod(&TForm1::FormCreate)});
    return i;
  }();
  return info;
}

// The form is what its description says, read while it is made, as every form of the program is.
TForm1::TForm1(TComponent* AOwner, const TBoardOptions& Options, const std::string& Folder)
    : TForm(AOwner),
      FOptions(Options),
      FFolder(Folder.empty() ? ExtractFilePath(Application->ExeName()) + "images" : Folder) {
  ReadComponentText(kUnit1Form, *this, ClassInfo());
}

void TForm1::SwitchFullScreen(bool On) {
  if (On == FullScreen()) return;
  if (On) {
    FWindowed = BoundsRect();
    if (!FOptions.Scale) {
      const TRect screen = Application->Backend().ScreenBounds();
      if (Width() > 0 && Height() > 0 && !screen.IsEmpty())
        Application->SetScale(TDeviceScale(std::min(static_cast<double>(screen.Width()) / Width(),
                                                    static_cast<double>(screen.Height()) / Height())));
      Application->SetFollowsDesktopScale(false);
    }
    // After the pictures are placed: they keep their places, and the screen gives them more room.
    SetFullScreen(true);
    return;
  }
  SetFullScreen(false);
  SetBounds(FWindowed.Left, FWindowed.Top, FWindowed.Width(), FWindowed.Height());
  if (!FOptions.Scale) {
    Application->SetScale(Application->FittingScale(Application->DesktopScale()));
    Application->SetFollowsDesktopScale(true);
  }
}

void TForm1::LoadDoubleSize(TBitmap& Picture, int N) {
  if (Application->Scale().Factor() < 1.5 || Picture.Empty() || Picture.DoubleSize() || FNoDouble.test(N)) return;
  if (!FDoubleFolder) FDoubleFolder = std::make_unique<TFolderListing>(FFolder + "/" + kDoubleSizeFolder);
  const std::string path = FDoubleFolder->Path(IntToStr(N) + ".bmp");
  if (!FileExists(path)) {
    FNoDouble.set(N);
    return;
  }
  try {
    auto twice = std::make_unique<TBitmap>();
    twice->LoadFromFile(path);
    Picture.SetDoubleSize(std::move(twice));
  } catch (const Exception& e) {
    FNoDouble.set(N);
    std::fprintf(stderr, "%s: %s\n", kProgramName,
                 Fill(Tr("{}; picture {} is drawn from its usual size"), {e.Message(), IntToStr(N)}).c_str());
  }
}

void TForm1::ScaleChanged() {
  TForm::ScaleChanged();
  // Each button's Tag holds its picture's number, whatever the order the pictures lie in.
  for (TVOLPDesignButton* button : Pictures()) LoadDoubleSize(*button->Glyph(), static_cast<int>(button->Tag()));
}

void TForm1::FormCreate(TObject*) {
  OnShortCut = [this](TObject*, uint16_t Key, TShiftState Shift, bool& Handled) { Handled = BoardKey(Key, Shift); };
  OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = !FOptions.Lock; };
  if (FOptions.Lock) {
    FLockCountdown = new TLockCountdown(*this, [this] { Close(); });
    // A title bar's minimise button must not make the board vanish under a child's hand.
    // On X11 the news of the minimising can come before the window manager has taken the window away, and
    // a restore then does nothing: asked again a few times over the next second.
    auto* again = new TTimer(this);
    again->SetEnabled(false);
    again->SetInterval(250);
    again->OnTimer = [this, again](TObject*) {
      Restore();
      if (++FRestoresAgain >= 4) again->SetEnabled(false);
    };
    OnMinimize = [this, again](TObject*) {
      Restore();
      FRestoresAgain = 0;
      again->SetEnabled(true);
    };
  }
  // Listed once: every name of the set is looked up in it.
  const TFolderListing folder(FFolder);
  for (int n = 1; n <= kSetPictures; ++n) {
    auto* button = new TVOLPDesignButton(nullptr);
    button->SetParent(this);
    button->SetTop(20 * n);
    button->SetLeft(20 * n);
    button->SetTag(n);
    // What a screen reader says of it: its word where the set has one (ShowWord), else its number.
    button->SetAccessibleName(Fill(Tr("Picture {}"), {IntToStr(n)}));
    const std::string path = folder.Path(IntToStr(n) + ".bmp");
    if (!FileExists(path)) {
      // The system's own words; other languages have them where a translation exists.
      ShowMessage(Tr("Липсва картина: ") + path);
      return;
    }
    button->Glyph()->LoadFromFile(path);
    LoadDoubleSize(*button->Glyph(), n);
    button->SetWidth(236);
    button->SetHeight(196);
    ShowWord(*button, n, folder);
    HookPicture(*button, n);
  }
  // Only a whole board is dealt again or remembered.
  FDealt = State().Places;
  if (!FOptions.Quiet) {
    FSounds = std::make_unique<TPictureSounds>(folder);
  }
  if (TBoardAccess::Wanted(FOptions)) {
    TBoardAccess::THooks hooks;
    hooks.Pictures = [this] {
      const std::vector<TVOLPDesignButton*> pictures = Pictures();
      return std::vector<TControl*>(pictures.begin(), pictures.end());
    };
    hooks.Press = [this](TControl* Picture) {
      if (auto* b = dynamic_cast<TVOLPDesignButton*>(Picture)) PressPicture(*b);
    };
    hooks.Speak = [this](TControl* Picture) {
      if (FSounds) FSounds->Play(static_cast<int>(Picture->Tag()));
    };
    FAccess = std::make_unique<TBoardAccess>(*this, FOptions, std::move(hooks));
  }
  std::string why;
  if (FOptions.Remember && FDealt.size() == kSetPictures && !(FKept = TKeptPlaces::Take(why)))
    std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
  if (FKept) {
    FSaveTimer = new TTimer(this);
    FSaveTimer->SetEnabled(false);
    FSaveTimer->SetInterval(50);
    FSaveTimer->OnTimer = [this](TObject*) {
      FSaveTimer->SetEnabled(false);
      SavePlaces();
    };
    OnClose = [this](TObject*) { SavePlaces(); };
    // A session that ends (Windows' log-off) may end the process before the loop closes the form.
    SetSessionEndWork([this] { SavePlaces(); });
    RestorePlaces();
  }
  const bool sounds = FSounds && FSounds->Any();
  if (sounds || FAccess) {
    // After the first frame: opening the sound device and decoding cost the start nothing, and the
    // scanning's first picture gets its whole time on the screen. The pictures lie where they will by
    // then: the first round follows their stacking.
    auto* start = new TTimer(this);
    start->SetInterval(1);
    start->OnTimer = [this, start, sounds](TObject*) {
      start->SetEnabled(false);
      if (sounds) FSounds->Start(Application->Backend());
      if (FAccess) FAccess->Start();
    };
  }
}

std::vector<TVOLPDesignButton*> TForm1::Pictures() const {
  std::vector<TVOLPDesignButton*> pictures;
  for (int i = ControlCount() - 1; i >= 0; --i)
    if (auto* b = dynamic_cast<TVOLPDesignButton*>(Controls(i)); b && b->Tag() >= 1 && b->Tag() <= kSetPictures)
      pictures.push_back(b);
  return pictures;
}

void TForm1::PressPicture(TVOLPDesignButton& Button) {
  ReleasePress();
  if (!FPressTimer) {
    FPressTimer = new TTimer(this);
    FPressTimer->SetEnabled(false);
    FPressTimer->SetInterval(kPressShownMs);
    FPressTimer->OnTimer = [this](TObject*) { ReleasePress(); };
  }
  if (FOptions.Raise) Button.BringToFront();
  FPressing = &Button;
  Button.Perform(WM_KEYDOWN, VK_SPACE, 0);
  FPressTimer->SetEnabled(true);
}

void TForm1::ReleasePress() {
  if (FPressTimer) FPressTimer->SetEnabled(false);
  if (TVOLPDesignButton* b = std::exchange(FPressing, nullptr)) b->Perform(WM_KEYUP, VK_SPACE, 0);
}

TForm1::~TForm1() {
  SetSessionEndWork(nullptr);
  FAccess.reset();  // before the pictures it lifts and draws over go
}

void TForm1::HookPicture(TVOLPDesignButton& Button, int N) {
  TVOLPDesignButton* button = &Button;
  button->OnMouseDown = [this, button, N](TObject*, TMouseButton Which, TShiftState, int, int) {
    if (Which != mbLeft) return;
    FPointerPress.set(static_cast<size_t>(N));
    if (FOptions.Raise) button->BringToFront();
    if (FSounds) FSounds->Play(N);
  };
  // A click by Space or Enter says the picture's name too; the pointer's said it at the press.
  button->OnClick = [this, N](TObject*) {
    if (!FPointerPress.test(static_cast<size_t>(N)) && FSounds) FSounds->Play(N);
  };
  button->OnMouseUp = [this, N](TObject*, TMouseButton Which, TShiftState, int, int) {
    if (Which != mbLeft) return;
    FPointerPress.reset(static_cast<size_t>(N));
    if (FSaveTimer) {
      // After the button's own pull-back, which follows its OnMouseUp.
      FSaveTimer->SetEnabled(false);
      FSaveTimer->SetEnabled(true);
    }
  };
}

void TForm1::ShowWord(TVOLPDesignButton& Button, int N, const TFolderListing& Folder) {
  const std::string path = Folder.Path(IntToStr(N) + ".txt");
  if (!FileExists(path)) return;
  const std::string word = ReadPictureWord(path);
  if (word.empty()) return;
  // Big and bold for a child, in the form's typeface, under the picture.
  Button.SetParentFont(false);
  Button.Font()->Assign(*Font());
  Button.Font()->SetHeight(kWordFontHeight);
  Button.Font()->SetStyle(TFontStyles{fsBold});
  Button.SetLayout(blGlyphTop);
  Button.SetCaption(WordCaption(word, *Button.Font(), Button.Width() - 2 * kWordMargin));
  Button.SetAccessibleName(word);
}

TBoardState TForm1::State() const {
  TBoardState state;
  state.Folder = FFolder;
  const std::vector<TVOLPDesignButton*> pictures = Pictures();
  for (auto b = pictures.rbegin(); b != pictures.rend(); ++b)  // the bottom first
    state.Places.push_back({static_cast<int>((*b)->Tag()), (*b)->BoundsRect()});
  return state;
}

void TForm1::PlacePictures(const std::vector<TPicturePlace>& Places) {
  const std::vector<TVOLPDesignButton*> pictures = Pictures();
  for (const TPicturePlace& p : Places)
    for (TVOLPDesignButton* b : pictures)
      if (b->Tag() == p.Number) {
        b->SetBounds(p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(), p.Bounds.Height());
        b->BringToFront();
        break;
      }
}

void TForm1::DealAgain() {
  if (FDealt.size() != kSetPictures) return;
  PlacePictures(FDealt);
  SetActiveControl(nullptr);
  if (FSaveTimer) SavePlaces();
}

void TForm1::RestorePlaces() {
  std::string why;
  bool giveUp = false;
  std::optional<TBoardState> state = FKept->Read(FFolder, why, giveUp);
  if (!why.empty()) std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
  if (giveUp) {
    FSaveTimer->SetEnabled(false);
    FSaveTimer = nullptr;
    OnClose = nullptr;
    SetSessionEndWork(nullptr);
    FKept.reset();
  }
  if (!state) return;
  // Where the window is smaller now, each picture is pulled back into it as after a drag, and none is
  // smaller than a finger can still take.
  for (TPicturePlace& p : state->Places) {
    const int w = std::clamp(p.Bounds.Width(), kButtonMinSize, std::max(kButtonMinSize, ClientWidth() * 4));
    const int h = std::clamp(p.Bounds.Height(), kButtonMinSize, std::max(kButtonMinSize, ClientHeight() * 4));
    p.Bounds = Bounds(PulledBack(p.Bounds.Left, ClientWidth()), PulledBack(p.Bounds.Top, ClientHeight()), w, h);
  }
  PlacePictures(state->Places);
}

void TForm1::SavePlaces() {
  std::string why;
  if (FKept && !FKept->Write(State(), why)) std::fprintf(stderr, "%s: %s\n", kProgramName, why.c_str());
}

bool TForm1::BoardKey(uint16_t Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt);
  if (FLockCountdown && FLockCountdown->KeyPressed(Key)) return true;
  if (Key == VK_ESCAPE && shift && ctrl && !alt) {
    if (!FLockCountdown) Close();
    return true;
  }
  if (shift || ctrl || alt) return false;
  if (Key == VK_HOME) {
    DealAgain();
    return true;
  }
  if (Key == VK_F11) {
    if (!FOptions.Lock) SwitchFullScreen(!FullScreen());
    return true;
  }
  return false;
}
