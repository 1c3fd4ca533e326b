// The platform's own message box: a modal window of the program with the application's title as its
// caption, the text, and one OK button, drawn like everything else the platform shows. It looks and
// behaves the same on every window system and needs no program of the desktop's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/ScaledSurface.h"
#include "platform/ui/core/Classes.h"
#include "platform/ui/core/Seams.h"

// The text as lines no wider than MaxWidth pixels in Font: broken at spaces where it can, inside a word
// only where the word alone is wider; a line break in the text always breaks the line.
std::vector<std::string> WrapText(const TFont& Font, const std::string& Text, int MaxWidth);

class TMessageDialog final : public IInputFilter, public IAccessibleAlert {
 public:
  TMessageDialog(std::string Title, std::string Text, bool IsError);
  ~TMessageDialog() override;
  TMessageDialog(const TMessageDialog&) = delete;
  TMessageDialog& operator=(const TMessageDialog&) = delete;

  // Shows the box and handles events until the user closes it, the program ends, or no event can come
  // any more. Meanwhile the program's other windows take no pointer or key input.
  void Execute();

  bool FilterEvent(const TBackendEvent& Event) override;

  // As a screen reader meets it.
  std::string AlertTitle() const override { return FTitle; }
  std::string AlertText() const override { return FText; }
  std::string ButtonName() const override;
  TRect WindowScreenRect() const override;
  TRect ButtonScreenRect() const override;
  void PressButton() override { Close(); }

  // For tests: where its button lies, its lines, and its window while shown.
  TRect ButtonRect() const { return FButton; }
  const std::vector<std::string>& Lines() const { return FLines; }
  uint32_t WindowId() const;

 private:
  void Layout(const TRect& Work);
  void Paint();
  void Present();
  void Close() { FClosed = true; }
  void SetPressed(bool Value);
  bool HandleOwnEvent(const TBackendEvent& Event);

  std::string FTitle;
  std::string FText;
  bool FIsError;
  std::vector<std::string> FLines;
  std::unique_ptr<IBackendWindow> FWindow;
  TScaledSurface FBack;
  int FWidth = 0;
  int FHeight = 0;
  TRect FButton;
  bool FPressed = false;        // the button looks pressed
  bool FPointerPress = false;   // the left button went down on the OK button
  bool FSpaceDown = false;
  bool FClosed = false;
};

// Makes the platform's box the application's message box, owned by the application.
class TMessageBoxes final : public TObject, public IMessageBox {
 public:
  static void Install(TApplication& App);
  ~TMessageBoxes() override;
  void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) override;
  // Runs while a box is shown, with the box (tests look at it and close it through events).
  std::function<void(TMessageDialog&)> OnShow;
};
