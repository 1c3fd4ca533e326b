// SDL's converter fed a piece at a time gives the whole sound in the output's form, its end included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlAudio.h"
#include "support/Environment.h"

namespace {

TEST(SdlSoundConversion, EveryFormComesOutWholeAtTheOutputsRate) {
  testenv::SetEnv("SDL_AUDIODRIVER", "dummy");
  std::string error;
  std::unique_ptr<IAudioOutput> out = OpenSdlAudio(error);
  ASSERT_TRUE(out) << error;
  const auto channels = static_cast<size_t>(out->Channels());
  struct TCase {
    int Rate, Channels;
    size_t Frames;
  };
  const TCase cases[] = {
      {8000, 1, 8000}, {22050, 1, 12345}, {44100, 2, 44100}, {48000, 2, 4800}, {96000, 6, 9600}, {384000, 8, 96000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rate) + " Hz, " + std::to_string(c.Channels) + " channels");
    std::unique_ptr<ISoundConverter> converter = out->Converter(c.Rate, c.Channels);
    ASSERT_TRUE(converter);
    // A steady level, in pieces of an odd size.
    const std::vector<float> piece(1000 * static_cast<size_t>(c.Channels), 0.25f);
    std::vector<float> got, buffer(4096);
    const auto drain = [&] {
      for (size_t n; (n = converter->Get(buffer.data(), buffer.size())) > 0;) {
        ASSERT_EQ(n % channels, 0u);
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
      }
    };
    for (size_t done = 0; done < c.Frames; done += 1000) {
      ASSERT_TRUE(converter->Put(piece.data(), std::min<size_t>(1000, c.Frames - done)));
      drain();
    }
    ASSERT_TRUE(converter->Flush());
    drain();
    const double exact = static_cast<double>(c.Frames) * out->Rate() / c.Rate;
    const size_t frames = got.size() / channels;
    EXPECT_NEAR(static_cast<double>(frames), exact, 1.0);
    // Sound to the end: 10 ms before it, the level is still there, not the resampler's silence.
    ASSERT_GT(frames, static_cast<size_t>(out->Rate() / 100));
    const float middle = got[frames / 2 * channels];
    EXPECT_GT(middle, 0.05f);
    EXPECT_NEAR(got[(frames - static_cast<size_t>(out->Rate() / 100)) * channels], middle, 0.01f);
  }
}

}  // namespace
