/*
 * Turns a recording or a typed word into Ogg Vorbis bytes held in memory, and finds the recording
 * or the word that belongs to a picture from file names. Both sound paths collect interleaved
 * float samples and end in EncodeOgg. A recording is decoded by libsndfile through callbacks on an
 * already opened file and reshaped piece by piece, while espeak-ng hands its samples to a callback
 * that appends them to a buffer shared through a file-level pointer. That pointer has no lock, so
 * calls that speak must not overlap.
 */
#include "pack/PictureSound.h"

#include <espeak-ng/speak_lib.h>
#include <espeak-ng/espeak_ng.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "pack/Utf8Names.h"
#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

namespace {

// Where libsndfile's virtual input or output stands in a file; Self gives the file's Size, Read and Write.
template <class Self>
struct TVirtualFile {
  sf_count_t Position = 0;

  // The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. Self is still incomplete
  // where the base is instantiated, but its members are looked up only when this body is.
  static SF_VIRTUAL_IO Io() { return {&Length, &Seek, &Self::Read, &Self::Write, &Tell}; }
  // User must have been passed to sf_open_virtual as a pointer to Self itself, since a void
  // pointer is cast back without any check.
  static Self* Of(void* User) { return static_cast<Self*>(User); }
  static sf_count_t Length(void* User) { return static_cast<sf_count_t>(Of(User)->Size()); }
  static sf_count_t Seek(sf_count_t Offset, int Whence, void* User) {
    Self* f = Of(User);
    const sf_count_t base = Whence == SEEK_SET ? 0 : Whence == SEEK_CUR ? f->Position : Length(User);
    // A seek before the start stops at 0; one past the end is kept as it is.
    f->Position = std::max<sf_count_t>(0, base + Offset);
    return f->Position;
  }
  static sf_count_t Tell(void* User) { return Of(User)->Position; }
};

// An Ogg file made in memory.
struct TMemoryFile : TVirtualFile<TMemoryFile> {
  std::string Bytes;

  size_t Size() const { return Bytes.size(); }
  static sf_count_t Read(void* Ptr, sf_count_t Count, void* User) {
    TMemoryFile* f = Of(User);
    // Cut to what is left: with 10 bytes and Position 8, a request for 4 gives 2. At or past the
    // end the result is 0, which the library takes as the end.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(Count, Length(User) - f->Position));
    std::memcpy(Ptr, f->Bytes.data() + f->Position, static_cast<size_t>(n));
    f->Position += n;
    return n;
  }
  static sf_count_t Write(const void* Ptr, sf_count_t Count, void* User) {
    TMemoryFile* f = Of(User);
    const auto end = static_cast<size_t>(f->Position + Count);
    // Grows but does not shrink, so going back to overwrite earlier bytes keeps those after them.
    // A gap left by a seek past the end is filled with zeros.
    if (f->Bytes.size() < end) f->Bytes.resize(end);
    std::memcpy(f->Bytes.data() + f->Position, Ptr, static_cast<size_t>(Count));
    f->Position += Count;
    return Count;
  }
};

// A recording read through the descriptor that TFileReader opened and checked.
struct TRecordingFile : TVirtualFile<TRecordingFile> {
  explicit TRecordingFile(const TFileReader& Reader) : File(Reader) {}
  const TFileReader& File;
  std::string ReadError;  // the library sees only an end; the reason is told from here

