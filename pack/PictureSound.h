// A picture's sound and word in a set: a recording beside the photo, or the word spoken by a speech
// synthesiser, kept as Ogg Vorbis; the word taken from the photo's file name.
#pragma once

#include <filesystem>
#include <string>

// Longest sound kept, in seconds: a word or an animal's call.
inline constexpr double kMaxSetSoundSeconds = 30.0;

// The sound file beside Picture with the same name and a sound's ending (.wav, .ogg, .mp3 ..., any
// letter case); empty when there is none.
std::filesystem::path SoundBeside(const std::filesystem::path& Picture);

// The word a file's name gives: its ending and digits dropped, "_" and "-" as spaces
// ("big_red_ball.jpg" is "big red ball"); empty when nothing is left.
std::string WordFromFileName(const std::filesystem::path& File);

// Any sound libsndfile reads, at most kMaxSetSoundSeconds of it, as the bytes of an Ogg Vorbis file;
// Cut says whether there was more. Raises EPackError naming the file when it cannot be read or written.
std::string SoundToOgg(const std::filesystem::path& File, bool* Cut = nullptr);

// Word spoken by espeak-ng in Language ("bg", "en" ...), as the bytes of an Ogg Vorbis file. Raises
// EPackError when the language has no voice or nothing could be spoken.
std::string SpeakToOgg(const std::string& Word, const std::string& Language);
