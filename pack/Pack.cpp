/*
 * Makes or removes a picture set and reports on it. A packing run collects the inputs, then holds
 * every encoded picture, sound and word in memory, in vectors that share one index per source
 * picture. Only then does it plan which source fills which number, write the files through the set
 * writer and commit them. Failures travel as exceptions to one handler at the end of each entry
 * point, which prints the reason and returns 1.
 */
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
#include "pack/Utf8Names.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

namespace {

// One line for the terminal: whatever a name holds is shown, never acted on.
std::string Line(const std::string& Text) { return Printable(Text) + "\n"; }

std::string Warning(const std::string& Text) { return Line(Fill(Tr("picture-board-pack: warning: {}"), {Text})); }

// "1-3,7,9": set numbers in order, a run of three or more as its ends.
std::string NumberList(const std::vector<int>& Numbers) {
  // Numbers must be ascending and without duplicates, or runs are not found. An empty list gives
  // an empty string.
  std::string out;
  for (size_t i = 0; i < Numbers.size();) {
    size_t j = i;
    while (j + 1 < Numbers.size() && Numbers[j + 1] == Numbers[j] + 1) ++j;
    if (!out.empty()) out += ",";
    // A run of two is written singly, since i then moves by just one: 1, 2, 3, 7, 8 gives
    // "1-3,7,8".
    if (j >= i + 2) {
      out += std::to_string(Numbers[i]) + "-" + std::to_string(Numbers[j]);
      i = j + 1;
    } else {
      out += std::to_string(Numbers[i]);
      ++i;
    }
  }
  return out;
}

// The values index kHeads in SoundSummary, so both must keep the same order.
enum TSoundKind { skRecorded, skSpoken, skNone };

// The closing lines on sound: for each kind, the set numbers of each source and its name.
std::string SoundSummary(const TSetPlan& Plan, const std::vector<fs::path>& Used, const std::vector<TSoundKind>& Kinds) {
  // The texts are only marked for translation here, as the array is set up once; Tr looks each up
  // when its line is printed.
  static const char* const kHeads[] = {TrNoop("With a recording: {}"), TrNoop("With the word spoken: {}"),
                                       TrNoop("Without sound: {}")};
  std::string out;
  for (const TSoundKind kind : {skRecorded, skSpoken, skNone}) {
    std::string entries;
    for (size_t source = 0; source < Used.size(); ++source) {
      if (Kinds[source] != kind) continue;
      std::vector<int> numbers;
      // Set numbers start at 1 and Plan.Source at 0, hence n - 1. Walking n upwards gives
      // NumberList the ascending order it needs.
      for (int n = 1; n <= kSetPictures; ++n)
        if (static_cast<size_t>(Plan.Source[n - 1]) == source) numbers.push_back(n);
      // A source that fills no number is not mentioned.
      if (numbers.empty()) continue;
      // Sources are parted by semicolons, the numbers before the name: "1,3 cat.jpg; 2 dog.jpg".
      entries += (entries.empty() ? "" : "; ") + NumberList(numbers) + " " + Used[source].filename().string();
    }
    if (!entries.empty()) out += Line(Fill(Tr(kHeads[kind]), {entries}));
  }
  return out;
}

}  // namespace

