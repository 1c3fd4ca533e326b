#include "app/LockCountdown.h"

#include <algorithm>
#include <string>

#include "platform/backend/VirtualKeys.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"
#include "platform/ui/core/Forms.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 72;
constexpr TColor kBack = 0x202020;
constexpr TColor kBar = 0x00C8FF;  // amber, seen on any picture
constexpr TColor kText = 0xFFFFFF;

uint64_t Now() { return Application ? Application->Backend().TickCount() : 0; }

}  // namespace

TLockCountdown::TLockCountdown(TCustomForm& Form, std::function<void()> OnEnd)
    : TCustomControl(nullptr), FForm(Form), FOnEnd(std::move(OnEnd)), FTimer(new TTimer(this)) {
  SetVisible(false);
  SetParent(&Form);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(50);
  FTimer->OnTimer = [this](TObject*) { Tick(); };
}

bool TLockCountdown::OnlyTheThreeHeld() const {
  return FForm.KeysHeld() == 3 && FForm.KeyHeld(VK_SHIFT) && FForm.KeyHeld(VK_CONTROL) && FForm.KeyHeld(VK_ESCAPE);
}

bool TLockCountdown::KeyPressed(uint16_t Key) {
  if (FCounting) {
    Stop();
    return false;
  }
  if (Key != VK_ESCAPE || !OnlyTheThreeHeld()) return false;
  FCounting = true;
  FStart = Now();
  SetBounds(std::max(0, (FForm.ClientWidth() - kWidth) / 2), std::max(0, (FForm.ClientHeight() - kHeight) / 2),
            kWidth, kHeight);
  BringToFront();
  SetVisible(true);
  Invalidate();
  FTimer->SetEnabled(true);
  return true;
}

uint64_t TLockCountdown::RemainingMs() const {
  if (!FCounting) return kHoldMs;
  const uint64_t gone = Now() - FStart;
  return gone >= kHoldMs ? 0 : kHoldMs - gone;
}

void TLockCountdown::Stop() {
  FCounting = false;
  FTimer->SetEnabled(false);
  SetVisible(false);
}

void TLockCountdown::Tick() {
  // A key let go, another one pressed, the window's focus lost: the hold is broken.
  if (!OnlyTheThreeHeld()) {
    Stop();
    return;
  }
  if (RemainingMs() == 0) {
    Stop();
    if (FOnEnd) FOnEnd();
    return;
  }
  Invalidate();
}

void TLockCountdown::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->SetColor(kBack);
  c->FillRect(r);
  const uint64_t left = RemainingMs();
  const int done = static_cast<int>((kHoldMs - left) * static_cast<uint64_t>(r.Width() - 16) / kHoldMs);
  c->Brush()->SetColor(kBar);
  c->FillRect(Rect(8, r.Height() - 20, 8 + done, r.Height() - 8));
  c->Font()->Assign(*FForm.Font());
  c->Font()->SetHeight(-18);
  c->Font()->SetStyle(TFontStyles{fsBold});
  c->Font()->SetColor(kText);
  c->Brush()->SetStyle(bsClear);
  const std::string seconds = IntToStr(static_cast<int>((left + 999) / 1000));
  const std::string text = Fill(Tr("The board ends in {} s. Let go to stay."), {seconds});
  c->TextOut(std::max(8, (r.Width() - c->TextWidth(text)) / 2), 10, text);
  c->Brush()->SetStyle(bsSolid);
}