  uint64_t Size() const { return File.Size(); }
  static sf_count_t Read(void* Ptr, sf_count_t Count, void* User) {
    TRecordingFile* f = Of(User);
    // Count is cast to unsigned below, where a negative one would become a huge length.
    if (Count <= 0) return 0;
    try {
      const auto n = static_cast<sf_count_t>(
          f->File.ReadAt(static_cast<uint64_t>(f->Position), Ptr, static_cast<uint64_t>(Count)));
      f->Position += n;
      return n;
    } catch (const std::exception& e) {  // a read error: no exception may cross the library
      f->ReadError = e.what();
      return 0;
    }
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
};

// Samples (interleaved floats) as an Ogg Vorbis file. Written a piece at a time: the encoder keeps a
// whole call's samples on the stack.
std::string EncodeOgg(const std::vector<float>& Samples, int Rate, int Channels, const std::string& What) {
  SF_VIRTUAL_IO io = TMemoryFile::Io();
  TMemoryFile out;
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = Channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  // Without a handle, sf_strerror(nullptr) gives the reason of the failed open.
  if (!sf) throw EPackError(Fill(Tr("{}: cannot make its sound ({})"), {What, sf_strerror(nullptr)}));
  constexpr sf_count_t kPiece = 4096;
  // A frame is one sample for each channel: 8 floats in stereo are 4 frames.
  const sf_count_t frames = static_cast<sf_count_t>(Samples.size() / static_cast<size_t>(Channels));
  std::string error;
  for (sf_count_t done = 0; done < frames && error.empty();) {
    const sf_count_t n = std::min(kPiece, frames - done);
    if (sf_writef_float(sf, Samples.data() + done * Channels, n) != n) error = sf_strerror(sf);
    done += n;
  }
  // Closing makes the encoder write out what it still holds, so out.Bytes is complete only after
  // this. It also comes before the throw, so that a failed write does not leak the handle.
  sf_close(sf);
  if (!error.empty()) throw EPackError(Fill(Tr("{}: cannot make its sound ({})"), {What, error}));
  return out.Bytes;
}

// The rates a set's sound keeps; others are brought within them by a whole factor.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

// A recording's frames turned into at most two channels at a rate the encoder and the board take.
class TSoundShaper {
 public:
  // Both factors round up, and at most one is above 1. 400000 Hz gives FDown 3 and a rate of
  // 133333; 3000 Hz gives FUp 3 and 9000. Rate and Channels must be at least 1, as both are
  // divided by. FSum is sized from FOutChannels, so that field has to stay declared before it.
  TSoundShaper(int Rate, int Channels)
      : FInChannels(Channels), FOutChannels(Channels > 2 ? 1 : Channels),
        FDown(Rate > kHighestRate ? (Rate + kHighestRate - 1) / kHighestRate : 1),
        FUp(Rate < kLowestRate ? (kLowestRate + Rate - 1) / Rate : 1), FSum(static_cast<size_t>(FOutChannels)) {}

  int Rate(int InRate) const { return FDown > 1 ? (InRate + FDown / 2) / FDown : InRate * FUp; }
  int Channels() const { return FOutChannels; }

  // FSum and FSummed carry over between calls, so a recording may be cut into pieces anywhere
  // without changing the result. A last group of fewer than FDown frames is not put out.
  void Add(const float* Frames, sf_count_t Count, std::vector<float>& Out) {
    for (sf_count_t i = 0; i < Count; ++i) {
      const float* in = Frames + i * FInChannels;
      for (int c = 0; c < FOutChannels; ++c) {
        float v = in[c];
        if (FOutChannels != FInChannels) {  // many channels mixed into one
          v = 0;
          for (int k = 0; k < FInChannels; ++k) v += in[k];
          v /= static_cast<float>(FInChannels);
        }
        FSum[static_cast<size_t>(c)] += v;
      }
      if (++FSummed < FDown) continue;
      // A fast rate: the mean of each FDown frames; a slow one: each frame FUp times.
      for (int u = 0; u < FUp; ++u)
        for (float& s : FSum) Out.push_back(s / static_cast<float>(FDown));
      std::fill(FSum.begin(), FSum.end(), 0.0f);
      FSummed = 0;
    }
  }

