#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

std::string NotPlayable(const std::string& File, const std::string& Why) {
  return Fill(Tr("{} is not a sound this program can play ({})"), {File, Why});
}

std::string FormText(int Channels, int Rate) {
  return Fill(Tr("{} channels at {} Hz"), {IntToStr(Channels), IntToStr(Rate)});
}

}  // namespace

// libsndfile reads through the file reader, on the descriptor it opened and checked.
struct TSoundFile::TState {
  explicit TState(const std::string& File) : Reader(File) {}
  ~TState() {
    if (Sf) sf_close(Sf);
  }

  static TState& Of(void* User) { return *static_cast<TState*>(User); }
  static sf_count_t Length(void* User) { return static_cast<sf_count_t>(Of(User).Reader.Size()); }
  static sf_count_t Seek(sf_count_t Offset, int Whence, void* User) {
    TState& s = Of(User);
    const sf_count_t base = Whence == SEEK_CUR ? s.Position : Whence == SEEK_END ? Length(User) : 0;
    if (Offset < -base || Offset > INT64_MAX - base) return -1;
    s.Position = base + Offset;
    return s.Position;
  }
  static sf_count_t Read(void* Buffer, sf_count_t Count, void* User) {
    TState& s = Of(User);
    if (Count <= 0 || s.Position < 0) return 0;
    try {
      const uint64_t got = s.Reader.ReadAt(static_cast<uint64_t>(s.Position), Buffer, static_cast<uint64_t>(Count));
      s.Position += static_cast<sf_count_t>(got);
      return static_cast<sf_count_t>(got);
    } catch (const std::exception& e) {
      // Never through the library's C frames.
      s.ReadError = e.what();
      return 0;
    }
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* User) { return Of(User).Position; }

  TFileReader Reader;
  sf_count_t Position = 0;
  SNDFILE* Sf = nullptr;
  std::string ReadError;
};

TSoundFile::TSoundFile(const std::string& File) : FState(std::make_unique<TState>(File)) {
  SF_VIRTUAL_IO io{&TState::Length, &TState::Seek, &TState::Read, &TState::Write, &TState::Tell};
  SF_INFO info{};
  FState->Sf = sf_open_virtual(&io, SFM_READ, &info, FState.get());
  if (!FState->Sf) {
    if (!FState->ReadError.empty()) throw EFOpenError(FState->ReadError);
    throw ESoundError(NotPlayable(File, sf_strerror(nullptr)));
  }
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000)
    throw ESoundError(NotPlayable(File, FormText(info.channels, info.samplerate)));
  FRate = info.samplerate;
  FChannels = info.channels;
  // libsndfile says "as many as there may be" where the header does not tell.
  FFrames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
}

TSoundFile::~TSoundFile() = default;


