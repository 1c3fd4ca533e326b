#include "pack/Pack.h"

#include <map>
#include <ostream>
#include <vector>

#include "pack/BmpWriter.h"
#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "pack/PictureLoader.h"
#include "pack/PictureSet.h"
#include "pack/SetWriter.h"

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

int RunPack(const TPackRun& Run, std::ostream& Out, std::ostream& Err) {
  const bool chatty = Run.Terminal || Run.Options.Verbose;
  try {
    std::vector<std::string> warnings;
    std::vector<fs::path> inputs = CollectInputs(Run.Options.Inputs, warnings);
    for (const std::string& w : warnings) Err << "picture-board-pack: warning: " << w << "\n";
    if (inputs.empty()) throw EPackError("no pictures to make a set of; nothing was changed");

    TSetPlan plan = PlanSet(static_cast<int>(inputs.size()));
    if (inputs.size() > static_cast<size_t>(kSetSize)) {
      // A few names say which; thousands would only bury the rest of the output.
      constexpr size_t kNamed = 10;
      const size_t left = inputs.size() - kSetSize;
      Err << "picture-board-pack: warning: a set holds " << kSetSize << " pictures; left out:";
      for (size_t i = kSetSize; i < inputs.size() && i < kSetSize + kNamed; ++i) Err << " " << inputs[i].string();
      if (left > kNamed) Err << " and " << left - kNamed << " more";
      Err << "\n";
    }
    TSetWriter writer{fs::path(Run.Folder)};

    // Each picture at the board's size and at twice it, for high-density screens.
    std::vector<std::string> files(static_cast<size_t>(plan.Used)), doubles(static_cast<size_t>(plan.Used));
    for (int i = 0; i < plan.Used; ++i) {
      if (chatty) Out << "[" << i + 1 << "/" << plan.Used << "] " << inputs[i].filename().string() << std::endl;
      const TFittedPair fitted = LoadFittedPictures(inputs[i].string());
      const TPackedPair packed = ComposePicturePair(fitted.Usual, fitted.Double);
      files[i] = EncodeBmp24(packed.Usual);
      doubles[i] = EncodeBmp24(packed.Double);
    }
    for (int n = 1; n <= kSetSize; ++n) {
      writer.Write(std::to_string(n) + ".bmp", files[plan.Source[n - 1]]);
      writer.Write(std::string(kDoubleSizeFolder) + "/" + std::to_string(n) + ".bmp", doubles[plan.Source[n - 1]]);
    }
    writer.Commit();
    for (const std::string& w : writer.Warnings()) Err << "picture-board-pack: warning: " << w << "\n";

    if (plan.Used < kSetSize) {
      Err << "picture-board-pack: " << plan.Used << (plan.Used == 1 ? " picture" : " pictures")
          << " given, so " << (plan.Used == 1 ? "it repeats" : "they repeat in order") << " to fill the set of "
          << kSetSize << "\n";
    }
    if (chatty) {
      Out << "The set of " << kSetSize << " pictures is in " << writer.Folder().string()
          << ". Start the board with it: picture-board --images " << ShellQuote(writer.Folder().string()) << "\n";
    }
    return 0;
  } catch (const std::exception& e) {  // EPackError, and the rare failure of memory or of the library
    Err << "picture-board-pack: " << e.what() << "\n";
    Err << "picture-board-pack: the set was not changed\n";
    return 1;
  }
}
