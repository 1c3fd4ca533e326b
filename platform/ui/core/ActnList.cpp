#include "platform/ui/core/ActnList.h"

#include "platform/ui/core/Controls.h"

void TActionExecuteThunk::operator()(TObject* Sender) const {
  if (Action->OnExecute) Action->OnExecute(Sender);
}

bool TBasicAction::IsHandler(const TNotifyEvent& Handler) const {
  const auto* thunk = Handler.target<TActionExecuteThunk>();
  return thunk != nullptr && thunk->Action == this;
}

TNotifyEvent TBasicAction::LinkedHandler() { return TActionExecuteThunk{this}; }

TBasicAction::~TBasicAction() {
  while (!FClients.empty()) FClients.back()->SetAction(nullptr);
}
