// An application object on the headless backend, made fresh for each test.
#pragma once

#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/core/Forms.h"

struct THeadlessApp {
  explicit THeadlessApp(int PixelsPerInch = 96) {
    auto backend = std::make_unique<THeadlessBackend>();
    backend->PixelsPerInch = PixelsPerInch;
    Backend = backend.get();
    App = std::make_unique<TApplication>(std::move(backend));
  }
  THeadlessBackend* Backend;
  std::unique_ptr<TApplication> App;
};

// A plain form of the given client size, for tests that need a parent with a window.
class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* AOwner, int W = 300, int H = 200) : TForm(AOwner, Desc(W, H)) {}
  static TFormDescription Desc(int W, int H) {
    TFormDescription d;
    d.ClientWidth = W;
    d.ClientHeight = H;
    d.Caption = "test";
    return d;
  }
};
