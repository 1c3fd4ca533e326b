// From a press to the first sample of its sound leaving for the sound system (SDL's audio callback):
// 50 plays at random moments through the board's own SDL sound output, median and 95th percentile.
// Run with the sound system at hand, or SDL_AUDIODRIVER=disk (which paces its callback like a device).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/SdlAudio.h"

int main() {
  std::string error;
  std::unique_ptr<IAudioOutput> out = OpenSdlAudio(error);
  if (!out) {
    std::fprintf(stderr, "no sound output: %s\n", error.c_str());
    return 1;
  }
  TSoundClip clip;
  clip.Rate = 22050;  // as the speech synthesiser makes them: converted once, before the press
  clip.Channels = 1;
  clip.Samples.assign(22050, 0.25f);
  auto converted = std::make_shared<TSoundClip>();
  converted->Rate = out->Rate();
  converted->Channels = out->Channels();
  {
    std::unique_ptr<ISoundConverter> converter = out->Converter(clip.Rate, clip.Channels);
    std::vector<float> piece(4096);
    if (!converter || !converter->Put(clip.Samples.data(), clip.Frames()) || !converter->Flush()) {
      std::fprintf(stderr, "the sound output cannot convert %d Hz\n", clip.Rate);
      return 1;
    }
    for (size_t n; (n = converter->Get(piece.data(), piece.size())) > 0;)
      converted->Samples.insert(converted->Samples.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
  }
  const std::shared_ptr<const TSoundClip> ready = converted;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pause(20, 120);
  std::vector<double> delays;
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    out->Play(ready);
    double d = -1;
    const auto start = std::chrono::steady_clock::now();
    while ((d = out->LastStartDelayMs()) < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (d >= 0) delays.push_back(d);
  }
  if (delays.empty()) {
    std::fprintf(stderr, "the sound output never started a sound\n");
    return 1;
  }
  std::sort(delays.begin(), delays.end());
  const auto at = [&](double q) { return delays[std::min(delays.size() - 1, static_cast<size_t>(q * delays.size()))]; };
  std::printf("audio_driver=%s plays=%zu start_ms_median=%.1f start_ms_p95=%.1f start_ms_max=%.1f\n",
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", delays.size(), at(0.5), at(0.95),
              delays.back());
  return 0;
}