size_t TSoundFile::Read(float* Out, size_t Frames) {
  const sf_count_t got = sf_readf_float(FState->Sf, Out, static_cast<sf_count_t>(Frames));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

std::string TSoundFile::Error() const {
  if (!FState->ReadError.empty()) return FState->ReadError;
  return sf_error(FState->Sf) != SF_ERR_NO_ERROR ? sf_strerror(FState->Sf) : std::string();
}

int64_t OutputFrames(int64_t SourceFrames, int SourceRate, int OutRate) {
  const auto most = static_cast<int64_t>(kMaxSoundSeconds * OutRate);
  if (SourceFrames <= 0 || SourceRate <= 0) return most;
  const double seconds = static_cast<double>(SourceFrames) / SourceRate;
  if (seconds >= kMaxSoundSeconds) return most;
  // A converter may give a frame or two more than the exact ratio.
  constexpr int64_t kSlack = 16;
  return std::min(most, static_cast<int64_t>(std::ceil(seconds * OutRate)) + kSlack);
}

namespace {

// The clip's samples and their charge, kept equal to the room the samples hold.
class TRoom {
 public:
  TRoom(TSoundClip& Clip, std::string What) : FSamples(Clip.Samples), FWhat(std::move(What)) {}

  // Charged before it is taken, so that a sound that does not fit is refused before it is decoded.
  void Reserve(size_t Samples) {
    FWanted = Samples * sizeof(float);
    TPixelCharge charge = TPixelCharge::Take(FWanted, FWhat);
    FSamples.reserve(Samples);
    FCharge = std::move(charge);
  }
  // Gives back what the samples did not fill, when that is worth a copy.
  void Settle() {
    const size_t held = FSamples.capacity(), used = FSamples.size();
    if (held - used <= held / 16) return;
    try {
      TPixelCharge charge = TPixelCharge::Take(used * sizeof(float), FWhat);
      FSamples.shrink_to_fit();
      FCharge = std::move(charge);
    } catch (const EOutOfResources&) {
      // Then it stays as it is, charged for all of it.
    } catch (const std::bad_alloc&) {
    }
  }
  TPixelCharge TakeCharge() { return std::move(FCharge); }
  // The bytes asked for last.
  uint64_t Wanted() const { return FWanted; }

 private:
  std::vector<float>& FSamples;
  std::string FWhat;
  TPixelCharge FCharge;
  uint64_t FWanted = 0;
};

}  // namespace

TDecodedSound DecodeSound(const std::string& File, IAudioOutput& Output, const std::atomic<bool>& Stop) {
  TSoundFile file(File);
  const int outRate = Output.Rate(), outChannels = Output.Channels();
  std::unique_ptr<ISoundConverter> converter =
      outRate > 0 && outChannels > 0 ? Output.Converter(file.Rate(), file.Channels()) : nullptr;
  if (!converter) throw ESoundError(NotPlayable(File, FormText(file.Channels(), file.Rate())));

  auto clip = std::make_shared<TSoundClip>();
  clip->Rate = outRate;
  clip->Channels = outChannels;
  std::vector<float>& out = clip->Samples;
  const auto channels = static_cast<size_t>(outChannels);
  const size_t most = static_cast<size_t>(OutputFrames(-1, 0, outRate)) * channels;
  const std::string what = "\"" + File + "\"";
  TRoom room(*clip, what);
  try {
    room.Reserve(static_cast<size_t>(OutputFrames(file.Frames(), file.Rate(), outRate)) * channels);

    constexpr size_t kPiece = 4096;  // frames
    std::vector<float> in(kPiece * static_cast<size_t>(file.Channels()));
    std::vector<float> converted(kPiece * channels);
    bool full = false;
    const auto drain = [&] {
      while (!full) {
        size_t n = converter->Get(converted.data(), converted.size());
        if (n == 0) return;
        if (out.size() + n > out.capacity()) {
          // The header told less than there is (an estimate in some formats): more room, charged first.
          if (out.capacity() < most) {
            const size_t second = static_cast<size_t>(outRate) * channels;
            room.Reserve(std::min(most, std::max(out.capacity() + out.capacity() / 2, out.size() + n + second)));
          }
          if (out.size() + n > out.capacity()) {
            n = (out.capacity() - out.size()) / channels * channels;
            full = true;
          }
        }
        out.insert(out.end(), converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(n));
      }
    };
    const auto maxIn = static_cast<size_t>(kMaxSoundSeconds * file.Rate());
    for (size_t read = 0; !full && read < maxIn;) {
      if (Stop) return {};
      const size_t got = file.Read(in.data(), std::min(kPiece, maxIn - read));
      if (got == 0) break;
      read += got;
      if (!converter->Put(in.data(), got)) throw ESoundError(NotPlayable(File, FormText(file.Channels(), file.Rate())));
      drain();
    }
    if (!full) {
      if (!converter->Flush()) throw ESoundError(NotPlayable(File, FormText(file.Channels(), file.Rate())));
      drain();
    }
    if (out.empty()) {
      const std::string error = file.Error();
      throw ESoundError(error.empty() ? Fill(Tr("{} holds no sound"), {File}) : NotPlayable(File, error));
    }
    room.Settle();
  } catch (const std::bad_alloc&) {
    // Charged, and still the system has not got it.
    const uint64_t mib = (room.Wanted() + (1u << 20) - 1) >> 20;
    throw EOutOfResources(
        Fill(Tr("Not enough memory for the sound {}: it needs {} MiB."), {what, IntToStr(static_cast<int64_t>(mib))}));
  }
  return {std::move(clip), room.TakeCharge()};
}
