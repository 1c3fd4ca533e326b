// Sounds written for the tests, each told by its first sample.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"

// A 16-bit WAV file whose frames count up from Start, the same in every channel: each picture's sound is
// told by its first sample.
inline void WriteWav(const std::filesystem::path& File, int16_t Start, int Frames, int Rate = 48000, int Channels = 1) {
  auto le16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
  auto le32 = [&](std::string& s, uint32_t v) { le16(s, static_cast<uint16_t>(v)), le16(s, static_cast<uint16_t>(v >> 16)); };
  std::string data;
  for (int i = 0; i < Frames; ++i)
    for (int c = 0; c < Channels; ++c) le16(data, static_cast<uint16_t>(Start + i));
  std::string wav = "RIFF";
  le32(wav, static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  le32(wav, 16);
  le16(wav, 1);  // PCM
  le16(wav, static_cast<uint16_t>(Channels));
  le32(wav, static_cast<uint32_t>(Rate));
  le32(wav, static_cast<uint32_t>(Rate * 2 * Channels));
  le16(wav, static_cast<uint16_t>(2 * Channels));
  le16(wav, 16);
  wav += "data";
  le32(wav, static_cast<uint32_t>(data.size()));
  std::ofstream(File, std::ios::binary) << wav + data;
}


// The first sample of each clip the backend played, as the number WriteWav started from; 0 for a Stop.
inline std::vector<int> PlayedStarts(THeadlessBackend& Backend) {
  std::lock_guard<std::mutex> lock(Backend.Audio.Lock);
  std::vector<int> out;
  for (const auto& clip : Backend.Audio.Played)
    out.push_back(clip && !clip->Samples.empty() ? static_cast<int>(std::lround(clip->Samples[0] * 32768)) : 0);
  return out;
}
