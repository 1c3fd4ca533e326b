// The platform's own message box on the headless backend: its window, how it closes, that it is modal,
// and how its text wraps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/VirtualKeys.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;

TBackendEvent To(uint32_t Window, TBackendEvent E) {
  E.WindowId = Window;
  return E;
}

TBackendEvent Pointer(K Kind, int X, int Y) {
  TBackendEvent e;
  e.Kind = Kind;
  e.X = X;
  e.Y = Y;
  e.ButtonsHeld = Kind == K::MouseUp ? 0 : 1;
  return e;
}

// An application with the platform's boxes and a main form that logs the keys it gets; What posts the
// events a user would make while a box shows.
struct TRig {
  TRig() {
    app.App->SetTitle("Board");
    TMessageBoxes::Install(*app.App);
    app.App->CreateForm(form);
    form->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { keys.push_back(Key); };
    Boxes()->OnShow = [this](TMessageDialog& Box) {
      shown.push_back(&Box);
      window = app.Backend->LastWindow();
      seen = {window->Kind(), window->Caption(), window->Owner(), window->Bounds()};
      if (What) What(Box);
    };
  }
  TMessageBoxes* Boxes() { return app.App->Service<TMessageBoxes>(); }
  void Post(TBackendEvent E) { app.Backend->Post(E); }

  THeadlessApp app;
  TTestForm* form = nullptr;
  std::vector<uint16_t> keys;
  std::vector<TMessageDialog*> shown;
  // The box's window as it showed (it is gone once the box closes).
  struct TSeen {
    TWindowKind Kind = TWindowKind::Normal;
    std::string Caption;
    uint32_t Owner = 0;
    TRect Bounds;
  } seen;
  THeadlessWindow* window = nullptr;  // valid while the box shows
  std::function<void(TMessageDialog&)> What;
};

TEST(MessageDialog, ShowMessageIsAWindowOfTheProgramThatTheUsualWaysClose) {
  struct Row {
    const char* how;
    std::function<void(TRig&, TMessageDialog&)> close;
  };
  const Row rows[] = {
      {"Return", [](TRig& R, TMessageDialog& B) { R.Post(To(B.WindowId(), KeyEvent(K::KeyDown, VK_RETURN))); }},
      {"Escape", [](TRig& R, TMessageDialog& B) { R.Post(To(B.WindowId(), KeyEvent(K::KeyDown, VK_ESCAPE))); }},
      {"Space, on its release",
       [](TRig& R, TMessageDialog& B) {
         R.Post(To(B.WindowId(), KeyEvent(K::KeyDown, VK_SPACE)));
         R.Post(To(B.WindowId(), KeyEvent(K::KeyUp, VK_SPACE)));
       }},
      {"a click on OK",
       [](TRig& R, TMessageDialog& B) {
         const TRect b = B.ButtonRect();
         R.Post(To(B.WindowId(), Pointer(K::MouseDown, b.Left + 5, b.Top + 5)));
         R.Post(To(B.WindowId(), Pointer(K::MouseUp, b.Left + 6, b.Top + 6)));
       }},
      {"the window's close button", [](TRig& R, TMessageDialog& B) {
         TBackendEvent e;
         e.Kind = K::CloseRequest;
         R.Post(To(B.WindowId(), e));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.how);
    TRig rig;
    // A sentinel after the closing events: the box returned before it, so it is still queued.
    rig.What = [&rig, &r](TMessageDialog& B) {
      r.close(rig, B);
      TBackendEvent sentinel;
      sentinel.Kind = K::Expose;
      rig.Post(To(rig.form->Window()->Id(), sentinel));
    };
    ShowMessage("Липсва картина: 5.bmp");
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.seen.Kind, TWindowKind::Dialog);
    EXPECT_EQ(rig.seen.Caption, "Board");
    EXPECT_EQ(rig.app.Backend->Pending(), 1u) << "the box did not close, or not at once";
    // Gone once closed; the headless backend keeps no record of a box of its own.
    EXPECT_EQ(rig.app.Backend->Windows().back(), nullptr);
    EXPECT_TRUE(rig.app.Backend->MessageBoxes.empty());
  }
}

