// Pictures that say their name: a press plays the picture's sound, a key's click too, a drag does not
// play it again; a word under the picture; a set without either is the board as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BoardFolder.h"
#include "app/PictureWords.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/graphics/BmpEncoder.h"
#include "platform/graphics/TextEngine.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace fs = std::filesystem;

namespace {

// A 16-bit mono WAV file whose samples count up from Start: each picture's sound is told by its first sample.
void WriteWav(const fs::path& File, int16_t Start, int Frames, int Rate = 48000) {
  auto le16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
  auto le32 = [&](std::string& s, uint32_t v) { le16(s, static_cast<uint16_t>(v)), le16(s, static_cast<uint16_t>(v >> 16)); };
  std::string data;
  for (int i = 0; i < Frames; ++i) le16(data, static_cast<uint16_t>(Start + i));
  std::string wav = "RIFF";
  le32(wav, static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  le32(wav, 16);
  le16(wav, 1);  // PCM
  le16(wav, 1);  // mono
  le32(wav, static_cast<uint32_t>(Rate));
  le32(wav, static_cast<uint32_t>(Rate * 2));
  le16(wav, 2);
  le16(wav, 16);
  wav += "data";
  le32(wav, static_cast<uint32_t>(data.size()));
  std::ofstream(File, std::ios::binary) << wav + data;
}

class SoundsAndWords : public TBoardFolderTest {
 protected:
  fs::path Image(const std::string& Name) const { return Dir / "images" / Name; }
  TVOLPDesignButton* Picture(int N) const {
    for (int i = 0; i < Form1->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TVOLPDesignButton*>(Form1->Controls(i)); b && b->Tag() == N) return b;
    return nullptr;
  }
  // Starts the board and lets its first idle pass, when the sounds are opened.
  void Start(const TStartOptions& Options = {}) {
    StartUp(Options);
    Application->Run();
    App.Backend->Clock += 10;
    App.App->ProcessMessages();
  }
  void Send(TBackendEventKind Kind, int X, int Y) { SendEvent(App, Form1, Pointer.Event(Kind, X, Y)); }
  void Click(int X, int Y) {
    Send(TBackendEventKind::MouseMove, X, Y);
    Send(TBackendEventKind::MouseDown, X, Y);
    Send(TBackendEventKind::MouseUp, X, Y);
  }
  // The first sample of each clip played, or 0 for a Stop.
  std::vector<int> Played() const {
    std::vector<int> out;
    for (const auto& clip : App.Backend->Audio.Played)
      out.push_back(clip && !clip->Samples.empty() ? static_cast<int>(std::lround(clip->Samples[0] * 32768)) : 0);
    return out;
  }

  TPointerState Pointer;
};

// Picture 3's strip left of picture 4, picture 5's likewise; picture 20 lies on top.
constexpr int kOn3X = 65, kOn3Y = 150, kOn5X = 105, kOn5Y = 200, kOn20X = 500, kOn20Y = 500;

TEST_F(SoundsAndWords, APressPlaysItsPicturesSoundAndAnotherPressSwitches) {
  WriteWav(Image("3.wav"), 3000, 4800);
  WriteWav(Image("5.WAV"), 5000, 4800);  // a name in capitals counts, as for the pictures
  Start();
  EXPECT_EQ(App.Backend->Audio.Opened, 1);
  Click(kOn3X, kOn3Y);
  Click(kOn5X, kOn5Y);
  Click(kOn20X, kOn20Y);  // a picture without a sound: the one playing stops
  EXPECT_EQ(Played(), (std::vector<int>{3000, 5000, 0}));
  // The whole sound, sample for sample.
  const auto& clip = App.Backend->Audio.Played[0];
  ASSERT_EQ(clip->Frames(), 4800u);
  EXPECT_EQ(std::lround(clip->Samples[4799] * 32768), 3000 + 4799);
}

TEST_F(SoundsAndWords, ADragPlaysOnceAtItsPressAndAKeysClickPlaysToo) {
  WriteWav(Image("3.wav"), 3000, 480);
  Start();
  Send(TBackendEventKind::MouseMove, kOn3X, kOn3Y);
  Send(TBackendEventKind::MouseDown, kOn3X, kOn3Y);
  Send(TBackendEventKind::MouseMove, kOn3X + 200, kOn3Y + 20);
  Send(TBackendEventKind::MouseMove, kOn3X + 210, kOn3Y + 30);
  Send(TBackendEventKind::MouseUp, kOn3X + 210, kOn3Y + 30);  // ends inside: a click, not a second sound
  EXPECT_EQ(Played(), (std::vector<int>{3000}));
  ASSERT_EQ(Form1->ActiveControl(), Picture(3));
  SendEvent(App, Form1, KeyEvent(TBackendEventKind::KeyDown, VK_SPACE));
  SendEvent(App, Form1, KeyEvent(TBackendEventKind::KeyUp, VK_SPACE));
  EXPECT_EQ(Played(), (std::vector<int>{3000, 3000}));
  // A finger's press is a press too: on the strip of picture 3, now at (270, 90), that no other covers.
  SendEvent(App, Form1, FingerEvent(TBackendEventKind::TouchDown, 1, 400, 95));
  SendEvent(App, Form1, FingerEvent(TBackendEventKind::TouchUp, 1, 400, 95));
  EXPECT_EQ(Played(), (std::vector<int>{3000, 3000, 3000}));
}

TEST_F(SoundsAndWords, ADamagedSoundIsNamedOnceAndTheOthersPlay) {
  std::ofstream(Image("3.ogg")) << "OggS but not really a sound";
  WriteWav(Image("5.wav"), 5000, 480);
  testing::internal::CaptureStderr();
  Start();
  Click(kOn3X, kOn3Y);
  Click(kOn5X, kOn5Y);
  Click(kOn3X, kOn3Y);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Played(), (std::vector<int>{0, 5000, 0}));
  const std::string named = "3.ogg";
  ASSERT_NE(err.find(named), std::string::npos) << err;
  EXPECT_EQ(err.find(named, err.find(named) + 1), std::string::npos) << "named twice: " << err;
  EXPECT_NE(err.find("picture 3 stays silent"), std::string::npos) << err;
}

TEST_F(SoundsAndWords, ASetWithoutSoundsOpensNoSoundOutput) {
  Start();
  Click(kOn3X, kOn3Y);
  EXPECT_EQ(App.Backend->Audio.Opened, 0);
  EXPECT_TRUE(App.Backend->Audio.Played.empty());
}

TEST_F(SoundsAndWords, QuietOpensNoSoundOutput) {
  WriteWav(Image("3.wav"), 3000, 480);
  TStartOptions options;
  options.Quiet = true;
  Start(options);
  Click(kOn3X, kOn3Y);
  EXPECT_EQ(App.Backend->Audio.Opened, 0);
  EXPECT_TRUE(App.Backend->Audio.Played.empty());
}

// A word "file" that is a pipe would stop the start-up for good if it were read as a file.
TEST_F(SoundsAndWords, AWordThatIsNotAPlainFileIsLeftOut) {
  ASSERT_EQ(::mkfifo(Image("20.txt").c_str(), 0600), 0);
  fs::create_directory(Image("19.txt"));
  Start();
  EXPECT_EQ(Picture(20)->Caption(), "");
  EXPECT_EQ(Picture(19)->Caption(), "");
  EXPECT_EQ(Picture(20)->Layout(), blGlyphLeft);
}

TEST(PictureWord, CleanedToOneLineOfText) {
  const std::pair<std::string, std::string> cases[] = {
      {"cat\n", "cat"},
      {"big red ball\r\nsecond line", "big red ball"},
      {"\xEF\xBB\xBF" "котка", "котка"},            // a byte-order mark
      {"  two   spaces\tand a tab  ", "two spaces and a tab"},
      {"bad\xFF" "byte", "bad\xEF\xBF\xBD" "byte"},  // shown as U+FFFD
      {"\x01\x02", ""},
      {"", ""},
      {std::string(150, 'a'), std::string(kMaxWordLength, 'a')},
  };
  for (const auto& [text, word] : cases) EXPECT_EQ(CleanWord(text), word) << text;
}

TEST(PictureWord, ACaptionShowsAmpersandsAndIsCutWithAnEllipsis) {
  TFont font;
  font.SetHeight(kWordFontHeight);
  font.SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(WordCaption("Tom & Jerry", font, 500), "Tom && Jerry");
  const std::string longWord = "a very very long word that no picture is wide enough to hold";
  const std::string cut = WordCaption(longWord, font, 200);
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_LE(MeasureText(font, cut).Width, 200);
  EXPECT_EQ(longWord.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
  // Cyrillic is cut between letters, never inside one.
  const std::string cyrillic = WordCaption("Слончето с голямата червена топка", font, 150);
  EXPECT_EQ(cyrillic.substr(cyrillic.size() - 3), "\u2026");
  EXPECT_EQ(std::string("Слончето с голямата червена топка").rfind(cyrillic.substr(0, cyrillic.size() - 3), 0), 0u);
  EXPECT_EQ(WordCaption("котка", font, 500), "котка");
}

// The word stands under the picture as the button draws a caption under its glyph: bold, in the text
// colour, inside the caption rectangle the layout gives, and nowhere else.
TEST_F(SoundsAndWords, TheWordIsDrawnUnderThePicture) {
  // A picture made with room for its word below, as the picture tool makes them.
  std::vector<uint32_t> pixels(236 * 160, 0x336699);
  pixels[0] = 0xFFFFFF;  // the see-through key
  std::ofstream(Image("20.bmp"), std::ios::binary) << EncodeBmp(pixels.data(), 236, 160);
  std::ofstream(Image("20.txt")) << "котка & куче\n";
  Start();
  TVOLPDesignButton* b = Picture(20);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Caption(), "котка && куче");
  EXPECT_EQ(b->Layout(), blGlyphTop);
  EXPECT_EQ(b->Font()->Height(), kWordFontHeight);
  EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
  EXPECT_EQ(Picture(19)->Caption(), "");  // no word: as before
  EXPECT_EQ(Picture(19)->Layout(), blGlyphLeft);

  // Where the model puts the caption: centred, below the glyph by half the glyph's height and spacing.
  const TTextExtent text = MeasureText(*b->Font(), b->Caption());
  const int gh = b->Glyph()->Height(), s = b->Spacing();
  const int ty = (b->Height() - text.Height) / 2 + gh / 2 + s / 2;
  // A text colour that no picture uses, so that every pixel of it is the word's.
  const TColor ink = RGB(1, 254, 3);
  b->SetColor(ciNormalSet + ciText, ink);
  b->Paint();
  const TSurface screen = Form1->BackSurface();
  int inside = 0, outside = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 2; x < b->Width() - 2; ++x) {
      if (PixelToColor(screen.Row(b->Top() + y)[b->Left() + x]) != ink) continue;
      (y >= ty && y < ty + text.Height ? inside : outside)++;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

}  // namespace
