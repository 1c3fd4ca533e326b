// Whole runs of the tool: the set it makes, its messages, and that a failure changes nothing.
#include "pack/Pack.h"
#include "pack/PictureFit.h"
#include "pack/PictureLoader.h"
#include "pack/PictureSound.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "PackFixtures.h"
#include "SoundFixtures.h"
#include "pack/Utf8Names.h"
#include "platform/graphics/Bitmap.h"

namespace {

struct TResult {
  int Code = -1;
  std::string Out;
  std::string Err;
};

TResult Pack(const fs::path& Folder, const std::vector<std::string>& Inputs, bool Terminal = false,
            bool Verbose = false, const std::function<void(TPackOptions&)>& Options = {}) {
  TPackRun run;
  run.Options.Inputs = Inputs;
  run.Options.Verbose = Verbose;
  if (Options) Options(run.Options);
  run.Folder = Folder.string();
  run.Terminal = Terminal;
  std::ostringstream out, err;
  TResult r;
  r.Code = RunPack(run, out, err);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

// A distinct colour for input I, kept exactly by PNG.
uint32_t ColourOf(int I) { return 0x102030u + static_cast<uint32_t>(I) * 0x050709u; }

// The colour in the middle of picture N of a set, as the board reads it.
uint32_t MiddleOf(const fs::path& Folder, int N) {
  TBitmap b;
  b.LoadFromFile((Folder / (std::to_string(N) + ".bmp")).string());
  return b.Bits()[static_cast<size_t>(b.Height() / 2) * b.Width() + b.Width() / 2] & 0xFFFFFF;
}

std::vector<std::string> MakeInputs(const TTempFolder& Tmp, int Count) {
  std::vector<std::string> inputs;
  for (int i = 0; i < Count; ++i) {
    fs::path f = Tmp / ("in" + std::to_string(i) + ".png");
    SavePlain(f, 40, 30, ColourOf(i));
    inputs.push_back(f.string());
  }
  return inputs;
}

TEST(PackRun, FillsTheSetFromOneTwentyOrTwentyFivePictures) {
  struct TCase {
    int Inputs;
    const char* ErrHas;  // what the tool says about the count
  };
  const TCase cases[] = {{1, "1 picture given, so it repeats"}, {3, "3 pictures given, so they repeat in order"},
                         {20, ""}, {25, "left out:"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Inputs);
    TTempFolder tmp;
    std::vector<std::string> inputs = MakeInputs(tmp, c.Inputs);
    TResult r = Pack(tmp / "set", inputs);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");  // not a terminal, not verbose
    if (*c.ErrHas) {
      EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << r.Err;
    } else {
      EXPECT_EQ(r.Err, "");
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 20; ++n) {
      expected.push_back(std::to_string(n) + ".bmp");
      EXPECT_EQ(MiddleOf(tmp / "set", n), ColourOf((n - 1) % std::min(c.Inputs, 20))) << n << ".bmp";
      EXPECT_EQ(MiddleOf(tmp / "set/2x", n), ColourOf((n - 1) % std::min(c.Inputs, 20))) << "2x/" << n << ".bmp";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesOf(tmp / "set/2x"), expected);
    expected.push_back("2x");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesOf(tmp / "set"), expected);
    for (int i = 20; i < c.Inputs; ++i) EXPECT_NE(r.Err.find(inputs[i]), std::string::npos) << r.Err;
    if (c.Inputs > 20) {
      EXPECT_EQ(r.Err.find(inputs[19]), std::string::npos) << r.Err;
    }
  }
}

// Thousands of pictures in a folder: the warning names a few and counts the rest, on one short line.
TEST(PackRun, ManyLeftOutPicturesAreCountedNotAllNamed) {
  TTempFolder tmp;
  std::vector<std::string> inputs = MakeInputs(tmp, 20);
  for (int i = 0; i < 500; ++i) inputs.push_back(inputs[static_cast<size_t>(i % 20)]);
  const TResult r = Pack(tmp / "set", inputs);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string line = r.Err.substr(0, r.Err.find('\n'));
  EXPECT_NE(line.find("left out: " + inputs[20] + ", "), std::string::npos) << line;
  EXPECT_NE(line.find(inputs[29] + " and 490 more"), std::string::npos) << line;
  EXPECT_LT(line.size(), 2000u);
}

TEST(PackRun, EachPictureHasItsDoubleWithTheSameKeyAtTwiceTheSizeAndPlace) {
  TTempFolder tmp;
  // A wide photo-like picture: a red frame round a blue field, so both sizes show where the figure ends.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool frame = x < 40 || x >= 760 || y < 40 || y >= 260;
      rgb.insert(rgb.end(), {static_cast<uint8_t>(frame ? 220 : 0), 0, static_cast<uint8_t>(frame ? 0 : 200)});
    }
  vips::VImage::new_from_memory(rgb.data(), rgb.size(), 800, 300, 3, VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .write_to_file((tmp / "wide.png").c_str());
  ASSERT_EQ(Pack(tmp / "set", {(tmp / "wide.png").string()}).Code, 0);
  TBitmap usual, twice;
  usual.LoadFromFile((tmp / "set/1.bmp").string());
  twice.LoadFromFile((tmp / "set/2x/1.bmp").string());
  ASSERT_EQ(twice.Width(), 2 * usual.Width());
  ASSERT_EQ(twice.Height(), 2 * usual.Height());
  // The board keys out the usual picture's top-left colour in both.
  const uint32_t key = usual.Bits()[0];
  EXPECT_EQ(twice.Bits()[0], key);
  // Every key pixel of the usual picture is key in the double's 2 x 2 block, and no figure pixel is.
  for (int y = 0; y < usual.Height(); ++y)
    for (int x = 0; x < usual.Width(); ++x) {
      const bool keyed = usual.Bits()[static_cast<size_t>(y) * usual.Width() + x] == key;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          ASSERT_EQ(twice.Bits()[static_cast<size_t>(2 * y + dy) * twice.Width() + 2 * x + dx] == key, keyed)
              << "at (" << x << ", " << y << ")";
    }
  // Made from the photo, not enlarged from the small one: the frame is red and the field blue in both.
  EXPECT_EQ(MiddleOf(tmp / "set/2x", 1) & 0xFF0000, 0u);
  EXPECT_GT(twice.Bits()[static_cast<size_t>(twice.Height() / 2) * twice.Width() + 4] >> 16 & 0xFF, 180u);
}

TEST(PackRun, AFolderGivesItsPicturesInNaturalOrder) {
  TTempFolder tmp;
  fs::create_directory(tmp / "photos");
  const char* names[] = {"10.png", "2.png", "1.png", "b.PNG", "A.png"};
  // Not pictures, or not to be taken: a note, a hidden file, a folder inside.
  WriteBytes(tmp / "photos/notes.txt", "x");
  SavePlain(tmp / "photos/.hidden.png", 8, 8, 0);
  fs::create_directory(tmp / "photos/inner.png");
  for (int i = 0; i < 5; ++i) SavePlain(tmp / "photos" / names[i], 20, 20, ColourOf(i));
  TResult r = Pack(tmp / "set", {(tmp / "photos").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const int order[] = {2, 1, 0, 4, 3};  // 1, 2, 10, A, b
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(MiddleOf(tmp / "set", n), ColourOf(order[(n - 1) % 5])) << n;
}

TEST(PackRun, WithStrictABadFileAmongGoodOnesLeavesTheOldSetByteForByte) {
  TTempFolder tmp;
  std::vector<std::string> inputs = MakeInputs(tmp, 4);
  ASSERT_EQ(Pack(tmp / "set", {inputs[0]}).Code, 0);
  WriteBytes(tmp / "holiday.jpg", "not a picture");
  fs::create_directory(tmp / "empty");
  auto old = Snapshot(tmp / "set");
  auto besideBefore = EntriesOf(tmp.Path());

  const std::vector<std::vector<std::string>> bad = {
      {inputs[1], inputs[2], (tmp / "holiday.jpg").string(), inputs[3]},
      {inputs[1], (tmp / "gone.png").string()},
      {(tmp / "empty").string()},
  };
  const char* named[] = {"holiday.jpg: not a picture", "gone.png: no such file", "no pictures"};
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(named[i]);
    TResult r = Pack(tmp / "set", bad[i], true, false, [](TPackOptions& o) { o.Strict = true; });
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find(named[i]), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("the set was not changed"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out.find("Start the board"), std::string::npos) << r.Out;
    EXPECT_EQ(Snapshot(tmp / "set"), old);
    EXPECT_EQ(EntriesOf(tmp.Path()), besideBefore);
  }
}

// Without --strict a picture that cannot be read is left out with a warning, the set is made from the
// others and the closing line says which were left out; only when none can be read is nothing changed.
TEST(PackRun, AnUnreadablePictureIsLeftOutAndTheSetMadeFromTheRest) {
  TTempFolder tmp;
  std::vector<std::string> good = MakeInputs(tmp, 3);
  WriteBytes(tmp / "holiday.jpg", "not a picture");
  SavePlain(tmp / "whole.jpg", 400, 300, 0x808080);
  const std::string jpeg = ReadBytes(tmp / "whole.jpg");
  WriteBytes(tmp / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  const std::string holiday = (tmp / "holiday.jpg").string(), cut = (tmp / "cut.jpg").string();
  const TResult r = Pack(tmp / "set", {good[0], holiday, good[1], cut, good[2]});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Err.find("warning: " + holiday + ": not a picture"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("warning: " + cut + ": damaged"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("3 pictures read, so they repeat"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("the set was made without 2 pictures that could not be read: " + holiday + ", " + cut),
            std::string::npos)
      << r.Err;
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(MiddleOf(tmp / "set", n), ColourOf((n - 1) % 3)) << n;

  // Twenty good ones after a bad one: the bad one's place goes to the next, and one is left over.
  std::vector<std::string> many = MakeInputs(tmp, 21);
  many.insert(many.begin() + 5, holiday);
  const TResult full = Pack(tmp / "full", many);
  ASSERT_EQ(full.Code, 0) << full.Err;
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(MiddleOf(tmp / "full", n), ColourOf(n - 1)) << n;
  EXPECT_NE(full.Err.find("left out: " + many.back()), std::string::npos) << full.Err;

  auto before = Snapshot(tmp / "set");
  const TResult none = Pack(tmp / "set", {holiday, cut});
  EXPECT_EQ(none.Code, 1);
  EXPECT_NE(none.Err.find("none of the pictures could be read"), std::string::npos) << none.Err;
  EXPECT_EQ(Snapshot(tmp / "set"), before);
}

// A folder gives every kind of picture the library reads, photos from a phone included; what it holds
// besides is named in one line each; folders inside it are read only with --recursive.
TEST(PackRun, AFolderGivesEveryPictureAndNamesWhatItSkipped) {
  TTempFolder tmp;
  fs::create_directories(tmp / "photos/2023/summer");
  SavePlain(tmp / "photos/a.png", 20, 20, ColourOf(0));
  WriteBytes(tmp / "photos/notes.txt", "x");
  WriteBytes(tmp / "photos/film.mp4", "x");
  SavePlain(tmp / "photos/2023/b.png", 20, 20, ColourOf(1));
  SavePlain(tmp / "photos/2023/summer/c.png", 20, 20, ColourOf(2));
  SavePlain(tmp / "photos/2023/10.png", 20, 20, ColourOf(3));
  const bool heif = PictureSuffixes().count(".heic") != 0;
  if (heif) {
    try {
      vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3))
          .linear(1.0, 200.0)
          .cast(VIPS_FORMAT_UCHAR)
          .write_to_file((tmp / "photos/IMG_4501.HEIC").c_str());
    } catch (const vips::VError&) {
      vips_error_clear();  // a HEIF reader without an encoder: nothing to make the photo with
    }
  }
  const bool heicMade = fs::exists(tmp / "photos/IMG_4501.HEIC");
  const TResult flat = Pack(tmp / "flat", {(tmp / "photos").string()});
  ASSERT_EQ(flat.Code, 0) << flat.Err;
  EXPECT_NE(flat.Err.find("skipped 2 files that are not pictures: " + (tmp / "photos/film.mp4").string() + ", " +
                          (tmp / "photos/notes.txt").string()),
            std::string::npos)
      << flat.Err;
  EXPECT_NE(flat.Err.find("skipped 1 folder (--recursive takes them): " + (tmp / "photos/2023").string()),
            std::string::npos)
      << flat.Err;
  EXPECT_EQ(MiddleOf(tmp / "flat", 1), ColourOf(0));
  if (heicMade) {
    EXPECT_NE(flat.Err.find("2 pictures given"), std::string::npos) << flat.Err;
    EXPECT_EQ(MiddleOf(tmp / "flat", 2) & 0xF0F0F0, 0xC0C0C0u) << "the phone's photo";
  }

  // In the natural order of their paths inside the folder: 2023/10, 2023/b, 2023/summer/c, a.
  const TResult deep = Pack(tmp / "deep", {(tmp / "photos").string()}, false, false,
                            [](TPackOptions& o) { o.Recursive = true; });
  ASSERT_EQ(deep.Code, 0) << deep.Err;
  EXPECT_EQ(deep.Err.find("folder"), std::string::npos) << deep.Err;
  const uint32_t expected[] = {ColourOf(3), ColourOf(1), ColourOf(2), ColourOf(0)};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(MiddleOf(tmp / "deep", n), expected[n - 1]) << n;
}

TEST(PackRun, ResetRemovesTheSetAndNothingElse) {
  TTempFolder tmp;
  std::vector<std::string> inputs = MakeInputs(tmp, 1);
  const fs::path set = tmp / "share/picture-board/images";
  fs::create_directories(tmp / "share/picture-board");
  WriteBytes(tmp / "share/picture-board/other.txt", "mine");
  ASSERT_EQ(Pack(set, inputs).Code, 0);
  TPackRun run;
  run.Folder = set.string();
  std::ostringstream out, err;
  EXPECT_EQ(RunReset(run, out, err), 0);
  EXPECT_FALSE(fs::exists(set));
  EXPECT_EQ(EntriesOf(tmp / "share/picture-board"), std::vector<std::string>{"other.txt"});
  EXPECT_NE(out.str().find("shows the pictures it came with"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");

  // Something of the parent's in the folder stays, and is named.
  ASSERT_EQ(Pack(set, inputs).Code, 0);
  fs::create_directories(tmp / "share/picture-board/.images.new-ABCDEF/2x");
  WriteBytes(set / "notes.txt", "mine");
  std::ostringstream out2, err2;
  EXPECT_EQ(RunReset(run, out2, err2), 0);
  EXPECT_EQ(EntriesOf(set), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(EntriesOf(tmp / "share/picture-board"), (std::vector<std::string>{"images", "other.txt"}));
  EXPECT_NE(err2.str().find("notes.txt"), std::string::npos) << err2.str();

  // No set: said so, nothing touched.
  std::ostringstream out3, err3;
  EXPECT_EQ(RunReset(run, out3, err3), 0);
  EXPECT_NE(out3.str().find("There is no picture set"), std::string::npos) << out3.str();
  EXPECT_EQ(EntriesOf(set), std::vector<std::string>{"notes.txt"});
}

TEST(PackRun, ADrawingWithTransparencyKeepsEveryVisiblePixelAndShowsTheFaceRoundIt) {
  // A magenta disc with a half-transparent rim on a clear background whose hidden colour is magenta too:
  // the key must move off magenta, only the clear pixels may become the key, the rim is blended.
  TTempFolder tmp;
  const int size = 60;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
      uint8_t a = d2 < 20 * 20 ? 255 : d2 < 25 * 25 ? 128 : 0;
      rgba.insert(rgba.end(), {255, 0, 255, a});
    }
  }
  vips::VImage::new_from_memory(rgba.data(), rgba.size(), size, size, 4, VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .write_to_file((tmp / "disc.png").c_str());
  ASSERT_EQ(Pack(tmp / "set", {(tmp / "disc.png").string()}).Code, 0);

  TBitmap b;
  b.LoadFromFile((tmp / "set/1.bmp").string());
  ASSERT_EQ(b.Width(), 236);
  ASSERT_EQ(b.Height(), 196);
  const uint32_t key = b.Bits()[0] & 0xFFFFFF;
  EXPECT_EQ(key, 0x00FF00u);
  const int left = (236 - size) / 2, top = (196 - size) / 2;
  for (int y = 0; y < 196; ++y) {
    for (int x = 0; x < 236; ++x) {
      uint32_t got = b.Bits()[static_cast<size_t>(y) * 236 + x] & 0xFFFFFF;
      bool inside = x >= left && x < left + size && y >= top && y < top + size;
      uint8_t a = inside ? rgba[(static_cast<size_t>(y - top) * size + x - left) * 4 + 3] : 0;
      uint32_t want = a == 0 ? key : a == 255 ? 0xFF00FF : 0xF878F8;  // (255 or 0) at 128 over 0xF0
      ASSERT_EQ(got, want) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(PackRun, TheSameInputsGiveTheSameBytes) {
  TTempFolder tmp;
  SavePlain(tmp / "a.jpg", 1200, 900, 0x4080C0);
  SavePlain(tmp / "b.png", 300, 500, 0xFF00FF, 200);
  std::vector<std::string> inputs = {(tmp / "a.jpg").string(), (tmp / "b.png").string()};
  ASSERT_EQ(Pack(tmp / "one", inputs).Code, 0);
  ASSERT_EQ(Pack(tmp / "two", inputs).Code, 0);
  auto first = Snapshot(tmp / "one");
  EXPECT_EQ(first, Snapshot(tmp / "two"));
  ASSERT_EQ(Pack(tmp / "one", inputs).Code, 0);  // again over its own set
  EXPECT_EQ(Snapshot(tmp / "one"), first);
}

TEST(PackRun, OnATerminalShowsProgressAndWhereTheSetIs) {
  TTempFolder tmp;
  fs::create_directory(tmp / "my photos");
  SavePlain(tmp / "my photos/beach.png", 20, 20, 0x336699);
  SavePlain(tmp / "my photos/cat.png", 20, 20, 0x996633);
  fs::path set = tmp / "my set";
  std::string quoted = "'" + set.string() + "'";
  struct TCase {
    bool Terminal, Verbose;
    std::string Out;
  };
  const std::string chatty = "[1/2] beach.png\n[2/2] cat.png\nThe set of 20 pictures is in " + set.string() +
                             ". Start the board with it: picture-board --images " + quoted + "\n";
  const std::string usual = "[1/2] beach.png\n[2/2] cat.png\nThe set of 20 pictures is in " + set.string() +
                            ". The board shows it from now on, started from the menu or as picture-board.\n";
  const TCase cases[] = {{true, false, chatty}, {false, true, chatty}, {false, false, ""}};
  for (const TCase& c : cases) {
    TResult r = Pack(set, {(tmp / "my photos").string()}, c.Terminal, c.Verbose,
                     [&set](TPackOptions& o) { o.Into = set.string(); });
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, "picture-board-pack: 2 pictures given, so they repeat in order to fill the set of 20\n");
  }
  // Into the folder the board looks in by itself: no --images to give.
  EXPECT_EQ(Pack(set, {(tmp / "my photos").string()}, true).Out, usual);
}

TEST(PackRun, QuotesTheFolderForTheShellOnlyWhenItNeedsIt) {
  EXPECT_EQ(ShellQuote("/home/ana/.local/share/picture-board/images"), "/home/ana/.local/share/picture-board/images");
  EXPECT_EQ(ShellQuote("/tmp/my set"), "'/tmp/my set'");
  EXPECT_EQ(ShellQuote("/tmp/it's"), "'/tmp/it'\\''s'");
  EXPECT_EQ(ShellQuote("/tmp/$HOME"), "'/tmp/$HOME'");
}

}  // namespace

namespace {

TEST(PackRun, ARecordingBesidePhotoBecomesItsSoundAndTheNameItsWord) {
  TTempFolder tmp;
  SavePlain(tmp / "big_red_ball.jpg", 400, 300, 0xC02020);
  SavePlain(tmp / "Dog-2.png", 300, 400, 0x20C020);
  WriteTone(tmp / "Dog-2.WAV", 1.5);  // the same name, any letter case
  const TResult r = Pack(tmp / "set", {(tmp / "big_red_ball.jpg").string(), (tmp / "Dog-2.png").string()}, false,
                         false, [](TPackOptions& o) { o.Words = true; });
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(ReadBytes(tmp / "set/1.txt"), "big red ball\n");
  EXPECT_EQ(ReadBytes(tmp / "set/2.txt"), "Dog\n");
  EXPECT_FALSE(fs::exists(tmp / "set/1.ogg"));  // no recording, no --say
  EXPECT_NEAR(OggSeconds(tmp / "set/2.ogg"), 1.5, 0.05);
  EXPECT_NEAR(OggSeconds(tmp / "set/4.ogg"), 1.5, 0.05);  // picture 2 again, with its sound
  // With words the pictures leave room under them for the word.
  TBitmap b;
  b.LoadFromFile((tmp / "set/1.bmp").string());
  EXPECT_EQ(b.Width(), 236);
  EXPECT_EQ(b.Height(), 196 - kWordRoom);
}

TEST(PackRun, ATooLongRecordingKeepsItsBeginningAndSaysSo) {
  TTempFolder tmp;
  SavePlain(tmp / "song.png", 100, 100, 0x336699);
  WriteTone(tmp / "song.wav", kMaxSetSoundSeconds + 2, 8000);
  const TResult r = Pack(tmp / "set", {(tmp / "song.png").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_NEAR(OggSeconds(tmp / "set/1.ogg"), kMaxSetSoundSeconds, 0.05);
  EXPECT_NE(r.Err.find("song.wav is longer than 30 seconds; the set keeps its beginning"), std::string::npos) << r.Err;
}

TEST(PackRun, WordsFromFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"big_red_ball.jpg", "big red ball"}, {"котка_3.JPG", "котка"}, {"2023-06-01 beach.png", "beach"},
      {"12345.jpg", ""}, {"__a--b__.png", "a b"},
      // A copy's number in brackets goes with the digits; a name of signs alone gives nothing.
      {"cat (1).jpg", "cat"}, {"котка [2].png", "котка"}, {"(big) dog.png", "(big) dog"}, {"2023.06.01 (3).jpg", ""},
      {"× ÷.png", ""},
      // The names cameras, phones and screenshot tools give make no word either.
      {"IMG_4501.HEIC", ""}, {"IMG_20230915_101512.jpg", ""}, {"img-20230915-wa0001.jpeg", ""},
      {"DSC01234.JPG", ""}, {"DSCN0042.JPG", ""}, {"DSC_0042.NEF.jpg", ""}, {"PXL_20230915_101512345.jpg", ""},
      {"VID_20230915.png", ""}, {"Screenshot_20230915-101512.png", ""}, {"Screenshot from 2023-09-15.png", ""},
      {"Screen Shot 2023-09-15 at 10.15.12.png", ""}, {"WhatsApp Image 2023-09-15 at 10.15.12.jpeg", ""},
      // Words that only begin like one.
      {"imagine.png", "imagine"}, {"dscar.png", "dscar"}, {"pixel_art.png", "pixel art"}, {"video game.png", "video game"},
  };
  for (const auto& [file, word] : cases) EXPECT_EQ(WordFromFileName(file), word) << file;
}

TEST(PackRun, TheSynthesiserSaysEachWordInBulgarianOrEnglish) {
  for (const char* language : {"bg", "en"}) {
    SCOPED_TRACE(language);
    TTempFolder tmp;
    SavePlain(tmp / (std::string(language) == "bg" ? "котка.jpg" : "cat.jpg"), 100, 100, 0x336699);
    SavePlain(tmp / "ball.png", 100, 100, 0x993366);
    WriteTone(tmp / "ball.wav", 0.8);  // a recording wins over the synthesiser
    std::vector<std::string> inputs;
    for (const auto& e : fs::directory_iterator(tmp.Path()))
      if (e.path().extension() != ".wav") inputs.push_back(e.path().string());
    std::sort(inputs.begin(), inputs.end());
    const TResult r = Pack(tmp / "set", inputs, false, false, [language](TPackOptions& o) { o.Say = language; });
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NEAR(OggSeconds(tmp / "set/1.ogg"), 0.8, 0.05);  // ball.png: its recording
    const double spoken = OggSeconds(tmp / "set/2.ogg");   // a short word, spoken
    EXPECT_GT(spoken, 0.2);
    EXPECT_LT(spoken, 3.0);
    EXPECT_FALSE(fs::exists(tmp / "set/2.txt"));  // without --words the word is only said
  }
  TTempFolder tmp;
  SavePlain(tmp / "cat.jpg", 100, 100, 0x336699);
  const TResult r = Pack(tmp / "set", {(tmp / "cat.jpg").string()}, false, false, [](TPackOptions& o) { o.Say = "xx"; });
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("no voice for the language 'xx'"), std::string::npos) << r.Err;
}

TEST(PackRun, ASoundThatCannotBeMadeChangesNothing) {
  TTempFolder tmp;
  std::vector<std::string> inputs = MakeInputs(tmp, 2);
  ASSERT_EQ(Pack(tmp / "set", {inputs[0]}, false, false, [](TPackOptions& o) { o.Words = true; }).Code, 0);
  const auto before = Snapshot(tmp / "set");
  WriteBytes(tmp / "in1.wav", "RIFF but no sound in it at all");
  const TResult r = Pack(tmp / "set", inputs, false, false, [](TPackOptions& o) { o.Words = true; });
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("in1.wav"), std::string::npos) << r.Err;
  EXPECT_EQ(Snapshot(tmp / "set"), before);
  EXPECT_EQ(EntriesOf(tmp.Path()), (std::vector<std::string>{"in0.png", "in1.png", "in1.wav", "set"}));
}

// A recording's name may differ from its photo's in letter case, Cyrillic too: a name exactly as the
// photo's wins, then the first in byte order, whatever order the folder lists them in.
TEST(PackRun, ARecordingIsMatchedInAnyLetterCase) {
  TTempFolder tmp;
  struct TCase {
    const char* Picture;
    std::vector<std::pair<const char*, double>> Recordings;
    double Seconds;  // of the one taken
  };
  const TCase cases[] = {
      {"cat.jpg", {{"CAT.WAV", 1.0}}, 1.0},
      {"котка.png", {{"КОТКА.wav", 1.2}}, 1.2},
      {"Ёжик.png", {{"ёЖИК.Wav", 0.9}}, 0.9},
      {"dog.png", {{"DOG.wav", 1.4}, {"dog.wav", 0.6}}, 0.6},
      {"sun.png", {{"Sun.wav", 1.6}, {"SUN.wav", 0.7}}, 0.7},
  };
  std::vector<std::string> inputs;
  for (const TCase& c : cases) {
    SavePlain(tmp / c.Picture, 40, 30, 0x336699);
    inputs.push_back((tmp / c.Picture).string());
    for (const auto& [name, seconds] : c.Recordings) WriteTone(tmp / name, seconds, 8000);
  }
  const TResult r = Pack(tmp / "set", inputs);
  ASSERT_EQ(r.Code, 0) << r.Err;
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(OggSeconds(tmp / "set" / (std::to_string(i + 1) + ".ogg")), cases[i].Seconds, 0.05) << cases[i].Picture;
}

// Whatever rate and channels libsndfile reads, the set's sound is at most two channels at a rate the
// encoder and the board take, and as long as the recording.
TEST(PackRun, ARecordingAtAnyRateBecomesASoundOfTheSameLength) {
  struct TCase {
    int Rate, Channels;
    double Seconds;
    int SetRate, SetChannels;
  };
  const TCase cases[] = {
      {6000, 1, 1.0, 12000, 1},    {8000, 2, 1.0, 8000, 2},        {44100, 1, 0.5, 44100, 1},
      {48000, 4, 1.0, 48000, 1},   {192000, 2, 2.0, 192000, 2},    {352800, 2, 0.5, 176400, 2},
      {1000, 1, 1.0, 8000, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rate) + " Hz, " + std::to_string(c.Channels) + " channels");
    TTempFolder tmp;
    SavePlain(tmp / "bird.png", 40, 30, 0x336699);
    WriteTone(tmp / "bird.wav", c.Seconds, c.Rate, c.Channels);
    const TResult r = Pack(tmp / "set", {(tmp / "bird.png").string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    ExpectOgg(tmp / "set/1.ogg", c.Seconds, 0.02, c.SetRate, c.SetChannels);
  }
}

// A child's songs 1.mp3 to 12.mp3, a parent's notes beside a report: neither folder holds a set (no
// picture 1), so neither a new set nor a reset may take anything of them.
TEST(PackRun, AFolderWithoutASetIsNeitherReplacedNorEmptied) {
  TTempFolder tmp;
  const std::vector<std::string> inputs = MakeInputs(tmp, 2);
  const fs::path songs = tmp / "songs", papers = tmp / "papers";
  fs::create_directories(songs);
  fs::create_directories(papers);
  for (int n = 1; n <= 12; ++n) WriteBytes(songs / (std::to_string(n) + ".mp3"), "song " + std::to_string(n));
  for (const char* name : {"1.txt", "2.txt", "3.WAV", "report.odt"}) WriteBytes(papers / name, std::string("mine: ") + name);
  const auto songsBefore = Snapshot(songs), papersBefore = Snapshot(papers);
  for (const fs::path& folder : {songs, papers}) {
    SCOPED_TRACE(folder.filename().string());
    const TResult r = Pack(folder, inputs, true, false, [&folder](TPackOptions& o) { o.Into = folder.string(); });
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find(folder.string() + " holds no picture set (no 1.bmp) but other files (1."), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("give an empty or a new folder with --into"), std::string::npos) << r.Err;

    TPackRun run;
    run.Folder = folder.string();
    run.Options.Into = folder.string();
    std::ostringstream out, err;
    EXPECT_EQ(RunReset(run, out, err), 0);
    const std::string said = out.str();
    EXPECT_EQ(said.rfind("There is no picture set in " + folder.string() + " (no 1.bmp), so nothing in it was removed: 1.", 0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(Snapshot(songs), songsBefore);
  EXPECT_EQ(Snapshot(papers), papersBefore);
}

// Warnings, progress, the list of what was skipped, errors and the closing lines: a name's escape
// sequences and line breaks are shown, never sent to the terminal as they are.
TEST(PackRun, NamesReachTheOutputWithTheirControlsShown) {
  TTempFolder tmp;
  const fs::path photos = tmp / "photos";
  fs::create_directories(photos / "sub\ndir");
  SavePlain(tmp / "plain.png", 40, 30, 0x336699);
  fs::rename(tmp / "plain.png", photos / "a\x1b]0;owned\x07\nb.png");
  WriteBytes(photos / "notes\x1b[31m.txt", "x");
  WriteBytes(photos / "caf\xe9\xc2\x9b.doc", "x");
  WriteBytes(photos / "bad\x1b[2J.jpg", "not a picture");
  const fs::path set = tmp / "set\x1b[2J";
  const TResult r = Pack(set, {photos.string()}, false, true, [&set](TPackOptions& o) { o.Into = set.string(); });
  ASSERT_EQ(r.Code, 0) << r.Err;
  for (const std::string* text : {&r.Out, &r.Err}) {
    for (const char c : *text) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE((b >= 0x20 && b != 0x7F) || b == '\n') << "byte " << static_cast<int>(b) << " in " << Printable(*text);
    }
    EXPECT_EQ(text->find("\xc2\x9b"), std::string::npos);
  }
  const std::string shownPhotos = photos.string();
  const std::pair<const std::string*, std::string> shown[] = {
      {&r.Out, "] a\\e]0;owned\\x07\\nb.png\n"},
      {&r.Err, "warning: " + shownPhotos + "/bad\\e[2J.jpg: "},
      {&r.Err, shownPhotos + "/caf\\xe9\\u009b.doc"},
      {&r.Err, shownPhotos + "/notes\\e[31m.txt"},
      {&r.Err, "(--recursive takes them): " + shownPhotos + "/sub\\ndir\n"},
      {&r.Out, "is in " + tmp.Path().string() + "/set\\e[2J. Start the board with it: picture-board --images $'" +
                   tmp.Path().string() + "/set\\x1b[2J'\n"},
  };
  for (const auto& [text, part] : shown) EXPECT_NE(text->find(part), std::string::npos) << part << "\nin\n" << *text;
}

// A camera's name or one without letters makes no word: such a picture gets no text and nothing spoken,
// and the parent is told once for each. The closing lines say which pictures have which sound.
TEST(PackRun, NamesThatMakeNoWordAreNamedAndTheSummarySaysWhichPicturesSound) {
  TTempFolder tmp;
  const char* names[] = {"cat.jpg", "IMG_20230915_101512.jpg", "2023-06-01.png", "ball.png"};
  std::vector<std::string> inputs;
  for (const char* name : names) {
    SavePlain(tmp / name, 40, 30, 0x336699);
    inputs.push_back((tmp / name).string());
  }
  WriteTone(tmp / "cat.wav", 0.5, 8000);
  const TResult r = Pack(tmp / "set", inputs, false, true, [](TPackOptions& o) {
    o.Words = true;
    o.Say = "en";
  });
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string camera = "warning: " + inputs[1] + ": the name a camera gave it makes no word; the picture gets none",
                    digits = "warning: " + inputs[2] + ": a name without letters makes no word; the picture gets none";
  for (const std::string& w : {camera, digits}) {
    const size_t at = r.Err.find(w);
    EXPECT_NE(at, std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find(w, at + 1), std::string::npos) << "said twice: " << r.Err;
  }
  EXPECT_EQ(r.Err.find("cat.jpg"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("ball.png"), std::string::npos) << r.Err;
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    const fs::path set = tmp / "set";
    const std::string text = std::to_string(n) + ".txt", sound = std::to_string(n) + ".ogg";
    switch ((n - 1) % 4) {
      case 0:
        EXPECT_EQ(ReadBytes(set / text), "cat\n");
        EXPECT_NEAR(OggSeconds(set / sound), 0.5, 0.05);
        break;
      case 3:
        EXPECT_EQ(ReadBytes(set / text), "ball\n");
        EXPECT_GT(OggSeconds(set / sound), 0.2);
        break;
      default:
        EXPECT_FALSE(fs::exists(set / text));
        EXPECT_FALSE(fs::exists(set / sound));
    }
  }
  EXPECT_NE(r.Out.find("\nWith a recording: 1,5,9,13,17 cat.jpg\n"
                       "With the word spoken: 4,8,12,16,20 ball.png\n"
                       "Without sound: 2,6,10,14,18 IMG_20230915_101512.jpg; 3,7,11,15,19 2023-06-01.png\n"
                       "The set of 20 pictures is in "),
            std::string::npos)
      << r.Out;

  // One picture fills the set: its numbers as a run. Without --words or --say no word is wanted, so
  // nothing is said of a camera's name.
  const TResult one = Pack(tmp / "one", {inputs[1]}, false, true);
  ASSERT_EQ(one.Code, 0) << one.Err;
  EXPECT_EQ(one.Err.find("makes no word"), std::string::npos) << one.Err;
  EXPECT_EQ(one.Out.find("sound"), std::string::npos) << one.Out;
  WriteTone(tmp / "IMG_20230915_101512.WAV", 0.5, 8000);
  const TResult recorded = Pack(tmp / "one", {inputs[1]}, false, true, [](TPackOptions& o) { o.Say = "en"; });
  ASSERT_EQ(recorded.Code, 0) << recorded.Err;
  EXPECT_EQ(recorded.Err.find("makes no word"), std::string::npos) << recorded.Err;
  EXPECT_NE(recorded.Out.find("\nWith a recording: 1-20 IMG_20230915_101512.jpg\nThe set"), std::string::npos)
      << recorded.Out;
}

}  // namespace
