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

// A mono 16-bit WAV of Seconds of a tone, written by libsndfile.
void WriteTone(const fs::path& File, double Seconds, int Rate = 44100) {
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(File.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr);
  std::vector<short> samples(static_cast<size_t>(Seconds * Rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(8000 * std::sin(i * 0.06));
  sf_write_short(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(sf);
}

// Seconds of sound in an Ogg Vorbis file, or -1 when it is not one.
double OggSeconds(const fs::path& File) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(File.c_str(), SFM_READ, &info);
  if (!sf) return -1;
  const bool vorbis = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
  // The frame count of compressed files may be an estimate: count what is read.
  std::vector<float> piece(4096 * static_cast<size_t>(info.channels));
  sf_count_t frames = 0, got = 0;
  while ((got = sf_readf_float(sf, piece.data(), 4096)) > 0) frames += got;
  sf_close(sf);
  return vorbis ? static_cast<double>(frames) / info.samplerate : -1;
}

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
      {"big_red_ball.jpg", "big red ball"}, {"котка_3.JPG", "котка"}, {"IMG_4501.HEIC", "IMG"},
      {"2023-06-01 beach.png", "beach"},    {"12345.jpg", ""},       {"__a--b__.png", "a b"},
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

}  // namespace
