#include "pack/PictureSound.h"

#include <espeak-ng/speak_lib.h>
#include <espeak-ng/espeak_ng.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

namespace {

// An Ogg file made in memory through libsndfile's virtual input and output.
struct TMemoryFile {
  std::string Bytes;
  sf_count_t Position = 0;

  static sf_count_t Length(void* User) { return static_cast<sf_count_t>(static_cast<TMemoryFile*>(User)->Bytes.size()); }
  static sf_count_t Seek(sf_count_t Offset, int Whence, void* User) {
    auto* f = static_cast<TMemoryFile*>(User);
    const sf_count_t base = Whence == SEEK_SET ? 0 : Whence == SEEK_CUR ? f->Position : Length(User);
    f->Position = std::max<sf_count_t>(0, base + Offset);
    return f->Position;
  }
  static sf_count_t Read(void* Ptr, sf_count_t Count, void* User) {
    auto* f = static_cast<TMemoryFile*>(User);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(Count, Length(User) - f->Position));
    std::memcpy(Ptr, f->Bytes.data() + f->Position, static_cast<size_t>(n));
    f->Position += n;
    return n;
  }
  static sf_count_t Write(const void* Ptr, sf_count_t Count, void* User) {
    auto* f = static_cast<TMemoryFile*>(User);
    const auto end = static_cast<size_t>(f->Position + Count);
    if (f->Bytes.size() < end) f->Bytes.resize(end);
    std::memcpy(f->Bytes.data() + f->Position, Ptr, static_cast<size_t>(Count));
    f->Position += Count;
    return Count;
  }
  static sf_count_t Tell(void* User) { return static_cast<TMemoryFile*>(User)->Position; }
};

// Samples (interleaved floats) as an Ogg Vorbis file.
std::string EncodeOgg(const std::vector<float>& Samples, int Rate, int Channels, const std::string& What) {
  SF_VIRTUAL_IO io{&TMemoryFile::Length, &TMemoryFile::Seek, &TMemoryFile::Read, &TMemoryFile::Write,
                   &TMemoryFile::Tell};
  TMemoryFile out;
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = Channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  if (!sf) throw EPackError(Fill(Tr("{}: cannot make its sound ({})"), {What, sf_strerror(nullptr)}));
  const sf_count_t frames = static_cast<sf_count_t>(Samples.size() / static_cast<size_t>(Channels));
  const sf_count_t written = sf_writef_float(sf, Samples.data(), frames);
  const std::string error = written == frames ? std::string() : sf_strerror(sf);
  sf_close(sf);
  if (!error.empty()) throw EPackError(Fill(Tr("{}: cannot make its sound ({})"), {What, error}));
  return out.Bytes;
}

}  // namespace

fs::path SoundBeside(const fs::path& Picture) {
  std::error_code ec;
  const std::string stem = Picture.stem().string();
  const fs::path folder = Picture.has_parent_path() ? Picture.parent_path() : fs::path(".");
  // Exactly as written first, then any letter case.
  for (const std::string& ending : SoundSuffixes()) {
    const fs::path exact = folder / (stem + ending);
    if (fs::is_regular_file(exact, ec)) return exact;
  }
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.stem() == stem && HasPictureSuffix(p, SoundSuffixes()) && it->is_regular_file(ec)) return p;
  }
  return {};
}

std::string WordFromFileName(const fs::path& File) {
  std::string word;
  for (const char c : File.stem().string()) {
    if (c >= '0' && c <= '9') continue;
    const char ch = c == '_' || c == '-' ? ' ' : c;
    if (ch == ' ' && (word.empty() || word.back() == ' ')) continue;
    word += ch;
  }
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

std::string SoundToOgg(const fs::path& File, bool* Cut) {
  const std::string name = File.string();
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EPackError(Fill(Tr("{}: cannot be read"), {name}));
  SF_INFO info{};
  SNDFILE* sf = sf_open(name.c_str(), SFM_READ, &info);
  if (!sf) throw EPackError(Fill(Tr("{}: not a sound this tool can read ({})"), {name, sf_strerror(nullptr)}));
  std::vector<float> samples;
  std::string error;
  if (info.channels < 1 || info.channels > 2 || info.samplerate < 8000 || info.samplerate > 192000) {
    error = Fill(Tr("{} channels at {} Hz"), {std::to_string(info.channels), std::to_string(info.samplerate)});
  } else {
    const auto maxFrames = static_cast<sf_count_t>(kMaxSetSoundSeconds * info.samplerate);
    std::vector<float> piece(4096 * static_cast<size_t>(info.channels));
    sf_count_t total = 0;
    while (total < maxFrames) {
      const sf_count_t got = sf_readf_float(sf, piece.data(), std::min<sf_count_t>(4096, maxFrames - total));
      if (got <= 0) break;
      samples.insert(samples.end(), piece.begin(), piece.begin() + got * info.channels);
      total += got;
    }
    if (total == 0) error = sf_error(sf) != SF_ERR_NO_ERROR ? sf_strerror(sf) : Tr("it holds no sound");
    if (Cut) *Cut = total == maxFrames && sf_readf_float(sf, piece.data(), 1) > 0;
  }
  sf_close(sf);
  if (!error.empty()) throw EPackError(Fill(Tr("{}: not a sound this tool can read ({})"), {name, error}));
  return EncodeOgg(samples, info.samplerate, info.channels, name);
}

namespace {

std::vector<short>* gSpoken = nullptr;

int Collect(short* Samples, int Count, espeak_EVENT*) {
  if (gSpoken && Samples && Count > 0) gSpoken->insert(gSpoken->end(), Samples, Samples + Count);
  return 0;
}

}  // namespace

std::string SpeakToOgg(const std::string& Word, const std::string& Language) {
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
  const espeak_ng_STATUS status = espeak_ng_Synthesize(Word.c_str(), Word.size() + 1, 0, POS_CHARACTER, 0,
                                                       espeakCHARS_UTF8, nullptr, nullptr);
  espeak_ng_Synchronize();
  gSpoken = nullptr;
  if (status != ENS_OK || spoken.empty())
    throw EPackError(Fill(Tr("the speech synthesiser could not say '{}'"), {Word}));
  std::vector<float> samples(spoken.size());
  std::transform(spoken.begin(), spoken.end(), samples.begin(), [](short s) { return static_cast<float>(s) / 32768.0f; });
  return EncodeOgg(samples, espeak_ng_GetSampleRate(), 1, Word);
}