 private:
  int FInChannels, FOutChannels, FDown, FUp;
  std::vector<float> FSum;
  int FSummed = 0;
};

// Case-folded ASCII prefixes that cameras, phones and screenshot tools start their names with.
constexpr const char* kCameraPrefixes[] = {"img",   "imgp",       "dsc",         "dscn",           "dscf",
                                           "pxl",   "vid",        "mvimg",       "pano",           "gopr",
                                           "dji",   "screenshot", "screen shot", "whatsapp image", "whatsapp video"};

bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// Text without its bracketed parts that hold no letter: the "(1)" or "[2]" of a copy.
std::string WithoutEmptyBrackets(const std::string& Text) {
  // A bracket without its partner, or with a letter inside, is copied as it is: "ball (1)" becomes
  // "ball " and "cat (big)" stays.
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char close = Text[i] == '(' ? ')' : Text[i] == '[' ? ']' : '\0';
    if (close) {
      const size_t end = Text.find(close, i + 1);
      if (end != std::string::npos && !HasLetter(std::string_view(Text).substr(i + 1, end - i - 1))) {
        i = end;
        continue;
      }
    }
    out += Text[i];
  }
  return out;
}

}  // namespace

fs::path SoundBeside(const fs::path& Picture) {
  std::error_code ec;
  const std::string stem = Picture.stem().string();
  const std::string folded = FoldCase(stem);
  // A bare file name has no parent path, and an empty path cannot be listed.
  const fs::path folder = Picture.has_parent_path() ? Picture.parent_path() : fs::path(".");
  std::vector<fs::path> exact, any;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code fec;
    if (!HasPictureSuffix(p, SoundSuffixes()) || FoldCase(p.stem().string()) != folded || it->is_directory(fec))
      continue;
    (p.stem() == stem ? exact : any).push_back(p);
  }
  // The smallest path is taken because a folder is listed in no particular order. A listing that
  // fails part-way leaves the matches found so far.
  for (std::vector<fs::path>* list : {&exact, &any})
    if (!list->empty()) return *std::min_element(list->begin(), list->end());
  return {};
}

bool IsCameraName(const fs::path& File) {
  const std::string stem = FoldCase(File.stem().string());
  // A prefix counts only when no letter follows: "img_1" is a camera's name, "imgur" is not. That
  // is why "dscn" stands beside "dsc", which the "n" of "dscn0042" would rule out.
  for (const std::string_view prefix : kCameraPrefixes)
    if (stem.starts_with(prefix) && (stem.size() == prefix.size() || !IsAsciiLetter(stem[prefix.size()]))) return true;
  return false;
}

std::string WordFromFileName(const fs::path& File) {
  if (IsCameraName(File)) return {};
  std::string word;
  for (const char c : WithoutEmptyBrackets(File.stem().string())) {
    if (c >= '0' && c <= '9') continue;
    const char ch = c == '_' || c == '-' ? ' ' : c;
    // Drops leading and doubled spaces. Digits are skipped before this test, so "cat_2_dog" gives
    // "cat dog" with one space.
    if (ch == ' ' && (word.empty() || word.back() == ' ')) continue;
    word += ch;
  }
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return HasLetter(word) ? word : std::string();
}

