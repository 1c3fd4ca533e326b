// The pictures' sounds: N.ogg, N.opus, N.flac, N.wav or N.mp3 beside N.bmp, decoded in the background
// once the board shows, played from the start when the picture is pressed.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/pictures/FolderListing.h"
#include "app/pictures/SetNames.h"
#include "platform/backend/Backend.h"
#include "platform/graphics/PixelMemory.h"

class TPictureSounds {
 public:

  // Finds the sound files in the folder's listing; opens and decodes nothing yet.
  explicit TPictureSounds(const TFolderListing& Folder);
  ~TPictureSounds();
  TPictureSounds(const TPictureSounds&) = delete;
  TPictureSounds& operator=(const TPictureSounds&) = delete;

  // Whether any picture has a sound file.
  bool Any() const;
  // Opens the sound output of Backend and starts decoding the sounds in the background. Without a
  // sound output the board stays silent, which it says once.
  void Start(IBackend& Backend);
  // Picture N's sound from its start, in place of what plays; a picture without one stops it. Never
  // decodes: a sound not ready yet is decoded next and plays once it is, unless another press came first.
  void Play(int N);
  // Waits until every sound is decoded or given up.
  void WaitDecoded();

 private:
  enum class TState : uint8_t { None, Waiting, Decoding, Ready, Failed };
  struct TSound {
    std::string File;
    TState State = TState::None;
    std::shared_ptr<const TSoundClip> Clip;
    TPixelCharge Charge;
  };
  void DecodeAll();
  // The sound to decode next, Decoding from now on; 0 when none is left.
  int Next();
  void Decode(int N);

  std::array<TSound, kSetPictures + 1> FSounds;  // 1 to 20
  std::unique_ptr<IAudioOutput> FOutput;
  std::mutex FLock;  // the sounds' states and clips, the press that waits, and the output's Play
  int FPressed = 0;  // a pressed picture whose sound plays once it is ready
  std::thread FDecoder;
  std::atomic<bool> FStopping{false};
};
