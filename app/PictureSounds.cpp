#include "app/PictureSounds.h"

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/pictures/PictureFolder.h"
#include "platform/audio/SoundFile.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

TPictureSounds::TPictureSounds(const std::string& Folder) {
  for (int n = 1; n <= kPictures; ++n)
    for (const char* suffix : kSoundSuffixes) {
      const std::string path = PicturePath(Folder, IntToStr(n) + suffix);
      if (FileExists(path)) {
        FSounds[n].File = path;
        break;
      }
    }
}

TPictureSounds::~TPictureSounds() {
  FStopping = true;
  if (FDecoder.joinable()) FDecoder.join();
  if (FOutput) FOutput->Stop();
}

bool TPictureSounds::Any() const {
  for (int n = 1; n <= kPictures; ++n)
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
  // In the order a child meets them; a picture pressed before its turn is decoded at once instead.
  FDecoder = std::thread([this] {
    for (int n = kPictures; n >= 1 && !FStopping; --n) Decode(n);
  });
}

void TPictureSounds::Decode(int N) {
  TSound& s = FSounds[N];
  std::lock_guard<std::mutex> lock(s.Lock);
  if (s.File.empty() || s.Ready || s.Failed || !FOutput) return;
  try {
    const TSoundClip clip = ReadSoundFile(s.File);
    std::shared_ptr<const TSoundClip> prepared = FOutput->Prepare(clip);
    // Sounds share the pictures' memory.
    s.Charge = TPixelCharge::Take(prepared->Samples.size() * sizeof(float), "\"" + s.File + "\"");
    s.Ready = std::move(prepared);
  } catch (const std::exception& e) {
    s.Failed = true;
    std::fprintf(stderr, "%s: %s\n", kProgramName,
                 Fill(Tr("{}; picture {} stays silent"), {e.what(), IntToStr(N)}).c_str());
  }
}

void TPictureSounds::Play(int N) {
  if (!FOutput || N < 1 || N > kPictures) return;
  Decode(N);
  if (FSounds[N].Ready)
    FOutput->Play(FSounds[N].Ready);
  else
    FOutput->Stop();
}
