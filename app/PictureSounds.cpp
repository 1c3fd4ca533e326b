#include "app/PictureSounds.h"

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "platform/audio/SoundFile.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

TPictureSounds::TPictureSounds(const TFolderListing& Folder) {
  for (int n = 1; n <= kSetPictures; ++n)
    for (const char* suffix : kSoundEndings)
      if (std::optional<std::string> file = Folder.File(IntToStr(n) + suffix)) {
        FSounds[n].File = *file;
        FSounds[n].State = TState::Waiting;
        break;
      }
}

TPictureSounds::~TPictureSounds() {
  FStopping = true;
  if (FDecoder.joinable()) FDecoder.join();
  if (FOutput) FOutput->Stop();
}

bool TPictureSounds::Any() const {
  for (int n = 1; n <= kSetPictures; ++n)
    if (!FSounds[n].File.empty()) return true;
  return false;
}

void TPictureSounds::Start(IBackend& Backend) {
  if (FOutput || !Any()) return;
  std::string error;
  FOutput = Backend.OpenAudio(error);
  if (!FOutput) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, Fill(Tr("no sound output ({}); the pictures stay silent"), {error}).c_str());
    return;
  }
  FDecoder = std::thread([this] { DecodeAll(); });
}

void TPictureSounds::DecodeAll() {
  for (int n; !FStopping && (n = Next()) != 0;) Decode(n);
}

int TPictureSounds::Next() {
  std::lock_guard<std::mutex> lock(FLock);
  // A pressed picture's sound comes before the others.
  int n = FPressed != 0 && FSounds[FPressed].State == TState::Waiting ? FPressed : 0;
  // Otherwise in the order a child meets them: the top picture first.
  for (int i = kSetPictures; n == 0 && i >= 1; --i)
    if (FSounds[i].State == TState::Waiting) n = i;
  if (n != 0) FSounds[n].State = TState::Decoding;
  return n;
}

void TPictureSounds::Decode(int N) {
  TSound& s = FSounds[N];
  TDecodedSound sound;
  std::string failure;
  try {
    sound = DecodeSound(s.File, *FOutput, FStopping);
  } catch (const std::exception& e) {
    failure = e.what();
    // "Cannot open file "x". It is a folder." reads better without the full stop before what follows.
    if (!failure.empty() && failure.back() == '.') failure.pop_back();
  }
  std::lock_guard<std::mutex> lock(FLock);
  if (!sound.Clip) {
    s.State = TState::Failed;
    if (!failure.empty())
      std::fprintf(stderr, "%s: %s\n", kProgramName,
                   Fill(Tr("{}; picture {} stays silent"), {failure, IntToStr(N)}).c_str());
  } else {
    s.Clip = std::move(sound.Clip);
    s.Charge = std::move(sound.Charge);
    s.State = TState::Ready;
  }
  if (FPressed == N) {
    FPressed = 0;
    if (s.Clip) FOutput->Play(s.Clip);
  }
}

void TPictureSounds::Play(int N) {
  if (!FOutput || N < 1 || N > kSetPictures) return;
  std::lock_guard<std::mutex> lock(FLock);
  TSound& s = FSounds[N];
  // Only the last press counts.
  FPressed = 0;
  if (s.State == TState::Ready) {
    FOutput->Play(s.Clip);
    return;
  }
  FOutput->Stop();
  if (s.State == TState::Waiting || s.State == TState::Decoding) FPressed = N;
}

void TPictureSounds::WaitDecoded() {
  // The decoder ends once every sound is decoded or failed: none ever waits again.
  if (FDecoder.joinable()) FDecoder.join();
}
