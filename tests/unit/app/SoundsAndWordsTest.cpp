// Pictures that say their name: a press plays the picture's sound, a key's click too, a drag does not
// play it again; a word under the picture; a set without either is the board as before.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "BoardFolder.h"
#include "TestSounds.h"
#include "app/PictureSounds.h"
#include "app/PictureWords.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "platform/audio/SoundFile.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/BmpEncoder.h"
#include "platform/graphics/TextEngine.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace fs = std::filesystem;

namespace {

// A 16-bit mono FLAC file of Seconds at Rate holding one steady Level, its length left unknown in its header
// (as a stream written on the fly has it): each block of 4096 samples is one constant subframe.
void WriteSteadyFlacOfUnknownLength(const fs::path& File, int Rate, int Seconds, int16_t Level) {
  const auto crc8 = [](const std::string& Data) {
    uint8_t crc = 0;
    for (const char c : Data) {
      crc ^= static_cast<uint8_t>(c);
      for (int i = 0; i < 8; ++i) crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return static_cast<char>(crc);
  };
  const auto crc16 = [](const std::string& Data) {
    uint16_t crc = 0;
    for (const char c : Data) {
      crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
      for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
  };
  const auto bytes = [](uint64_t Value, int Count) {
    std::string out;
    for (int i = Count - 1; i >= 0; --i) out += static_cast<char>((Value >> (8 * i)) & 0xFF);
    return out;
  };
  constexpr int kBlock = 4096;
  // STREAMINFO: block sizes, frame sizes unknown, rate, one channel, 16 bits, no total, no checksum.
  std::string flac = "fLaC" + bytes(0x80000022, 4) + bytes(kBlock, 2) + bytes(kBlock, 2) + bytes(0, 6) +
                     bytes(static_cast<uint64_t>(Rate) << 44 | uint64_t{15} << 36, 8) + std::string(16, '\0');
  const int frames = Rate * Seconds;
  for (int number = 0, start = 0; start < frames; ++number, start += kBlock) {
    ASSERT_LT(number, 0x800);  // two bytes of frame number at most
    const int n = std::min(kBlock, frames - start);
    std::string frame = bytes(0xFFF8, 2) + static_cast<char>(n == kBlock ? 0xC0 : 0x70) + static_cast<char>(0x08);
    frame += number < 0x80 ? bytes(static_cast<uint64_t>(number), 1)
                           : bytes(static_cast<uint64_t>(0xC080 | (number >> 6) << 8 | (number & 0x3F)), 2);
    if (n != kBlock) frame += bytes(static_cast<uint64_t>(n - 1), 2);
    frame += crc8(frame);
    frame += '\0' + bytes(static_cast<uint16_t>(Level), 2);
    flac += frame + bytes(crc16(frame), 2);
  }
  std::ofstream(File, std::ios::binary) << flac;
}

class SoundsAndWords : public TBoardFolderTest {
 protected:
  fs::path Image(const std::string& Name) const { return Dir / "images" / Name; }
  TVOLPDesignButton* Picture(int N) const {
    for (int i = 0; i < Form1->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TVOLPDesignButton*>(Form1->Controls(i)); b && b->Tag() == N) return b;
    return nullptr;
  }
  // Starts the board and lets its first idle pass, when the sounds are opened, and their decoding end.
  void Start(const TBoardOptions& Options = {}) {
    StartUp(Options);
    Application->Run();
    App.Backend->Clock += 10;
    App.App->ProcessMessages();
    if (Form1->Sounds()) Form1->Sounds()->WaitDecoded();
  }
  void Send(TBackendEventKind Kind, int X, int Y) { SendEvent(App, Form1, Pointer.Event(Kind, X, Y)); }
  void Click(int X, int Y) {
    Send(TBackendEventKind::MouseMove, X, Y);
    Send(TBackendEventKind::MouseDown, X, Y);
    Send(TBackendEventKind::MouseUp, X, Y);
  }
  // The first sample of each clip played, or 0 for a Stop.
  std::vector<int> Played() const { return PlayedStarts(*App.Backend); }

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
  // The whole sound, sample for sample, on both sides of the output.
  const auto& clip = App.Backend->Audio.Played[0];
  ASSERT_EQ(clip->Channels, 2);
  ASSERT_EQ(clip->Frames(), 4800u);
  EXPECT_EQ(std::lround(clip->Samples[2 * 4799] * 32768), 3000 + 4799);
  EXPECT_EQ(std::lround(clip->Samples[2 * 4799 + 1] * 32768), 3000 + 4799);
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
  TBoardOptions options;
  options.Quiet = true;
  Start(options);
  Click(kOn3X, kOn3Y);
  EXPECT_EQ(App.Backend->Audio.Opened, 0);
  EXPECT_TRUE(App.Backend->Audio.Played.empty());
}

// A word "file" that is a pipe would stop the start-up for good if it were read as a file.
TEST_F(SoundsAndWords, AWordThatIsNotAPlainFileIsLeftOut) {
#ifdef _WIN32
  fs::create_directory(Image("20.txt"));  // Windows keeps no pipes among files
#else
  ASSERT_EQ(::mkfifo(Image("20.txt").c_str(), 0600), 0);
#endif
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

// A sound that does not fit the pictures' memory is named with what it needs, before a sample of it is
// decoded; the others still play.
TEST_F(SoundsAndWords, ASoundThatDoesNotFitIsNamedWithWhatItNeeds) {
  WriteWav(Image("3.wav"), 3000, 30 * 48000);  // 11 MiB in the output's form
  WriteWav(Image("5.wav"), 5000, 480);
  int piecesOf3 = 0;
  App.Backend->Audio.OnPiece = [&](const float* Samples, size_t, int) {
    if (std::lround(Samples[0] * 32768) == 3000) ++piecesOf3;
  };
  testing::internal::CaptureStderr();
  StartUp({});
  Application->Run();
  SetPixelBudget(PixelBudgetInUse() + 4 * 1024 * 1024);
  App.Backend->Clock += 10;
  App.App->ProcessMessages();
  Form1->Sounds()->WaitDecoded();
  const std::string err = testing::internal::GetCapturedStderr();
  SetPixelBudget(0);
  Click(kOn5X, kOn5Y);
  Click(kOn3X, kOn3Y);
  EXPECT_EQ(Played(), (std::vector<int>{5000, 0}));
  EXPECT_EQ(piecesOf3, 0);
  EXPECT_NE(err.find("Not enough memory for the picture \"" + Image("3.wav").string() + "\": it needs 11 MiB"),
            std::string::npos) << err;
  EXPECT_NE(err.find("picture 3 stays silent"), std::string::npos) << err;
  EXPECT_EQ(err.find("bad_alloc"), std::string::npos) << err;
}

// A pipe in place of a sound would never end a read: it is named, and the board goes on.
TEST_F(SoundsAndWords, APipeForASoundIsNamedOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no pipes among files";
#else
  ASSERT_EQ(::mkfifo(Image("3.ogg").c_str(), 0600), 0);
#endif
  WriteWav(Image("5.wav"), 5000, 480);
  testing::internal::CaptureStderr();
  Start();
  Click(kOn3X, kOn3Y);
  Click(kOn5X, kOn5Y);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Played(), (std::vector<int>{0, 5000}));
  const std::string named = "3.ogg\". It is not a regular file; picture 3 stays silent";
  ASSERT_NE(err.find(named), std::string::npos) << err;
  EXPECT_EQ(err.find("3.ogg", err.find(named) + named.size()), std::string::npos) << "named twice: " << err;
}

// Decoding on the headless output (48 kHz stereo, every sample kept as it is).
class SoundDecoding : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("sounds-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    std::string error;
    Output = Backend.OpenAudio(error);
  }
  void TearDown() override {
    SetPixelBudget(0);
    fs::remove_all(Dir);
  }
  std::vector<int> PlayedPictures() {
    std::lock_guard<std::mutex> lock(Backend.Audio.Lock);
    std::vector<int> out;
    for (const auto& clip : Backend.Audio.Played)
      out.push_back(clip ? static_cast<int>(std::lround(clip->Samples[0] * 32768)) / 1000 : 0);
    return out;
  }

  THeadlessBackend Backend;
  std::unique_ptr<IAudioOutput> Output;
  fs::path Dir;
  std::atomic<bool> Stop{false};
};

TEST_F(SoundDecoding, ASoundCostsItsSamplesInTheOutputsFormChargedBeforeItIsDecoded) {
  struct TCase {
    int Rate, Channels, Frames;
    size_t OutFrames;  // at 48 kHz
  };
  const TCase cases[] = {
      {48000, 1, 4800, 4800},           // mono: on both sides
      {96000, 8, 9600, 4800},           // eight channels at twice the rate: an eighth of the source's size
      {22050, 2, 2205, 4800},
      {8000, 1, 31 * 8000, 30 * 48000},  // longer than the longest sound: cut
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rate) + " Hz, " + std::to_string(c.Channels) + " channels");
    const fs::path file = Dir / "sound.wav";
    WriteWav(file, 100, c.Frames, c.Rate, c.Channels);
    const uint64_t before = PixelBudgetInUse();
    uint64_t atFirstPiece = 0;
    int pieces = 0;
    Backend.Audio.OnPiece = [&](const float*, size_t, int) {
      if (pieces++ == 0) atFirstPiece = PixelBudgetInUse();
    };
    TDecodedSound sound = DecodeSound(file.string(), *Output, Stop);
    ASSERT_TRUE(sound.Clip);
    EXPECT_EQ(sound.Clip->Rate, 48000);
    EXPECT_EQ(sound.Clip->Channels, 2);
    EXPECT_EQ(sound.Clip->Frames(), c.OutFrames);
    EXPECT_EQ(std::lround(sound.Clip->Samples[1] * 32768), 100);
    // Before the first piece: the whole sound in the output's form, a few frames over at most.
    const uint64_t exact = c.OutFrames * 2 * sizeof(float);
    EXPECT_GE(atFirstPiece - before, exact);
    EXPECT_LE(atFirstPiece - before, exact + 32 * 2 * sizeof(float));
    EXPECT_GT(pieces, 0);
    // Kept: what its samples hold.
    EXPECT_EQ(sound.Charge.Bytes(), sound.Clip->Samples.capacity() * sizeof(float));
    EXPECT_EQ(PixelBudgetInUse() - before, sound.Charge.Bytes());
    sound = {};
    EXPECT_EQ(PixelBudgetInUse(), before);
  }
}

