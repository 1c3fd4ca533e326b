// The main window: twenty picture buttons in a diagonal cascade, filled in when the form is created.
#pragma once

#include <string>

#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/Streaming.h"

// "VOLP ET [", the maker's web address, "]": the application title, and the caption of message boxes.
extern const char* const kApplicationTitle;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  void FormCreate(TObject* Sender);

  // The form's published properties and methods, for its description as text.
  static const TClassInfo& ClassInfo();

  // The folder the pictures are read from, chosen before the form is created; empty: the folder
  // "images" beside the program.
  static inline std::string PictureFolder;
};

extern TForm1* Form1;
