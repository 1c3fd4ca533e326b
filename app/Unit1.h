// The main window: twenty picture buttons in a diagonal cascade, filled in when the form is created.
#pragma once

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Streaming.h"

// "VOLP ET [", the maker's web address, "]": the application title, and the caption of message boxes.
extern const char* const kApplicationTitle;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  void FormCreate(TObject* Sender);

  static const TFormDescription& Description();
  // The form's published properties and methods, for its description as text.
  static const TClassInfo& ClassInfo();
};

extern TForm1* Form1;