TEST_F(SoundDecoding, AnUnknownLengthIsChargedAsTheLongestSoundThenAsWhatItHolds) {
  const fs::path file = Dir / "stream.flac";
  WriteSteadyFlacOfUnknownLength(file, 48000, 3, 1000);
  const uint64_t before = PixelBudgetInUse();
  uint64_t atFirstPiece = 0;
  Backend.Audio.OnPiece = [&](const float*, size_t, int) {
    if (atFirstPiece == 0) atFirstPiece = PixelBudgetInUse();
  };
  TDecodedSound sound = DecodeSound(file.string(), *Output, Stop);
  ASSERT_TRUE(sound.Clip);
  EXPECT_EQ(atFirstPiece - before, uint64_t{30} * 48000 * 2 * sizeof(float));
  EXPECT_EQ(sound.Clip->Frames(), 3u * 48000);
  EXPECT_EQ(std::lround(sound.Clip->Samples.back() * 32768), 1000);
  EXPECT_EQ(sound.Charge.Bytes(), uint64_t{3} * 48000 * 2 * sizeof(float));
  EXPECT_EQ(PixelBudgetInUse() - before, sound.Charge.Bytes());
}

// An output whose converter makes each frame twice: more sound than the header told, as some formats'
// headers only guess.
class TDoublingOutput final : public IAudioOutput {
 public:
  int Rate() const override { return 48000; }
  int Channels() const override { return 1; }
  std::unique_ptr<ISoundConverter> Converter(int, int SourceChannels) override {
    struct TDoubling final : ISoundConverter {
      explicit TDoubling(int Channels) : In(Channels) {}
      bool Put(const float* Samples, size_t Frames) override {
        for (size_t f = 0; f < Frames; ++f) Out.insert(Out.end(), 2, Samples[f * static_cast<size_t>(In)]);
        return true;
      }
      bool Flush() override { return true; }
      size_t Get(float* Samples, size_t Count) override {
        const size_t n = std::min(Count, Out.size());
        std::copy_n(Out.begin(), n, Samples);
        Out.erase(Out.begin(), Out.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
      }
      int In;
      std::vector<float> Out;
    };
    return std::make_unique<TDoubling>(SourceChannels);
  }
  void Play(std::shared_ptr<const TSoundClip>) override {}
  void Stop() override {}
};

TEST_F(SoundDecoding, MoreSoundThanTheHeaderToldIsChargedBeforeItIsKept) {
  const fs::path file = Dir / "second.wav";
  WriteWav(file, 0, 48000);
  TDoublingOutput doubling;
  const uint64_t before = PixelBudgetInUse();
  {
    TDecodedSound sound = DecodeSound(file.string(), doubling, Stop);
    ASSERT_TRUE(sound.Clip);
    EXPECT_EQ(sound.Clip->Frames(), 2u * 48000);
    EXPECT_EQ(sound.Charge.Bytes(), sound.Clip->Samples.capacity() * sizeof(float));
    EXPECT_EQ(PixelBudgetInUse() - before, sound.Charge.Bytes());
  }
  // Room for what the header told, not for more.
  SetPixelBudget(before + (48000 + 1000) * sizeof(float));
  EXPECT_THROW(DecodeSound(file.string(), doubling, Stop), EOutOfResources);
  EXPECT_EQ(PixelBudgetInUse(), before);
}

TEST(SoundSize, AFrameCountTheHeaderDoesNotKnowCountsAsTheLongestSound) {
  constexpr int64_t kMost = 30 * 48000;
  struct TCase {
    int64_t Frames;
    int Rate;
    int64_t Exact;  // frames at 48 kHz
  };
  const TCase cases[] = {
      {-1, 44100, kMost},           {0, 44100, kMost},          {INT64_MAX, 8000, kMost},
      {31 * 44100, 44100, kMost},   {30 * 384000, 384000, kMost}, {44100, 44100, 48000},
      {384000 / 2, 384000, 24000},  {1, 8000, 6},
  };
  for (const TCase& c : cases) {
    const int64_t frames = OutputFrames(c.Frames, c.Rate, 48000);
    EXPECT_GE(frames, c.Exact) << c.Frames << " at " << c.Rate;
    EXPECT_LE(frames, std::min(kMost, c.Exact + 32)) << c.Frames << " at " << c.Rate;
  }
}

TEST_F(SoundDecoding, ASoundThatDoesNotFitIsRefusedBeforeItIsDecoded) {
  const fs::path file = Dir / "second.wav";
  WriteWav(file, 0, 48000);  // 375 KiB at 48 kHz stereo
  SetPixelBudget(PixelBudgetInUse() + 300 * 1024);
  const uint64_t before = PixelBudgetInUse();
  int pieces = 0;
  Backend.Audio.OnPiece = [&](const float*, size_t, int) { ++pieces; };
  try {
    DecodeSound(file.string(), *Output, Stop);
    ADD_FAILURE() << "decoded beyond the budget";
  } catch (const EOutOfResources& e) {
    const std::string message = e.what();
    // 375 KiB and the few frames a converter may add.
    EXPECT_NE(message.find("\"" + file.string() + "\": it needs 37"), std::string::npos) << message;
  }
  EXPECT_EQ(pieces, 0);
  EXPECT_EQ(PixelBudgetInUse(), before);
}

// The board's thread never decodes: a press on a sound that is not ready yet makes it the next one
// decoded, and it plays once ready unless another press came first.
TEST_F(SoundDecoding, APressBeforeItsSoundIsReadyPlaysItOnceItIs) {
  struct TCase {
    std::vector<int> Presses;  // while picture 20's sound, the first, is being decoded
    std::vector<int> Played;   // 0: silence
    std::vector<int> Decoded;  // in this order
  };
  const TCase cases[] = {
      {{3}, {0, 3}, {20, 3, 5}},
      {{3, 3}, {0, 0, 3}, {20, 3, 5}},
      {{3, 5}, {0, 0, 5}, {20, 5, 3}},
      {{3, 4}, {0, 0}, {20, 5, 3}},  // 4 has no sound
      {{3, 20}, {0, 0, 20}, {20, 5, 3}},
  };
  for (const int n : {3, 5, 20}) WriteWav(Dir / (std::to_string(n) + ".wav"), static_cast<int16_t>(1000 * n), 480);
  const TFolderListing folder(Dir.string());
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Presses));
    Backend.Audio.Played.clear();
    std::mutex m;
    std::condition_variable changed;
    bool held = false, open = false;
    std::vector<int> decoded;
    Backend.Audio.OnPiece = [&](const float* Samples, size_t, int) {
      std::unique_lock<std::mutex> lock(m);
      decoded.push_back(static_cast<int>(std::lround(Samples[0] * 32768)) / 1000);
      if (decoded.size() > 1) return;
      held = true;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
    };
    {
      TPictureSounds sounds(folder);
      sounds.Start(Backend);
      {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
      }
      for (const int n : c.Presses) sounds.Play(n);
      {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        changed.notify_all();
      }
      sounds.WaitDecoded();
      EXPECT_EQ(PlayedPictures(), c.Played);
      EXPECT_EQ(decoded, c.Decoded);
    }
  }
}

}  // namespace
