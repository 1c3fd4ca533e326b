// Sound files as libsndfile reads them: Ogg Vorbis and Opus, FLAC, WAV, MP3 and more.
#pragma once

#include <string>

#include "platform/backend/Backend.h"

// Longest sound read: a word or an animal's call, not a song; longer files are cut here.
inline constexpr double kMaxSoundSeconds = 30.0;

// The whole sound of File as float samples, at most kMaxSoundSeconds of it. Raises EFOpenError when
// the file cannot be read and ESoundError when it holds no sound that can be played.
TSoundClip ReadSoundFile(const std::string& File);

// The name endings a picture's sound may have, in the order they are looked for.
inline constexpr const char* kSoundSuffixes[] = {".ogg", ".opus", ".flac", ".wav", ".mp3"};
