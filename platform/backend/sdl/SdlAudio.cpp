#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// About 11 ms at 48 kHz: a press is heard at the next callback, not a whole default buffer later.
constexpr Uint16 kBufferFrames = 512;

class TSdlAudio final : public IAudioOutput {
 public:
  ~TSdlAudio() override {
    if (FDevice) SDL_CloseAudioDevice(FDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& Error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &TSdlAudio::Callback;
    want.userdata = this;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (FDevice == 0) {
      Error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    FRate = have.freq;
    FChannels = have.channels;
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
  }

  std::shared_ptr<const TSoundClip> Prepare(const TSoundClip& Clip) override {
    auto out = std::make_shared<TSoundClip>();
    out->Rate = FRate;
    out->Channels = FChannels;
    if (Clip.Samples.empty() || Clip.Channels <= 0 || Clip.Rate <= 0) return out;
    if (Clip.Rate == FRate && Clip.Channels == FChannels) {
      out->Samples = Clip.Samples;
      return out;
    }
    // SDL's own converter: rate and channels (mono to both sides, more channels mixed down).
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(std::min(Clip.Channels, 8)),
                                                 Clip.Rate, AUDIO_F32SYS, static_cast<Uint8>(FChannels), FRate);
    if (!stream) return out;
    const int bytes = static_cast<int>(std::min<size_t>(Clip.Samples.size() * sizeof(float), 1u << 30));
    if (SDL_AudioStreamPut(stream, Clip.Samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
      const int available = SDL_AudioStreamAvailable(stream);
      out->Samples.resize(static_cast<size_t>(available) / sizeof(float));
      const int got = SDL_AudioStreamGet(stream, out->Samples.data(), available);
      out->Samples.resize(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
  }

  void Play(std::shared_ptr<const TSoundClip> Clip) override {
    std::lock_guard<std::mutex> lock(FMutex);
    FClip = std::move(Clip);
    FPosition = 0;
    FStarted = false;
    FPlayCounter = SDL_GetPerformanceCounter();
    FStartDelayMs = -1;
  }

  void Stop() override {
    std::lock_guard<std::mutex> lock(FMutex);
    FClip.reset();
    FPosition = 0;
  }

  double LastStartDelayMs() const override {
    std::lock_guard<std::mutex> lock(FMutex);
    return FStartDelayMs;
  }

 private:
  static void SDLCALL Callback(void* User, Uint8* Stream, int Length) {
    static_cast<TSdlAudio*>(User)->Fill(reinterpret_cast<float*>(Stream), static_cast<size_t>(Length) / sizeof(float));
  }

  void Fill(float* Out, size_t Count) {
    std::lock_guard<std::mutex> lock(FMutex);
    size_t done = 0;
    if (FClip && FPosition < FClip->Samples.size()) {
      if (!FStarted) {
        FStarted = true;
        FStartDelayMs = static_cast<double>(SDL_GetPerformanceCounter() - FPlayCounter) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency());
      }
      done = std::min(Count, FClip->Samples.size() - FPosition);
      std::memcpy(Out, FClip->Samples.data() + FPosition, done * sizeof(float));
      FPosition += done;
    }
    std::fill(Out + done, Out + Count, 0.0f);
  }

  SDL_AudioDeviceID FDevice = 0;
  int FRate = 48000;
  int FChannels = 2;
  mutable std::mutex FMutex;  // the clip and its place, shared with SDL's audio thread
  std::shared_ptr<const TSoundClip> FClip;
  size_t FPosition = 0;
  bool FStarted = false;
  Uint64 FPlayCounter = 0;
  double FStartDelayMs = -1;
};

}  // namespace

std::unique_ptr<IAudioOutput> OpenSdlAudio(std::string& Error) {
  auto audio = std::make_unique<TSdlAudio>();
  if (!audio->Open(Error)) return nullptr;
  return audio;
}
