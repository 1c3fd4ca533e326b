// Recordings made for the tests with libsndfile, and the sounds of a set read back.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "PackFixtures.h"

// A 16-bit WAV of Seconds of a quiet tone in each of Channels.
inline void WriteTone(const fs::path& File, double Seconds, int Rate = 44100, int Channels = 1) {
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = Channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(File.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  const auto frames = static_cast<size_t>(Seconds * Rate);
  std::vector<short> samples(frames * static_cast<size_t>(Channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(8000 * std::sin(i / Channels * 0.06));
  sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(sf);
}

struct TOggSound {
  double Seconds = -1;  // -1: not an Ogg Vorbis file
  int Rate = 0;
  int Channels = 0;
};

inline TOggSound ReadOgg(const fs::path& File) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(File.c_str(), SFM_READ, &info);
  if (!sf) return {};
  const bool vorbis = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
  // The frame count of compressed files may be an estimate: count what is read.
  std::vector<float> piece(4096 * static_cast<size_t>(info.channels));
  sf_count_t frames = 0, got = 0;
  while ((got = sf_readf_float(sf, piece.data(), 4096)) > 0) frames += got;
  sf_close(sf);
  if (!vorbis) return {};
  return {static_cast<double>(frames) / info.samplerate, info.samplerate, info.channels};
}

// Seconds of sound in an Ogg Vorbis file, or -1 when it is not one.
inline double OggSeconds(const fs::path& File) { return ReadOgg(File).Seconds; }

// That File is an Ogg Vorbis sound of Seconds (within Tolerance) at Rate in Channels.
inline void ExpectOgg(const fs::path& File, double Seconds, double Tolerance, int Rate, int Channels) {
  const TOggSound sound = ReadOgg(File);
  EXPECT_NEAR(sound.Seconds, Seconds, Tolerance) << File;
  EXPECT_EQ(sound.Rate, Rate) << File;
  EXPECT_EQ(sound.Channels, Channels) << File;
}
