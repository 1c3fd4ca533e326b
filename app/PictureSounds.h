// The pictures' sounds: N.ogg, N.opus, N.flac, N.wav or N.mp3 beside N.bmp, decoded in the background
// once the board shows, played from the start when the picture is pressed.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/graphics/PixelMemory.h"

class TPictureSounds {
 public:
  static constexpr int kPictures = 20;

  // Finds the sound files in Folder; opens and decodes nothing yet.
  explicit TPictureSounds(const std::string& Folder);
  ~TPictureSounds();
  TPictureSounds(const TPictureSounds&) = delete;
  TPictureSounds& operator=(const TPictureSounds&) = delete;

  // Whether any picture has a sound file.
  bool Any() const;
  // Opens the sound output of Backend and starts decoding the sounds in the background. Without a
  // sound output the board stays silent, which it says once.
  void Start(IBackend& Backend);
  // Picture N's sound from its start, in place of what plays; a picture without one stops it.
  void Play(int N);

 private:
  struct TSound {
    std::string File;
    std::mutex Lock;  // held while the sound is decoded
    std::shared_ptr<const TSoundClip> Ready;
    bool Failed = false;
    TPixelCharge Charge;
  };
  // Decodes picture N's sound, once; its failure is named once.
  void Decode(int N);

  std::array<TSound, kPictures + 1> FSounds;  // 1 to 20
  std::unique_ptr<IAudioOutput> FOutput;
  std::thread FDecoder;
  std::atomic<bool> FStopping{false};
};