std::string SoundToOgg(const fs::path& File, bool* Cut) {
  const std::string name = File.string();
  // Optional so that it can be built inside the try and still outlive the block: source keeps a
  // reference to it until the handle is closed.
  std::optional<TFileReader> file;
  try {
    file.emplace(name, kMaxRecordingBytes);
  } catch (const EFOpenError& e) {
    throw EPackError(e.what());
  }
  TRecordingFile source(*file);
  SF_VIRTUAL_IO io = TRecordingFile::Io();
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (!sf) throw EPackError(Fill(Tr("{}: not a sound this tool can read ({})"), {name, sf_strerror(nullptr)}));
  std::vector<float> samples;
  std::string error;
  int rate = 0, channels = 0;
  // Checked before the shaper is made, which divides by both numbers.
  if (info.channels < 1 || info.samplerate < 1) {
    error = Fill(Tr("{} channels at {} Hz"), {std::to_string(info.channels), std::to_string(info.samplerate)});
  } else {
    TSoundShaper shaper(info.samplerate, info.channels);
    rate = shaper.Rate(info.samplerate);
    channels = shaper.Channels();
    // At 44100 Hz this is 1323000 frames, counted at the recording's own rate, before the shaper
    // changes it.
    const auto maxFrames = static_cast<sf_count_t>(kMaxSetSoundSeconds * info.samplerate);
    std::vector<float> piece(4096 * static_cast<size_t>(info.channels));
    sf_count_t total = 0;
    while (total < maxFrames) {
      const sf_count_t got = sf_readf_float(sf, piece.data(), std::min<sf_count_t>(4096, maxFrames - total));
      if (got <= 0) break;
      shaper.Add(piece.data(), got, samples);
      total += got;
    }
    // A read that failed is named as such, not taken for a short or empty sound.
    if (!source.ReadError.empty()) error = source.ReadError;
    else if (samples.empty()) error = sf_error(sf) != SF_ERR_NO_ERROR ? sf_strerror(sf) : Tr("it holds no sound");
    // Reaching the limit does not tell whether the sound ended just there, so one more frame is
    // tried. It may overwrite piece, whose frames are in samples by now.
    if (Cut) *Cut = total == maxFrames && sf_readf_float(sf, piece.data(), 1) > 0;
  }
  sf_close(sf);
  if (!error.empty()) throw EPackError(Fill(Tr("{}: not a sound this tool can read ({})"), {name, error}));
  return EncodeOgg(samples, rate, channels, name);
}

namespace {

// Where Collect puts its samples; set only while SpeakToOgg is synthesising, and null otherwise.
std::vector<short>* gSpoken = nullptr;

// May be called several times for one word, and without samples at the end. Returning 0 lets the
// synthesis go on.
int Collect(short* Samples, int Count, espeak_EVENT*) {
  if (gSpoken && Samples && Count > 0) gSpoken->insert(gSpoken->end(), Samples, Samples + Count);
  return 0;
}

}  // namespace

std::string SpeakToOgg(const std::string& Word, const std::string& Language) {
  // Runs once in the process, and a failure is remembered: later calls throw without trying again.
  // The path has to be set before espeak-ng loads its data from there.
  static const bool ready = [] {
    espeak_ng_InitializePath(nullptr);
    if (espeak_ng_Initialize(nullptr) != ENS_OK) return false;
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
    espeak_SetSynthCallback(&Collect);
    return true;
  }();
  if (!ready) throw EPackError(Tr("the speech synthesiser espeak-ng cannot start"));
  if (espeak_ng_SetVoiceByName(Language.c_str()) != ENS_OK)
    throw EPackError(Fill(Tr("the speech synthesiser has no voice for the language '{}'"), {Language}));
  std::vector<short> spoken;
  gSpoken = &spoken;
  // The size includes the closing zero byte of the text.
  const espeak_ng_STATUS status = espeak_ng_Synthesize(Word.c_str(), Word.size() + 1, 0, POS_CHARACTER, 0,
                                                       espeakCHARS_UTF8, nullptr, nullptr);
  // Waits until the speech is done, so that no callback can come after gSpoken is cleared and
  // spoken goes out of scope.
  espeak_ng_Synchronize();
  gSpoken = nullptr;
  if (status != ENS_OK || spoken.empty())
    throw EPackError(Fill(Tr("the speech synthesiser could not say '{}'"), {Word}));
  std::vector<float> samples(spoken.size());
  // Scales 16-bit samples to the range libsndfile expects of floats: -32768 becomes -1.0 and 16384
  // becomes 0.5.
  std::transform(spoken.begin(), spoken.end(), samples.begin(), [](short s) { return static_cast<float>(s) / 32768.0f; });
  return EncodeOgg(samples, espeak_ng_GetSampleRate(), 1, Word);
}
