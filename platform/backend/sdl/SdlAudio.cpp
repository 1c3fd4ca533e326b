#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// About 11 ms at 48 kHz: a press is heard at the next callback, not a whole default buffer later.
constexpr Uint16 kBufferFrames = 512;

class TSdlConverter final : public ISoundConverter {
 public:
  TSdlConverter(SDL_AudioStream* Stream, int InRate, int InChannels, int OutRate, int OutChannels)
      : FStream(Stream), FInRate(InRate), FInChannels(InChannels), FOutRate(OutRate), FOutChannels(OutChannels) {}
  ~TSdlConverter() override { SDL_FreeAudioStream(FStream); }
  TSdlConverter(const TSdlConverter&) = delete;
  TSdlConverter& operator=(const TSdlConverter&) = delete;

  bool Put(const float* Samples, size_t Frames) override {
    const size_t bytes = Frames * static_cast<size_t>(FInChannels) * sizeof(float);
    if (bytes > INT_MAX || SDL_AudioStreamPut(FStream, Samples, static_cast<int>(bytes)) != 0) return false;
    FIn += Frames;
    return true;
  }
  bool Flush() override {
    // The resampler holds the last frames back until it sees what follows them; silence after the end
    // lets them out (and is cut off again in Get).
    const size_t padding = 1024 + 1024 * static_cast<size_t>((FInRate + FOutRate - 1) / FOutRate);
    const std::vector<float> silence(padding * static_cast<size_t>(FInChannels), 0.0f);
    const int bytes = static_cast<int>(silence.size() * sizeof(float));
    return SDL_AudioStreamPut(FStream, silence.data(), bytes) == 0 && SDL_AudioStreamFlush(FStream) == 0;
  }
  size_t Get(float* Out, size_t Count) override {
    // As many frames as the input makes at the output's rate, none of the silence beyond.
    const uint64_t due = (FIn * static_cast<uint64_t>(FOutRate) + static_cast<uint64_t>(FInRate) - 1) /
                         static_cast<uint64_t>(FInRate);
    const size_t channels = static_cast<size_t>(FOutChannels);
    const size_t frames = std::min<uint64_t>({Count / channels, due - FOut, INT_MAX / sizeof(float) / channels});
    if (frames == 0) return 0;
    const int got = SDL_AudioStreamGet(FStream, Out, static_cast<int>(frames * channels * sizeof(float)));
    if (got <= 0) return 0;
    FOut += static_cast<uint64_t>(got) / sizeof(float) / channels;
    return static_cast<size_t>(got) / sizeof(float);
  }

 private:
  SDL_AudioStream* FStream;
  int FInRate, FInChannels, FOutRate, FOutChannels;
  uint64_t FIn = 0;   // frames put
  uint64_t FOut = 0;  // frames handed out
};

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

  int Rate() const override { return FRate; }
  int Channels() const override { return FChannels; }

  std::unique_ptr<ISoundConverter> Converter(int SourceRate, int SourceChannels) override {
    if (SourceRate <= 0 || SourceChannels < 1 || SourceChannels > 8) return nullptr;
    // SDL's own converter: rate and channels (mono to both sides, more channels mixed down).
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(SourceChannels), SourceRate,
                                                 AUDIO_F32SYS, static_cast<Uint8>(FChannels), FRate);
    if (!stream) return nullptr;
    return std::make_unique<TSdlConverter>(stream, SourceRate, SourceChannels, FRate, FChannels);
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
