// The tool as a program, against files that try to exhaust it or to make it read what it does not mean:
// each is refused at once, in bounded memory, and the set stays as it was. Also its signals, the staging
// folders that killed runs leave, and a set on the root of a mounted drive.
#include <sys/file.h>
#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "PackFixtures.h"
#include "ToolRun.h"
#include "pack/PictureSound.h"

namespace {

std::string Be32(uint32_t V) {
  return {static_cast<char>(V >> 24), static_cast<char>(V >> 16), static_cast<char>(V >> 8), static_cast<char>(V)};
}

uint32_t Crc32(const std::string& Bytes) {
  uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : Bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string Saved(const vips::VImage& Img, const char* Suffix, vips::VOption* Options = nullptr) {
  void* buf = nullptr;
  size_t size = 0;
  Img.write_to_buffer(Suffix, &buf, &size, Options);
  std::string bytes(static_cast<const char*>(buf), size);
  g_free(buf);
  return bytes;
}

vips::VImage Plain(int W, int H, int Bands) {
  return vips::VImage::black(W, H, vips::VImage::option()->set("bands", Bands)).linear(1.0, 128.0).cast(VIPS_FORMAT_UCHAR);
}

// A small JPEG whose frame header claims Width x Height.
std::string JpegClaiming(bool Progressive, uint16_t Width, uint16_t Height) {
  std::string j = Saved(Plain(64, 64, 3), ".jpg", vips::VImage::option()->set("interlace", Progressive));
  for (size_t i = 2; i + 9 < j.size();) {
    const auto m = static_cast<unsigned char>(j[i + 1]);
    const size_t len = static_cast<unsigned char>(j[i + 2]) * 256u + static_cast<unsigned char>(j[i + 3]);
    if (m == 0xC0 || m == 0xC2) {
      j[i + 5] = static_cast<char>(Height >> 8);
      j[i + 6] = static_cast<char>(Height);
      j[i + 7] = static_cast<char>(Width >> 8);
      j[i + 8] = static_cast<char>(Width);
      return j;
    }
    i += 2 + len;
  }
  ADD_FAILURE() << "no frame header";
  return j;
}

// A small GIF whose screen and frame claim Size x Size.
std::string GifClaiming(uint16_t Size) {
  std::string g = Saved(Plain(16, 16, 3), ".gif");
  auto le16 = [&](size_t At) {
    g[At] = static_cast<char>(Size);
    g[At + 1] = static_cast<char>(Size >> 8);
  };
  le16(6);
  le16(8);
  size_t i = 13;
  if (g[10] & 0x80) i += 3u << ((g[10] & 7) + 1);
  while (i < g.size() && g[i] == 0x21) {  // extensions before the frame
    i += 2;
    while (i < g.size() && g[i] != 0) i += static_cast<unsigned char>(g[i]) + 1u;
    ++i;
  }
  EXPECT_EQ(g[i], 0x2C);
  le16(i + 5);
  le16(i + 7);
  return g;
}

// A small interlaced 16-bit RGBA PNG whose header claims Size x Size.
std::string InterlacedPngClaiming(uint32_t Size) {
  vips::VImage img = Plain(16, 16, 4).cast(VIPS_FORMAT_USHORT).copy(
      vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
  std::string p = Saved(img, ".png", vips::VImage::option()->set("interlace", true)->set("bitdepth", 16));
  p.replace(16, 8, Be32(Size) + Be32(Size));
  p.replace(29, 4, Be32(Crc32(p.substr(12, 17))));
  return p;
}

// The middle pixel of a set's picture as 0xRRGGBB: 24-bit rows, bottom-up, from offset 54.
uint32_t MiddleOf(const std::string& Bmp) {
  const int w = 236, h = 196;
  const size_t row = (w * 3 + 3) / 4 * 4;
  const size_t at = 54 + static_cast<size_t>(h - 1 - h / 2) * row + (w / 2) * 3;
  if (Bmp.size() < at + 3) return 0xFFFFFFFF;
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(Bmp[at + i])); };
  return b(2) << 16 | b(1) << 8 | b(0);
}

struct THostile {
  const char* Name;
  std::string Bytes;  // empty: made otherwise
  const char* Reason;
};

TEST(HostileInput, EachIsRefusedAtOnceInBoundedMemoryAndTheSetStays) {
  TTempFolder tmp;
  SavePlain(tmp / "good.png", 300, 200, 0x336699);
  const fs::path set = tmp / "set";
  ASSERT_EQ(RunTool({"--into", set.string(), (tmp / "good.png").string()}).Code, 0);
  const auto before = Snapshot(set);
  const auto beforeDoubles = Snapshot(set / "2x");

  const vips::VImage small = Plain(8, 8, 3);
  small.write_to_file((tmp / "picture.vips").c_str());
  ASSERT_EQ(mkfifo((tmp / "pipe.jpg").c_str(), 0600), 0);
  const THostile cases[] = {
      {"screen.gif", GifClaiming(23000), "would need"},
      {"deep.png", InterlacedPngClaiming(23000), "would need"},
      {"progressive.jpg", JpegClaiming(true, 23000, 23000), "would need"},
      {"strip.jpg", JpegClaiming(false, 65000, 8000), "ends early"},
      {"paper.jpg", "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n", "not a kind of picture this tool reads (Pdf)"},
      {"huge.jpg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"><rect width=\"9\" height=\"9\"/></svg>",
       "too big to be a photo"},
      {"picture.vips", "", "not a kind of picture this tool reads (Vips)"},
      {"grey.ppm", "P2\n2 2\n255\n0 1 2 3\n", "not a kind of picture this tool reads (Ppm)"},
      {"table.png", "2 2\n1 2\n3 4\n", "not a kind of picture this tool reads (Matrix)"},
      {"pipe.jpg", "", "a named pipe"},
      {"/dev/zero", "", "a character device"},
  };
  for (const THostile& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = c.Name[0] == '/' ? std::string(c.Name) : (tmp / c.Name).string();
    if (!c.Bytes.empty()) WriteBytes(file, c.Bytes);
    const TRun r = RunTool({"--into", set.string(), file});
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_NE(r.Err.find(file + ": "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << r.Err;
#ifndef __SANITIZE_ADDRESS__  // a sanitized debug build starts several times slower
    EXPECT_LT(r.Seconds, 1.0);
#endif
    RecordProperty(std::string(c.Name[0] == '/' ? c.Name + 1 : c.Name) + "_ms", static_cast<int>(r.Seconds * 1000));
    EXPECT_LT(r.PeakKiB, 1024L * 1024) << "KiB";
    EXPECT_EQ(Snapshot(set), before);
    EXPECT_EQ(Snapshot(set / "2x"), beforeDoubles);
  }
  // Nothing of the tool's is left beside the set.
  for (const std::string& name : EntriesOf(tmp.Path())) EXPECT_NE(name[0], '.') << name;
}

// A recording is opened as the pictures are: a pipe named like one (which would wait for a writer
// forever) or a link to a device is refused at once, named, and the run changes nothing.
TEST(HostileInput, ARecordingThatIsNotAPlainFileIsRefusedAtOnce) {
  const std::tuple<const char*, const char*, const char*> cases[] = {{"cat.wav", "pipe", "It is not a regular file."},
                                                                      {"CAT.OGG", "pipe", "It is not a regular file."},
                                                                      {"cat.mp3", "device", "It is not a regular file."},
                                                                      {"cat.flac", "huge", "It is too large."}};
  for (const auto& [name, kind, why] : cases) {
    SCOPED_TRACE(name);
    TTempFolder tmp;
    SavePlain(tmp / "cat.jpg", 64, 48, 0x336699);
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(mkfifo((tmp / name).c_str(), 0600), 0);
    } else if (std::string(kind) == "huge") {
      // Sparse: past the size a recording may have, without writing a byte of it.
      WriteBytes(tmp / name, "fLaC");
      fs::resize_file(tmp / name, static_cast<uintmax_t>(kMaxRecordingBytes) + 1);
    } else {
      fs::create_symlink("/dev/zero", tmp / name);
    }
    TRunSetting setting;
    setting.TimeoutSeconds = 10;
    const TRun r = RunTool({"--into", (tmp / "set").string(), tmp.Path().string()}, setting);
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_NE(r.Err.find((tmp / name).string() + "\". " + why), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("the set was not changed"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(tmp / "set"));
  }
}

// A drawing may point at other files; read from memory, it reaches none of them.
TEST(HostileInput, ADrawingNamedAsAPhotoIsReadAsADrawingWithoutTheFilesItPointsAt) {
  TTempFolder tmp;
  SavePlain(tmp / "red.png", 64, 64, 0xFF0000);
  WriteBytes(tmp / "drawing.jpg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" "
             "height=\"64\"><rect width=\"64\" height=\"64\" fill=\"#00ff00\"/><image width=\"64\" height=\"64\" "
             "xlink:href=\"" + (tmp / "red.png").string() + "\"/><image width=\"64\" height=\"64\" "
             "xlink:href=\"red.png\"/></svg>");
  const TRun r = RunTool({"--into", (tmp / "set").string(), (tmp / "drawing.jpg").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Green, not the red of the file beside it.
  EXPECT_EQ(MiddleOf(ReadBytes(tmp / "set/1.bmp")), 0x00FF00u);
}

// Twenty inputs so that a run lasts long enough to be stopped at different moments.
std::vector<std::string> Photos(const TTempFolder& Tmp, int Count) {
  std::vector<std::string> files;
  for (int i = 0; i < Count; ++i) {
    const fs::path f = Tmp / ("photo" + std::to_string(i) + ".jpg");
    SavePlain(f, 1600, 1200, 0x102030u * static_cast<uint32_t>(i + 1));
    files.push_back(f.string());
  }
  return files;
}

TEST(HostileInput, ATerminationSignalAtAnyMomentLeavesAWholeSetAndNoStagingFolder) {
  TTempFolder tmp;
  const fs::path set = tmp / "set";
  std::vector<std::string> args{"--into", set.string()};
  const std::vector<std::string> photos = Photos(tmp, 20);
  args.insert(args.end(), photos.begin(), photos.end());
  ASSERT_EQ(RunTool(args).Code, 0);
  const double whole = RunTool(args).Seconds;
  const std::pair<int, int> signals[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};
  int stopped = 0;
  for (int step = 0; step < 12; ++step) {
    const auto [sig, code] = signals[step % 3];
    SCOPED_TRACE(step);
    const auto delay = std::chrono::duration<double>(whole * (step + 0.5) / 12);
    const TRun r = RunTool(args, [&, sig = sig](pid_t Pid) {
      std::this_thread::sleep_for(delay);
      kill(Pid, sig);
    });
    if (r.Code == 0) continue;  // done before the signal came
    // A signal that comes while the program is still being loaded ends it before it can listen.
    if (r.Signal != sig) {
      ++stopped;
      EXPECT_EQ(r.Code, code) << r.Err;
      EXPECT_NE(r.Err.find("picture-board-pack: stopped"), std::string::npos) << r.Err;
    }
    EXPECT_EQ(EntriesOf(tmp.Path()).size(), 21u) << "something beside the set";
    EXPECT_EQ(EntriesOf(set).size(), 21u);
    EXPECT_EQ(EntriesOf(set / "2x").size(), 20u);
  }
  EXPECT_GT(stopped, 6);
}

TEST(HostileInput, StagingFoldersLeftByKilledRunsGoUnlessARunningToolHoldsThem) {
  TTempFolder tmp;
  SavePlain(tmp / "good.png", 300, 200, 0x336699);
  const fs::path set = tmp / "images";
  // As a killed run leaves them: one with pictures, one emptied, one that another run still holds, and
  // one into which something else was put.
  for (const char* name : {".images.new-AAAAAA", ".images.old-BBBBBB", ".images.new-CCCCCC", ".images.new-DDDDDD"})
    fs::create_directories(tmp / name / "2x");
  WriteBytes(tmp / ".images.new-AAAAAA/3.bmp", "x");
  WriteBytes(tmp / ".images.new-AAAAAA/2x/3.bmp", "x");
  WriteBytes(tmp / ".images.new-DDDDDD/notes.txt", "mine");
  const int held = open((tmp / ".images.new-CCCCCC").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const TRun r = RunTool({"--into", set.string(), (tmp / "good.png").string()});
  close(held);
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(EntriesOf(tmp.Path()),
            (std::vector<std::string>{".images.new-CCCCCC", ".images.new-DDDDDD", "good.png", "images"}));
  EXPECT_EQ(ReadBytes(tmp / ".images.new-DDDDDD/notes.txt"), "mine");
}

// The root of a mounted drive cannot be swapped whole: the pictures are replaced in it, one by one.
TEST(HostileInput, ASetOnTheRootOfAMountedDrive) {
  if (system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace may be made here";
  TTempFolder tmp;
  SavePlain(tmp / "a.png", 300, 200, 0x336699);
  SavePlain(tmp / "b.png", 200, 300, 0x993366);
  fs::create_directory(tmp / "drive");
  // In a mount namespace of its own, so that the mount goes with the test.
  const std::string exe = PB_PACK_EXE;
  const std::string drive = (tmp / "drive").string();
  const std::string script = "mount -t tmpfs tmpfs '" + drive + "' && printf x > '" + drive + "/1.BMP' && '" + exe +
                             "' --into '" + drive + "' '" + (tmp / "a.png").string() + "' && '" + exe + "' --into '" +
                             drive + "' '" + (tmp / "b.png").string() + "' && ls -A '" + drive + "' '" + drive +
                             "/2x' | wc -l > '" + (tmp / "count").string() + "' && cat '" + drive + "/7.bmp' > '" +
                             (tmp / "seven").string() + "'";
  ASSERT_EQ(system(("unshare -rm sh -c \"" + script + "\" 2>" + (tmp / "err").string()).c_str()), 0)
      << ReadBytes(tmp / "err");
  // Twenty pictures and 2x, a line for the folder name, and its twenty pictures: the odd 1.BMP went with the
  // old set and nothing of the tool's stayed.
  EXPECT_EQ(ReadBytes(tmp / "count"), "44\n");
  EXPECT_EQ(MiddleOf(ReadBytes(tmp / "seven")), 0x993366u) << "picture 7 is the second run's";
}

}  // namespace
