// TBasicAction: a command that controls can be linked to; executing it runs OnExecute.
#pragma once

#include <vector>

#include "platform/ui/core/Classes.h"

class TBasicAction;

// The handler a linked control holds; its identity tells the control that it is the action's own.
struct TActionExecuteThunk {
  TBasicAction* Action;
  void operator()(TObject* Sender) const;
};

class TControl;

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  // Unlinks the controls still linked, so that none runs a destroyed action.
  ~TBasicAction() override;
  // True when a handler ran.
  virtual bool Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
  }
  // Whether Handler is the one a control got from linking to this action.
  bool IsHandler(const TNotifyEvent& Handler) const;
  // The click handler a linked control takes over: it runs this action's OnExecute.
  TNotifyEvent LinkedHandler();

  TNotifyEvent OnExecute;

 private:
  friend class TControl;
  std::vector<TControl*> FClients;
};