int RunPack(const TPackRun& Run, std::ostream& Out, std::ostream& Err) {
  // Governs only what goes to Out; warnings and errors reach Err either way.
  const bool chatty = Run.Terminal || Run.Options.Verbose;
  try {
    TInputList list = CollectInputs(Run.Options.Inputs, PictureSuffixes(), Run.Options.Recursive);
    for (const std::string& w : list.Warnings) Err << Warning(w);
    const std::vector<fs::path>& inputs = list.Pictures;
    if (inputs.empty()) throw EPackError(Tr("no pictures to make a set of"));
    // Made before any picture is decoded, so if the constructor throws, the run ends before that
    // work. It lives inside the try block, so after a failure it is destroyed before the handler
    // prints its lines.
    TSetWriter writer{fs::path(Run.Folder)};

    // Each picture at the board's size and at twice it, for high-density screens. One that cannot be
    // read is left out and the next one taken, unless the parent asked for all or nothing.
    const size_t wanted = std::min(inputs.size(), static_cast<size_t>(kSetPictures));
    // The vectors files, doubles and used grow together, so one index means the same picture in
    // all of them and later in sounds, words and kinds. Unread names are kept apart and do not
    // take an index.
    std::vector<std::string> files, doubles, unread;
    std::vector<fs::path> used;
    // A word goes under its picture: the picture leaves it room.
    const TPictureArea area = Run.Options.Words ? kWordPictureArea : TPictureArea{};
    // Declared outside the loop because its final value marks the first input that was never
    // tried.
    size_t next = 0;
    // Only pictures that were read count towards the set. With 25 inputs, a set of 20 and one
    // unreadable among the first, 21 are tried, next ends at 21 and four are reported as left
    // over.
    for (; next < inputs.size() && files.size() < static_cast<size_t>(kSetPictures); ++next) {
      const fs::path& input = inputs[next];
      // The number is that of the place being filled, so after an unread picture the next one
      // shows the same number again.
      if (chatty)
        Out << Line(std::string("[") + std::to_string(files.size() + 1) + "/" + std::to_string(wanted) + "] " +
                    input.filename().string())
            << std::flush;
      try {
        const TFittedPair fitted = LoadFittedPictures(input.string(), area);
        const TPackedPair packed = ComposePicturePair(fitted.Usual, fitted.Double, area);
        // Nothing is stored until loading and composing have both succeeded, so a picture left out
        // cannot put the vectors out of step. The encoder's logic_error is not an EPackError; it
        // passes the inner handler and ends the run.
        files.push_back(EncodeBmp24(packed.Usual));
        doubles.push_back(EncodeBmp24(packed.Double));
        used.push_back(input);
      } catch (const EPackError& e) {
        // Rethrown to the outer handler, before anything has been given to the writer.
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
      Err << Warning(Fill(Tr("a set holds {} pictures; left out: {}"), {std::to_string(kSetPictures), SomeNames(left, 10)}));
    }
    // Each picture's sound (its recording, or its word spoken) and word; a sound that cannot be made
    // stops the run, since the set is replaced whole. A name that makes no word gives none: a camera's
    // "IMG" said or shown under a photo means nothing to a child.
    std::vector<std::string> sounds(used.size()), words(used.size());
    // Starts as "no sound", so the loop sets a kind only where a sound is made.
    std::vector<TSoundKind> kinds(used.size(), skNone);
    for (size_t i = 0; i < used.size(); ++i) {
      const fs::path recording = SoundBeside(used[i]);
      // With --say alone, a picture that has a recording needs no word, so none is made and no
      // warning about its name appears. With --words the word is wanted in any case.
      const bool wordWanted = Run.Options.Words || (!Run.Options.Say.empty() && recording.empty());
      const std::string word = wordWanted ? WordFromFileName(used[i]) : "";
      if (wordWanted && word.empty())
        Err << Warning(Fill(IsCameraName(used[i])
                                ? Tr("{}: the name a camera gave it makes no word; the picture gets none (nothing "
                                     "shown or said)")
                                : Tr("{}: a name without letters makes no word; the picture gets none (nothing "
                                     "shown or said)"),
                            {used[i].string()}));
      // A word made only to be spoken is not stored here, so no text file is written for it.
      if (Run.Options.Words) words[i] = word;
      // A recording comes before speech, even when --say is given.
      if (!recording.empty()) {
        bool cut = false;
        sounds[i] = SoundToOgg(recording, &cut);
        kinds[i] = skRecorded;
        if (cut)
          Err << Warning(Fill(Tr("{} is longer than {} seconds; the set keeps its beginning"),
                              {recording.string(), std::to_string(static_cast<int>(kMaxSetSoundSeconds))}));
      } else if (!Run.Options.Say.empty() && !word.empty()) {
        sounds[i] = SpeakToOgg(word, Run.Options.Say);
        kinds[i] = skSpoken;
      }
    }
    // The count is at least 1, as an empty list was refused above, and at most kSetPictures, where
    // the loop stops.
    const TSetPlan plan = PlanSet(static_cast<int>(files.size()));
    for (int n = 1; n <= kSetPictures; ++n) {
      const size_t source = static_cast<size_t>(plan.Source[n - 1]);
      // When pictures repeat, each number still gets files of its own. Sound and text files are
      // written only where there is content, so a missing one means there is none.
      writer.Write(std::to_string(n) + ".bmp", files[source]);
      writer.Write(std::string(kDoubleSizeFolder) + "/" + std::to_string(n) + ".bmp", doubles[source]);
      if (!sounds[source].empty()) writer.Write(std::to_string(n) + ".ogg", sounds[source]);
      if (!words[source].empty()) writer.Write(std::to_string(n) + ".txt", words[source] + "\n");
    }
    // Comes after the last write, so a failure in any step above never reaches it. The writer's
    // warnings are read afterwards to include those from the commit.
    writer.Commit();
    for (const std::string& w : writer.Warnings()) Err << Warning(w);

    // The inner used is a count that hides the vector of the same name within this block. It
    // selects the singular or plural text; the wording says "given" only when no picture was
    // unreadable.
    if (plan.Used < kSetPictures) {
      const auto used = static_cast<unsigned long>(plan.Used);
      const char* text = unread.empty() ? TrN("{} picture given, so it repeats to fill the set of {}",
                                               "{} pictures given, so they repeat in order to fill the set of {}", used)
                                        : TrN("{} picture read, so it repeats to fill the set of {}",
                                              "{} pictures read, so they repeat in order to fill the set of {}", used);
      Err << Line("picture-board-pack: " + Fill(text, {std::to_string(plan.Used), std::to_string(kSetPictures)}));
    }
    if (!unread.empty()) {
      Err << Line("picture-board-pack: " +
                  Fill(TrN("the set was made without {} picture that could not be read: {}",
                           "the set was made without {} pictures that could not be read: {}", unread.size()),
                       {std::to_string(unread.size()), SomeNames(unread)}));
    }
    if (chatty) {
      // A set without any sound says nothing of sounds, as before sounds were made.
      const bool anySound = std::find(kinds.begin(), kinds.end(), skRecorded) != kinds.end() || !Run.Options.Say.empty();
      if (anySound) Out << SoundSummary(plan, used, kinds);
      const std::string folder = writer.Folder().string();
      // Without --into the set is in the default folder, so the message names no option. Otherwise
      // it shows a command to copy, with the folder quoted for the shell.
      if (Run.Options.Into.empty())
        Out << Line(Fill(Tr("The set of {} pictures is in {}. The board shows it from now on, started from the menu "
                            "or as picture-board."),
                         {std::to_string(kSetPictures), folder}));
      else
        Out << Line(Fill(Tr("The set of {} pictures is in {}. Start the board with it: picture-board --images {}"),
                         {std::to_string(kSetPictures), folder, ShellQuote(folder)}));
    }
    return 0;
  } catch (const std::exception& e) {  // EPackError, and the rare failure of memory or of the library
    // The reason may contain a file name, so it goes through Line like every other message.
    Err << Line(std::string("picture-board-pack: ") + e.what());
    Err << Line(std::string("picture-board-pack: ") + Tr("the set was not changed"));
    return 1;
  }
}

// RemovePictureSet fills kept with the names it left alone, and their meaning depends on its
// result. False with no names means there was nothing there; false with names means the folder is
// not a set and stays as it is; true with names means the set is gone but other things remain.
int RunReset(const TPackRun& Run, std::ostream& Out, std::ostream& Err) {
  try {
    std::vector<std::string> kept;
    if (!RemovePictureSet(fs::path(Run.Folder), kept)) {
      if (kept.empty())
        Out << Line(Fill(Tr("There is no picture set in {}."), {Run.Folder}));
      else
        Out << Line(Fill(Tr("There is no picture set in {} (no 1.bmp), so nothing in it was removed: {}"),
                         {Run.Folder, SomeNames(kept)}));
      return 0;
    }
    if (!kept.empty()) {
      // Only a warning: the set itself was removed, so the run still ends with 0.
      Err << Warning(Fill(Tr("{} still holds what this tool did not write: {}"), {Run.Folder, SomeNames(kept)}));
    }
    Out << Line(Fill(Run.Options.Into.empty() ? Tr("The picture set in {} is removed. The board shows the pictures it "
                                                   "came with again.")
                                              : Tr("The picture set in {} is removed."),
                     {Run.Folder}));
    return 0;
  } catch (const std::exception& e) {
    Err << Line(std::string("picture-board-pack: ") + e.what());
    return 1;
  }
}
