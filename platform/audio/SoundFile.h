// Sound files as libsndfile reads them: Ogg Vorbis and Opus, FLAC, WAV, MP3 and more.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/graphics/PixelMemory.h"

// Longest sound read: a word or an animal's call, not a song; longer files are cut here.
inline constexpr double kMaxSoundSeconds = 30.0;

// A sound file opened for reading, its header read. Opened as the pictures are: a pipe, a device or a
// folder is refused without waiting on it, however the name changed since it was listed.
class TSoundFile {
 public:
  // Raises EFOpenError when File cannot be read and ESoundError when it holds no sound that can be played.
  explicit TSoundFile(const std::string& File);
  ~TSoundFile();
  TSoundFile(const TSoundFile&) = delete;
  TSoundFile& operator=(const TSoundFile&) = delete;

  int Rate() const { return FRate; }
  int Channels() const { return FChannels; }
  // The frames its header announces; negative when it does not know.
  int64_t Frames() const { return FFrames; }
  // Up to Frames frames of interleaved samples into Out; fewer only at the end or on a damaged part.
  size_t Read(float* Out, size_t Frames);
  // The reason reading stopped early, or empty.
  std::string Error() const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
  int FRate = 0;
  int FChannels = 0;
  int64_t FFrames = -1;
};

// Frames a sound of SourceFrames frames at SourceRate (negative or absurd: not known) takes at OutRate:
// at most kMaxSoundSeconds' worth, and that when the count is not known.
int64_t OutputFrames(int64_t SourceFrames, int SourceRate, int OutRate);

// A decoded sound in the output's form and its share of the pictures' memory.
struct TDecodedSound {
  std::shared_ptr<const TSoundClip> Clip;
  TPixelCharge Charge;
};

// The sound of File in Output's rate and channels, at most kMaxSoundSeconds of it. Its size in that form,
// as the header tells it, is charged to the pictures' memory before anything is decoded; the file is
// then read and converted a piece at a time straight into that room. Raises EFOpenError, ESoundError,
// and the memory budget's EOutOfResources (naming File and what it needs) when it does not fit. An empty
// result when Stop was set meanwhile.
TDecodedSound DecodeSound(const std::string& File, IAudioOutput& Output, const std::atomic<bool>& Stop);
