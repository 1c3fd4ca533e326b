// The main window: twenty picture buttons in a diagonal cascade, filled in when the form is created.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "app/BoardOptions.h"
#include "app/BoardAccess.h"
#include "app/BoardState.h"
#include "app/PictureSounds.h"
#include "app/pictures/FolderListing.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/Streaming.h"

// "VOLP ET [", the maker's web address, "]": the application title, and the caption of message boxes.
extern const char* const kApplicationTitle;

class TVOLPDesignButton;
class TLockCountdown;

class TForm1 : public TForm {
 public:
  // The board as Options ask, its pictures from Folder (empty: the folder "images" beside the program).
  explicit TForm1(TComponent* AOwner, const TBoardOptions& Options = {}, const std::string& Folder = {});
  ~TForm1() override;

  void FormCreate(TObject* Sender);
  // Drawn at a larger scale now: the pictures' double-size ones are wanted from now on.
  void ScaleChanged() override;

  // The form's published properties and methods, for its description as text.
  static const TClassInfo& ClassInfo();

  // The board fills the screen, as big as it allows unless a scale was asked for (the form's logical client
  // area then grows on the longer side), or goes back to its window as it was.
  void SwitchFullScreen(bool On);

  // Every picture back to its start-up place and size, stacked as at the start, no picture focused.
  void DealAgain();
  // The pictures' places and stacking now, the bottom first.
  TBoardState State() const;
  // The pictures' sounds; null under --quiet.
  TPictureSounds* Sounds() const { return FSounds.get(); }
  // Switch scanning, dwell and forgiving presses; null when no option asks for them.
  TBoardAccess* Access() const { return FAccess.get(); }
  // What Space does to a picture, for a press that comes from no pointer (a switch, a rest, a screen
  // reader): its pressed look for a moment, then its click and its sound. Comes to the top under --raise.
  void PressPicture(TVOLPDesignButton& Button);
  // The pictures, the top one first.
  std::vector<TVOLPDesignButton*> Pictures() const;

 private:
  // Picture N's double-size picture, where the scale wants it and it has none yet; a broken one is named
  // once and the picture is drawn from its usual size.
  void LoadDoubleSize(TBitmap& Picture, int N);
  // The grown-ups' keys, whatever has the focus: Home, F11, Shift+Ctrl+Escape (held for two seconds
  // under --lock).
  bool BoardKey(uint16_t Key, TShiftState Shift);
  // --remember: the places of the last run, when they are for this folder and can be trusted, each pulled
  // back into the window as after a drag.
  void RestorePlaces();
  void SavePlaces();
  // Puts each picture where the list says, stacked in its order.
  void PlacePictures(const std::vector<TPicturePlace>& Places);
  // What the set has beside picture N: its sound, its word.
  void HookPicture(TVOLPDesignButton& Button, int N);
  void ShowWord(TVOLPDesignButton& Button, int N, const TFolderListing& Folder);

  TBoardOptions FOptions;
  std::string FFolder;          // where the pictures came from
  TRect FWindowed;              // the window before it filled the screen
  std::bitset<kSetPictures + 1> FNoDouble;    // pictures whose double-size picture is missing or broken
  std::unique_ptr<TFolderListing> FDoubleFolder;  // FFolder/2x, listed when first wanted
  std::vector<TPicturePlace> FDealt;  // the places at start-up; empty when a picture is missing
  std::unique_ptr<TKeptPlaces> FKept;  // --remember, with the file to itself
  TTimer* FSaveTimer = nullptr;
  std::unique_ptr<TPictureSounds> FSounds;
  std::bitset<kSetPictures + 1> FPointerPress;  // a picture pressed by the pointer: its click is not a key's
  TLockCountdown* FLockCountdown = nullptr;  // --lock: the way out
  std::unique_ptr<TBoardAccess> FAccess;
  TTimer* FPressTimer = nullptr;
  TVOLPDesignButton* FPressing = nullptr;  // pressed by PressPicture, let go when the timer fires
  void ReleasePress();
  int FRestoresAgain = 0;                     // --lock: restores asked for since the window was minimised
};

extern TForm1* Form1;
