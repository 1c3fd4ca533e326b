/*
 * Builds the tables through which the streaming layer reads and writes popup menus and their
 * items, and registers them. A table lists the published properties with their defaults and adds
 * callbacks that give a component's children and take in a new one. Both tables nest through the
 * same two helpers, so a menu's items and an item's sub-items are treated alike. They are
 * function-local statics, built on first use, so the references handed out stay valid until the
 * program ends.
 */
#include "platform/ui/menus/MenuClasses.h"

#include "platform/ui/menus/Menus.h"
#include "platform/ui/streaming/PublishedProperties.h"

namespace {

std::vector<const TComponent*> SubItems(const TMenuItem& Item) {
  std::vector<const TComponent*> out;
  for (int i = 0; i < Item.Count(); ++i) out.push_back(Item.Items(i));
  return out;
}

// The child arrives as a plain TComponent, so its class is checked at run time; a wrong one raises
// EReadError before the menu is touched.
TMenuItem& AsMenuItem(TComponent& C) {
  auto* item = dynamic_cast<TMenuItem*>(&C);
  if (item == nullptr) throw EReadError("A menu holds only menu items.");
  return *item;
}

}  // namespace

const TClassInfo& PopupMenuClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i = ClassInfoOf<TPopupMenu>(
        "TPopupMenu", &ComponentClassInfo(),
        {BoolProperty("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true),
         NotifyEventProperty("OnPopup", [](TComponent& C) { return &streaming::As<TPopupMenu>(C).OnPopup; }),
         NotifyEventProperty("OnClose", [](TComponent& C) { return &streaming::As<TPopupMenu>(C).OnClose; })});
    // The root item itself is not listed, only what it holds, because the menu creates its root on
    // its own.
    i.Children = [](const TComponent& C) { return SubItems(*streaming::As<TPopupMenu>(C).Items()); };
    i.AddChild = [](TComponent& Menu, TComponent& Child) {
      streaming::As<TPopupMenu>(Menu).Items()->Add(&AsMenuItem(Child));
    };
    return i;
  }();
  return info;
}

const TClassInfo& MenuItemClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i = ClassInfoOf<TMenuItem>(
        "TMenuItem", &ComponentClassInfo(),
        {StringProperty("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
         BoolProperty("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false),
         BoolProperty("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true),
         IntProperty("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, TShortCut{0}),
         BoolProperty("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true),
         NotifyEventProperty("OnClick", [](TComponent& C) { return &streaming::As<TMenuItem>(C).OnClick; })});
    i.Children = [](const TComponent& C) { return SubItems(streaming::As<TMenuItem>(C)); };
    // Add appends, so items read in order keep that order.
    i.AddChild = [](TComponent& Item, TComponent& Child) { streaming::As<TMenuItem>(Item).Add(&AsMenuItem(Child)); };
    // An item in a menu is written inside it; a free one stands at the top.
    i.Contained = [](const TComponent& C) { return streaming::As<TMenuItem>(C).Parent() != nullptr; };
    return i;
  }();
  return info;
}

void RegisterMenuClasses() {
  RegisterClass(PopupMenuClassInfo());
  RegisterClass(MenuItemClassInfo());
}
