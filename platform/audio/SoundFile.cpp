#include "platform/audio/SoundFile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

TSoundClip ReadSoundFile(const std::string& File) {
  // A pipe or a device would block or never end.
  struct stat st {};
  if (::stat(File.c_str(), &st) != 0)
    throw EFOpenError(Fill(Tr("Cannot open file \"{}\". {}"), {File, std::strerror(errno)}));
  if (!S_ISREG(st.st_mode)) throw EFOpenError(Fill(Tr("Cannot open file \"{}\". {}"), {File, Tr("It is not a regular file.")}));
  SF_INFO info{};
  SNDFILE* sf = sf_open(File.c_str(), SFM_READ, &info);
  if (!sf) throw ESoundError(Fill(Tr("{} is not a sound this program can play ({})"), {File, sf_strerror(nullptr)}));
  struct TClose {
    SNDFILE* F;
    ~TClose() { sf_close(F); }
  } close{sf};
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000)
    throw ESoundError(Fill(Tr("{} is not a sound this program can play ({})"),
                           {File, Fill(Tr("{} channels at {} Hz"), {IntToStr(info.channels), IntToStr(info.samplerate)})}));
  const auto maxFrames = static_cast<sf_count_t>(kMaxSoundSeconds * info.samplerate);
  TSoundClip clip;
  clip.Rate = info.samplerate;
  clip.Channels = info.channels;
  // The frame count of compressed files is an estimate, or unknown: read in pieces until the end.
  constexpr sf_count_t kPiece = 4096;
  std::vector<float> piece(static_cast<size_t>(kPiece * info.channels));
  sf_count_t total = 0;
  while (total < maxFrames) {
    const sf_count_t want = std::min(kPiece, maxFrames - total);
    const sf_count_t got = sf_readf_float(sf, piece.data(), want);
    if (got <= 0) break;
    clip.Samples.insert(clip.Samples.end(), piece.begin(), piece.begin() + got * info.channels);
    total += got;
  }
  if (sf_error(sf) != SF_ERR_NO_ERROR && total == 0)
    throw ESoundError(Fill(Tr("{} is not a sound this program can play ({})"), {File, sf_strerror(sf)}));
  if (total == 0) throw ESoundError(Fill(Tr("{} holds no sound"), {File}));
  return clip;
}
