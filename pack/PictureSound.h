// A picture's sound and word in a set: a recording beside the photo, or the word spoken by a speech
// synthesiser, kept as Ogg Vorbis; the word taken from the photo's file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Longest sound kept, in seconds: a word or an animal's call.
inline constexpr double kMaxSetSoundSeconds = 30.0;

// Largest recording file read: far more than kMaxSetSoundSeconds of any sound needs.
inline constexpr int64_t kMaxRecordingBytes = int64_t{1} << 30;

// The recording beside Picture: the entry of its folder with the same name and a sound's ending (.wav,
// .ogg, .mp3 ...), both in any letter case. The name exactly as the picture's wins, then the first in
// byte order. Anything but a folder counts, so that a pipe or a device named so is refused when read.
// Empty when there is none.
std::filesystem::path SoundBeside(const std::filesystem::path& Picture);

// Whether a file's name is one that a camera or a phone gives (IMG_20230915_101512.jpg, DSCN0042.JPG,
// PXL_..., Screenshot..., WhatsApp Image ...) rather than a person.
bool IsCameraName(const std::filesystem::path& File);

// The word a file's name gives: its ending, digits and brackets without letters ("(1)") dropped, "_"
// and "-" as spaces ("big_red_ball.jpg" is "big red ball"). Empty for a camera's name and when no
// letter is left.
std::string WordFromFileName(const std::filesystem::path& File);

// Any sound libsndfile reads, at most kMaxSetSoundSeconds of it, as the bytes of an Ogg Vorbis file;
// Cut says whether there was more. More than two channels are mixed into one; a rate above 192 kHz or
// below 8 kHz is brought within them by a whole factor. The file is opened as the board opens
// pictures: a plain file of at most kMaxRecordingBytes, never a pipe or a device. Raises EPackError
// naming the file when it cannot be read or written.
std::string SoundToOgg(const std::filesystem::path& File, bool* Cut = nullptr);

// Word spoken by espeak-ng in Language ("bg", "en" ...), as the bytes of an Ogg Vorbis file. Raises
// EPackError when the language has no voice or nothing could be spoken.
std::string SpeakToOgg(const std::string& Word, const std::string& Language);
