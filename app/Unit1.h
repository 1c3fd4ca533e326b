// The main window: twenty picture buttons in a diagonal cascade, filled in when the form is created.
#pragma once

#include <bitset>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/Streaming.h"

// "VOLP ET [", the maker's web address, "]": the application title, and the caption of message boxes.
extern const char* const kApplicationTitle;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  // Drawn at a larger scale now: the pictures' double-size ones are wanted from now on.
  void ScaleChanged() override;

  // The form's published properties and methods, for its description as text.
  static const TClassInfo& ClassInfo();

  // The folder the pictures are read from, chosen before the form is created; empty: the folder
  // "images" beside the program.
  static inline std::string PictureFolder;

 private:
  // Picture N's double-size picture, where the scale wants it and it has none yet; a broken one is named
  // once and the picture is drawn from its usual size.
  void LoadDoubleSize(TBitmap& Picture, int N);
  std::string FFolder;          // where the pictures came from
  std::bitset<21> FNoDouble;    // pictures whose double-size picture is missing or broken
};

extern TForm1* Form1;