TEST(MessageDialog, WhileItShowsTheOtherWindowsTakeNoInput) {
  TRig rig;
  rig.form->Show();
  rig.What = [&rig](TMessageDialog& B) {
    const uint32_t main = rig.form->Window()->Id();
    rig.Post(To(main, KeyEvent(K::KeyDown, 'A')));
    rig.Post(To(main, Pointer(K::MouseDown, 10, 10)));
    TBackendEvent close;
    close.Kind = K::CloseRequest;
    rig.Post(To(main, close));
    // A click beside the button does nothing either.
    rig.Post(To(B.WindowId(), Pointer(K::MouseDown, 1, 1)));
    rig.Post(To(B.WindowId(), Pointer(K::MouseUp, 1, 1)));
    rig.Post(To(B.WindowId(), KeyEvent(K::KeyDown, VK_RETURN)));
    rig.Post(To(main, KeyEvent(K::KeyDown, 'B')));
  };
  ShowMessage("Hello");
  EXPECT_TRUE(rig.keys.empty());
  EXPECT_FALSE(rig.app.App->Terminated());
  // Over the main window, which it belongs to.
  EXPECT_EQ(rig.seen.Owner, rig.form->Window()->Id());
  const TRect box = rig.seen.Bounds;
  EXPECT_NEAR((box.Left + box.Right) / 2.0, 150, 1);
  EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 100, 1);
  // The key after the box reaches the form again.
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.keys, std::vector<uint16_t>{'B'});
}

TEST(MessageDialog, BeforeTheMainWindowShowsItStandsInTheMiddleOfTheScreenOnItsOwn) {
  TRig rig;
  rig.app.Backend->Screen = TRect{0, 0, 1000, 700};
  ShowMessage("Hello");  // no event comes: the box ends with the queue
  ASSERT_EQ(rig.shown.size(), 1u);
  EXPECT_EQ(rig.seen.Owner, 0u);
  const TRect box = rig.seen.Bounds;
  EXPECT_NEAR((box.Left + box.Right) / 2.0, 500, 1);
  EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 350, 1);
}

TEST(MessageDialog, OverAMainWindowAtTheScreensEdgesItStaysInsideTheWorkArea) {
  enum TAt { Centred, LowEdge, HighEdge };  // on one axis: over the main window, or at that edge of the work area
  struct TRow {
    const char* What;
    TRect Screen;  // the work area, in device pixels
    double Scale;
    TPoint Main;  // where the main window stands, in logical pixels
    TAt X, Y;
  };
  const TRow kRows[] = {
      {"in the middle", {0, 0, 1000, 700}, 1, {350, 250}, Centred, Centred},
      {"mostly off the left", {0, 0, 1000, 700}, 1, {-250, 250}, LowEdge, Centred},
      {"in the bottom-right corner", {0, 0, 1000, 700}, 1, {900, 600}, HighEdge, HighEdge},
      {"above the top", {0, 0, 1000, 700}, 1, {350, -150}, Centred, LowEdge},
      {"below a panel at the top", {0, 60, 1000, 700}, 1, {350, -100}, Centred, LowEdge},
      {"in the corner at scale 2", {0, 0, 2000, 1400}, 2, {900, 600}, HighEdge, HighEdge},
      {"on a screen of unknown size", {0, 0, 0, 0}, 1, {900, 600}, Centred, Centred},
  };
  for (const TRow& row : kRows) {
    SCOPED_TRACE(row.What);
    TRig rig;
    rig.app.Backend->Screen = row.Screen;
    rig.app.App->SetScale(TDeviceScale(row.Scale));
    rig.form->SetBounds(row.Main.X, row.Main.Y, rig.form->Width(), rig.form->Height());
    rig.form->Show();
    rig.app.App->ProcessMessages();
    ShowMessage("Hello");
    ASSERT_EQ(rig.shown.size(), 1u);
    const TRect box = rig.seen.Bounds;  // device pixels
    const TDeviceScale scale(row.Scale);
    const TPoint origin = rig.form->Window()->ClientOrigin();
    const TRect main = Bounds(origin.X, origin.Y, scale.ToDevice(rig.form->Width()), scale.ToDevice(rig.form->Height()));
    const auto check = [&](TAt At, int Low, int High, int BoxLow, int BoxHigh, int MainLow, int MainHigh) {
      switch (At) {
        case Centred: EXPECT_NEAR(BoxLow + BoxHigh, MainLow + MainHigh, 2 * row.Scale); break;
        case LowEdge: EXPECT_EQ(BoxLow, Low); break;
        case HighEdge: EXPECT_EQ(BoxHigh, High); break;
      }
    };
    check(row.X, row.Screen.Left, row.Screen.Right, box.Left, box.Right, main.Left, main.Right);
    check(row.Y, row.Screen.Top, row.Screen.Bottom, box.Top, box.Bottom, main.Top, main.Bottom);
    if (!row.Screen.IsEmpty()) {
      EXPECT_GE(box.Left, row.Screen.Left);
      EXPECT_GE(box.Top, row.Screen.Top);
      EXPECT_LE(box.Right, row.Screen.Right);
      EXPECT_LE(box.Bottom, row.Screen.Bottom);
    }
  }
}

