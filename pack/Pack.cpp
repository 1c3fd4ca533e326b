#include "pack/Pack.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <vector>

#include "pack/BmpWriter.h"
#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "pack/PictureLoader.h"
#include "pack/PictureSound.h"
#include "pack/PictureSet.h"
#include "pack/SetWriter.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

std::string ShellQuote(const std::string& Text) {
  bool plain = !Text.empty();
  for (char c : Text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    plain = plain && ok;
  }
  if (plain) return Text;
  std::string out = "'";
  for (char c : Text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

namespace {

std::string Warning(const std::string& Text) { return Fill(Tr("picture-board-pack: warning: {}"), {Text}) + "\n"; }

}  // namespace

int RunPack(const TPackRun& Run, std::ostream& Out, std::ostream& Err) {
  const bool chatty = Run.Terminal || Run.Options.Verbose;
  try {
    TInputList list = CollectInputs(Run.Options.Inputs, PictureSuffixes(), Run.Options.Recursive);
    for (const std::string& w : list.Warnings) Err << Warning(w);
    const std::vector<fs::path>& inputs = list.Pictures;
    if (inputs.empty()) throw EPackError(Tr("no pictures to make a set of"));
    TSetWriter writer{fs::path(Run.Folder)};

    // Each picture at the board's size and at twice it, for high-density screens. One that cannot be
    // read is left out and the next one taken, unless the parent asked for all or nothing.
    const size_t wanted = std::min(inputs.size(), static_cast<size_t>(kSetSize));
    std::vector<std::string> files, doubles, unread;
    std::vector<fs::path> used;
    // A word goes under its picture: the picture leaves it room.
    const TPictureArea area = Run.Options.Words ? kWordPictureArea : TPictureArea{};
    size_t next = 0;
    for (; next < inputs.size() && files.size() < static_cast<size_t>(kSetSize); ++next) {
      const fs::path& input = inputs[next];
      if (chatty) Out << "[" << files.size() + 1 << "/" << wanted << "] " << input.filename().string() << std::endl;
      try {
        const TFittedPair fitted = LoadFittedPictures(input.string(), area);
        const TPackedPair packed = ComposePicturePair(fitted.Usual, fitted.Double, area);
        files.push_back(EncodeBmp24(packed.Usual));
        doubles.push_back(EncodeBmp24(packed.Double));
        used.push_back(input);
      } catch (const EPackError& e) {
        if (Run.Options.Strict) throw;
        Err << Warning(Fill(Tr("{}; left out"), {e.what()}));
        unread.push_back(input.string());
      }
    }
    if (files.empty()) throw EPackError(Tr("none of the pictures could be read"));
    if (next < inputs.size()) {
      std::vector<std::string> left;
      for (size_t i = next; i < inputs.size(); ++i) left.push_back(inputs[i].string());
      // A few names say which; thousands would only bury the rest of the output.
      Err << Warning(Fill(Tr("a set holds {} pictures; left out: {}"), {std::to_string(kSetSize), SomeNames(left, 10)}));
    }
    // Each picture's sound (its recording, or its word spoken) and word; a sound that cannot be made
    // stops the run, since the set is replaced whole.
    std::vector<std::string> sounds(used.size()), words(used.size());
    for (size_t i = 0; i < used.size(); ++i) {
      const std::string word = Run.Options.Words || !Run.Options.Say.empty() ? WordFromFileName(used[i]) : "";
      if (Run.Options.Words) words[i] = word;
      if (const fs::path recording = SoundBeside(used[i]); !recording.empty()) {
        bool cut = false;
        sounds[i] = SoundToOgg(recording, &cut);
        if (cut)
          Err << Warning(Fill(Tr("{} is longer than {} seconds; the set keeps its beginning"),
                              {recording.string(), std::to_string(static_cast<int>(kMaxSetSoundSeconds))}));
      }
      else if (!Run.Options.Say.empty() && !word.empty())
        sounds[i] = SpeakToOgg(word, Run.Options.Say);
    }
    const TSetPlan plan = PlanSet(static_cast<int>(files.size()));
    for (int n = 1; n <= kSetSize; ++n) {
      const size_t source = static_cast<size_t>(plan.Source[n - 1]);
      writer.Write(std::to_string(n) + ".bmp", files[source]);
      writer.Write(std::string(kDoubleSizeFolder) + "/" + std::to_string(n) + ".bmp", doubles[source]);
      if (!sounds[source].empty()) writer.Write(std::to_string(n) + ".ogg", sounds[source]);
      if (!words[source].empty()) writer.Write(std::to_string(n) + ".txt", words[source] + "\n");
    }
    writer.Commit();
    for (const std::string& w : writer.Warnings()) Err << Warning(w);

    if (plan.Used < kSetSize) {
      const auto used = static_cast<unsigned long>(plan.Used);
      const char* text = unread.empty() ? TrN("{} picture given, so it repeats to fill the set of {}",
                                               "{} pictures given, so they repeat in order to fill the set of {}", used)
                                        : TrN("{} picture read, so it repeats to fill the set of {}",
                                              "{} pictures read, so they repeat in order to fill the set of {}", used);
      Err << "picture-board-pack: " << Fill(text, {std::to_string(plan.Used), std::to_string(kSetSize)}) << "\n";
    }
    if (!unread.empty()) {
      Err << "picture-board-pack: "
          << Fill(TrN("the set was made without {} picture that could not be read: {}",
                      "the set was made without {} pictures that could not be read: {}", unread.size()),
                  {std::to_string(unread.size()), SomeNames(unread)})
          << "\n";
    }
    if (chatty) {
      const std::string folder = writer.Folder().string();
      if (Run.Options.Into.empty())
        Out << Fill(Tr("The set of {} pictures is in {}. The board shows it from now on, started from the menu or as "
                       "picture-board."),
                    {std::to_string(kSetSize), folder})
            << "\n";
      else
        Out << Fill(Tr("The set of {} pictures is in {}. Start the board with it: picture-board --images {}"),
                    {std::to_string(kSetSize), folder, ShellQuote(folder)})
            << "\n";
    }
    return 0;
  } catch (const std::exception& e) {  // EPackError, and the rare failure of memory or of the library
    Err << "picture-board-pack: " << e.what() << "\n";
    Err << "picture-board-pack: " << Tr("the set was not changed") << "\n";
    return 1;
  }
}

int RunReset(const TPackRun& Run, std::ostream& Out, std::ostream& Err) {
  try {
    std::vector<std::string> kept;
    if (!RemovePictureSet(fs::path(Run.Folder), kept)) {
      Out << Fill(Tr("There is no picture set in {}."), {Run.Folder}) << "\n";
      return 0;
    }
    if (!kept.empty()) {
      Err << Warning(Fill(Tr("{} still holds what this tool did not write: {}"), {Run.Folder, SomeNames(kept)}));
    }
    Out << Fill(Run.Options.Into.empty() ? Tr("The picture set in {} is removed. The board shows the pictures it came "
                                              "with again.")
                                           : Tr("The picture set in {} is removed."),
                {Run.Folder})
        << "\n";
    return 0;
  } catch (const std::exception& e) {
    Err << "picture-board-pack: " << e.what() << "\n";
    return 1;
  }
}
