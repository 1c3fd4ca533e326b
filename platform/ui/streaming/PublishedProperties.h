// The table entries of the platform's published properties, for classes to compose their own tables,
// and the tables of the core's classes. The layers above the streaming layer keep their own tables.
#pragma once

#include <vector>

#include "platform/ui/streaming/Streaming.h"

namespace published {

TPropertyInfo Action();
TPropertyInfo Align();
TPropertyInfo Anchors();
// Stored while the control does not take its parent's mode.
TPropertyInfo BiDiMode();
TPropertyInfo Caption();
std::vector<TPropertyInfo> Constraints();
TPropertyInfo DockSite();
TPropertyInfo DragCursor();
TPropertyInfo DragKind();
TPropertyInfo DragMode();
TPropertyInfo Enabled();
// Stored while the control does not take its parent's font, or Always.
std::vector<TPropertyInfo> Font(bool Always = false);
TPropertyInfo ParentBiDiMode();
TPropertyInfo ParentFont();
TPropertyInfo ParentShowHint();
// The name of a popup menu of the description: any TCustomPopupMenu, so the menus stay above.
TPropertyInfo PopupMenu();
// Stored while the control does not take its parent's ShowHint.
TPropertyInfo ShowHint();
TPropertyInfo TabOrder();
TPropertyInfo TabStop(bool Default);
TPropertyInfo Visible();
TPropertyInfo OnClick();
TPropertyInfo OnEnter();
TPropertyInfo OnExit();

}  // namespace published

// The table of TComponent (Tag), which every other table extends.
const TClassInfo& ComponentClassInfo();
// The table of TControl: what every control publishes (Tag, AlignWithMargins, Left, Top, Width,
// Height, Cursor, Hint, HelpType, HelpKeyword, HelpContext, Margins). Control classes extend it with
// their own entries; it makes no controls itself.
const TClassInfo& ControlClassInfo();
// The table of TForm, which form classes extend with their methods.
const TClassInfo& FormClassInfo();
// The table of TBasicAction, a component a description may hold and controls may name.
const TClassInfo& ActionClassInfo();