TEST(MessageDialog, TheErrorBoxShowsAnIconAndShowMessageNone) {
  for (const bool error : {false, true}) {
    SCOPED_TRACE(error);
    TRig rig;
    bool red = false;
    rig.What = [&](TMessageDialog&) {
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) red = red || rig.window->ScreenPixel(x, y) == 0xD02020;
    };
    if (error)
      rig.app.App->HandleException(Exception("The file is no picture"));
    else
      ShowMessage("The file is no picture");
    EXPECT_EQ(red, error);
  }
}

TEST(MessageDialog, LongTextWrapsWithinTheScreenAndAmpersandsStay) {
  TRig rig;
  rig.app.Backend->Screen = TRect{0, 0, 800, 600};
  std::string path = "/home/child/";
  for (int i = 0; i < 30; ++i) path += "folder" + std::to_string(i) + "/";
  std::vector<std::string> lines;
  rig.What = [&](TMessageDialog& B) { lines = B.Lines(); };
  ShowMessage("Tom & Jerry: " + path + "5.bmp");
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Tom & Jerry:", 0), 0u) << lines[0];
  const TRect box = rig.seen.Bounds;
  EXPECT_GE(box.Left, 0);
  EXPECT_LE(box.Right, 800);
}

TEST(WrapText, BreaksAtSpacesInsideLongWordsAndAtLineBreaks) {
  const TFont font;
  const int w = MeasureText(font, "abcdefghij").Width;  // ten letters fit
  struct Row {
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"", {""}},
      {"abc def", {"abc def"}},
      {"abcde fghij klm", {"abcde", "fghij klm"}},
      {"abcdefghijklmnopqrstuvwxy", {}},  // broken inside the word: checked by width below
      {"ab\ncd", {"ab", "cd"}},
      {"ab\n\ncd", {"ab", "", "cd"}},
      {"жжж жжж жжж жжж", {}},  // checked by width below
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::vector<std::string> lines = WrapText(font, r.text, w);
    if (!r.lines.empty()) {
      EXPECT_EQ(lines, r.lines);
    }
    std::string joined;
    for (const std::string& l : lines) {
      EXPECT_LE(MeasureText(font, l).Width, w) << l;
      joined += l;
    }
    // Nothing is lost but the spaces and line breaks it broke at.
    std::string letters;
    for (char c : r.text)
      if (c != ' ' && c != '\n') letters += c;
    std::string got;
    for (char c : joined)
      if (c != ' ') got += c;
    EXPECT_EQ(got, letters);
  }
}

}  // namespace

namespace {

// Fingers are input too: none reaches the other windows while the box shows, and a tap on OK closes it.
TEST(MessageDialog, FingersReachNoOtherWindowAndATapOnOkClosesIt) {
  TRig rig;
  rig.form->Show();
  std::vector<std::string> touched;
  auto* behind = new TWinControl(nullptr);
  behind->SetParent(rig.form);
  behind->SetBounds(0, 0, 50, 50);
  behind->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { touched.push_back("down"); };
  rig.What = [&rig](TMessageDialog& B) {
    const uint32_t main = rig.form->Window()->Id();
    rig.Post(To(main, FingerEvent(K::TouchDown, 1, 10, 10)));
    rig.Post(To(main, FingerEvent(K::TouchUp, 1, 10, 10)));
    const TRect ok = B.ButtonRect();
    const int x = (ok.Left + ok.Right) / 2, y = (ok.Top + ok.Bottom) / 2;
    rig.Post(To(B.WindowId(), FingerEvent(K::TouchDown, 2, x, y)));
    rig.Post(To(B.WindowId(), FingerEvent(K::TouchUp, 2, x, y)));
    // Left for the form if the tap closed the box; the box would take it otherwise.
    rig.Post(To(main, KeyEvent(K::KeyDown, 'B')));
  };
  ShowMessage("Hello");
  EXPECT_EQ(rig.shown.size(), 1u);
  EXPECT_TRUE(touched.empty());
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.keys, std::vector<uint16_t>{'B'}) << "the tap on OK did not close the box";
}

}  // namespace
