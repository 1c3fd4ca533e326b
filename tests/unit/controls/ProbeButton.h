// The picture button with its inner state open to tests and its repaint requests counted.
#pragma once

#include "controls/VOLPDesignButton.h"

class TProbeButton : public TVOLPDesignButton {
 public:
  using TVOLPDesignButton::TVOLPDesignButton;
  using TVOLPDesignButton::FAnchorX;
  using TVOLPDesignButton::FAnchorY;
  using TVOLPDesignButton::FFocused;
  using TVOLPDesignButton::FPressed;
  using TVOLPDesignButton::FSizingZone;
  using TVOLPDesignButton::FVisualState;

  void Invalidate() override {
    ++Invalidates;
    TVOLPDesignButton::Invalidate();
  }
  int Invalidates = 0;
};
