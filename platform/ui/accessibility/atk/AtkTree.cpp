#include "platform/ui/accessibility/atk/AtkTree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/core/Seams.h"

namespace {

enum class TKind : uint8_t { Root, Form, Control, Alert, AlertText, AlertButton };

}  // namespace

// One GObject type for every node: what it stands for is its kind and its target.
struct PbAccessible {
  AtkObject Parent;
  TKind Kind;
  void* Target;  // TCustomForm*, TControl*, IAccessibleAlert*; null once it is gone
};

struct PbAccessibleClass {
  AtkObjectClass ParentClass;
};

namespace {

void ComponentInit(AtkComponentIface* Iface);
void ActionInit(AtkActionIface* Iface);

}  // namespace

extern "C" {
static void pb_accessible_class_init(PbAccessibleClass* Class);
static void pb_accessible_init(PbAccessible*) {}
}

// GObject's type macros cast between function types by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#pragma GCC diagnostic ignored "-Wpedantic"
G_DEFINE_TYPE_WITH_CODE(PbAccessible, pb_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))
#pragma GCC diagnostic pop

namespace {

PbAccessible* Node(gpointer Object) { return G_TYPE_CHECK_INSTANCE_CAST(Object, pb_accessible_get_type(), PbAccessible); }

class TTree;
TTree* gTree = nullptr;

// The nodes, made as a screen reader asks for them and kept while what they stand for lives.
class TTree final : public TObject, public IControlObserver {
 public:
  explicit TTree(TApplication& App) : FApp(App) {
    FRoot = Make(TKind::Root, &App, nullptr);
    App.AddControlObserver(this);
  }
  ~TTree() override {
    FApp.RemoveControlObserver(this);
    for (auto& [target, node] : FNodes) Forget(node);
    g_object_unref(FRoot);
    gTree = nullptr;
  }

  AtkObject* Root() const { return FRoot; }
  TApplication& App() const { return FApp; }
  const std::vector<IAccessibleAlert*>& Alerts() const { return FAlerts; }

  // The node of a target, made on first asking; borrowed.
  AtkObject* Of(TKind Kind, void* Target, AtkObject* Parent) {
    const auto key = std::make_pair(Kind, Target);
    if (auto it = FNodes.find(key); it != FNodes.end()) return it->second;
    AtkObject* node = Make(Kind, Target, Parent);
    FNodes[key] = node;
    return node;
  }

  // What a node holds, in order.
  std::vector<AtkObject*> Children(AtkObject* Object) {
    std::vector<AtkObject*> out;
    PbAccessible* n = Node(Object);
    if (n->Target == nullptr) return out;
    switch (n->Kind) {
      case TKind::Root:
        for (TCustomForm* f : FApp.Forms())
          if (f->Window() != nullptr && f->Window()->Visible()) out.push_back(Of(TKind::Form, f, Object));
        for (IAccessibleAlert* a : FAlerts) out.push_back(Of(TKind::Alert, a, Object));
        break;
      case TKind::Form:
      case TKind::Control: {
        const auto* parent = dynamic_cast<const TWinControl*>(static_cast<TControl*>(n->Target));
        if (parent) AddControls(*parent, Object, out);
        break;
      }
      case TKind::Alert:
        out.push_back(Of(TKind::AlertText, n->Target, Object));
        out.push_back(Of(TKind::AlertButton, n->Target, Object));
        break;
      default: break;
    }
    return out;
  }

  void ControlRemoved(TControl* Control) override {
    for (TKind kind : {TKind::Form, TKind::Control}) {
      auto it = FNodes.find(std::make_pair(kind, static_cast<void*>(Control)));
      if (it == FNodes.end()) continue;
      AtkObject* node = it->second;
      FNodes.erase(it);
      if (AtkObject* parent = atk_object_get_parent(node))
        g_signal_emit_by_name(parent, "children-changed::remove", -1, node);
      Forget(node);
    }
    if (FFocused == Control) FFocused = nullptr;
  }

  void FocusChanged(TCustomForm& Form, TWinControl* Control) override {
    if (FFocused != nullptr) {
      if (auto it = FNodes.find(std::make_pair(TKind::Control, static_cast<void*>(FFocused))); it != FNodes.end())
        atk_object_notify_state_change(it->second, ATK_STATE_FOCUSED, FALSE);
    }
    FFocused = Control;
    if (Control == nullptr || Control->AccessibleRole() == TAccessibleRole::None) return;
    AtkObject* form = Of(TKind::Form, &Form, FRoot);
    AtkObject* node = Of(TKind::Control, Control, form);
    atk_object_notify_state_change(node, ATK_STATE_FOCUSED, TRUE);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    atk_focus_tracker_notify(node);  // the bridge's "focus:" event
#pragma GCC diagnostic pop
  }

  void AlertShown(IAccessibleAlert& Alert) override {
    FAlerts.push_back(&Alert);
    AtkObject* node = Of(TKind::Alert, &Alert, FRoot);
    const std::vector<AtkObject*> children = Children(FRoot);
    const auto at = std::find(children.begin(), children.end(), node) - children.begin();
    g_signal_emit_by_name(FRoot, "children-changed::add", static_cast<gint>(at), node);
    atk_object_notify_state_change(node, ATK_STATE_SHOWING, TRUE);
    AtkObject* button = Of(TKind::AlertButton, &Alert, node);
    atk_object_notify_state_change(button, ATK_STATE_FOCUSED, TRUE);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    atk_focus_tracker_notify(button);
#pragma GCC diagnostic pop
  }

  void AlertClosed(IAccessibleAlert& Alert) override {
    FAlerts.erase(std::remove(FAlerts.begin(), FAlerts.end(), &Alert), FAlerts.end());
    for (TKind kind : {TKind::AlertText, TKind::AlertButton, TKind::Alert}) {
      auto it = FNodes.find(std::make_pair(kind, static_cast<void*>(&Alert)));
      if (it == FNodes.end()) continue;
      AtkObject* node = it->second;
      FNodes.erase(it);
      if (kind == TKind::Alert) g_signal_emit_by_name(FRoot, "children-changed::remove", -1, node);
      Forget(node);
    }
  }

 private:
  AtkObject* Make(TKind Kind, void* Target, AtkObject* Parent) {
    auto* node = static_cast<PbAccessible*>(g_object_new(pb_accessible_get_type(), nullptr));
    node->Kind = Kind;
    node->Target = Target;
    AtkObject* object = ATK_OBJECT(node);
    if (Parent) atk_object_set_parent(object, Parent);
    static const AtkRole roles[] = {ATK_ROLE_APPLICATION, ATK_ROLE_FRAME, ATK_ROLE_PUSH_BUTTON,
                                    ATK_ROLE_ALERT,       ATK_ROLE_LABEL, ATK_ROLE_PUSH_BUTTON};
    atk_object_set_role(object, roles[static_cast<int>(Kind)]);
    return object;
  }

  // A node whose target is gone: defunct to anyone who still holds it.
  static void Forget(AtkObject* Node) {
    PbAccessible* n = ::Node(Node);
    n->Target = nullptr;
    atk_object_notify_state_change(Node, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(Node);
  }

  // The controls inside Parent that tell a screen reader of themselves, in their order; through those
  // that do not.
  void AddControls(const TWinControl& Parent, AtkObject* Object, std::vector<AtkObject*>& Out) {
    for (int i = 0; i < Parent.ControlCount(); ++i) {
      TControl* c = Parent.Controls(i);
      if (!c->Visible()) continue;
      if (c->AccessibleRole() != TAccessibleRole::None) {
        Out.push_back(Of(TKind::Control, c, Object));
      } else if (const auto* w = dynamic_cast<const TWinControl*>(c)) {
        AddControls(*w, Object, Out);
      }
    }
  }

  TApplication& FApp;
  AtkObject* FRoot;
  std::map<std::pair<TKind, void*>, AtkObject*> FNodes;
  std::vector<IAccessibleAlert*> FAlerts;
  TWinControl* FFocused = nullptr;
};

TControl* ControlOf(PbAccessible* N) {
  return N->Target != nullptr && (N->Kind == TKind::Control || N->Kind == TKind::Form)
             ? static_cast<TControl*>(N->Target)
             : nullptr;
}

IAccessibleAlert* AlertOf(PbAccessible* N) {
  return N->Target != nullptr && (N->Kind == TKind::Alert || N->Kind == TKind::AlertText || N->Kind == TKind::AlertButton)
             ? static_cast<IAccessibleAlert*>(N->Target)
             : nullptr;
}

// GLib keeps the strings it is handed back for as long as the object lives: one per node.
const gchar* Keep(AtkObject* Object, const char* Key, const std::string& Text) {
  auto* copy = g_strdup(Text.c_str());
  g_object_set_data_full(G_OBJECT(Object), Key, copy, g_free);
  return copy;
}

const gchar* GetName(AtkObject* Object) {
  PbAccessible* n = Node(Object);
  if (n->Target == nullptr || gTree == nullptr) return nullptr;
  std::string name;
  switch (n->Kind) {
    case TKind::Root: name = gTree->App().Title(); break;
    case TKind::Form: name = static_cast<TCustomForm*>(n->Target)->Caption(); break;
    case TKind::Control: name = static_cast<TControl*>(n->Target)->AccessibleName(); break;
    case TKind::Alert: name = AlertOf(n)->AlertTitle(); break;
    case TKind::AlertText: name = AlertOf(n)->AlertText(); break;
    case TKind::AlertButton: name = AlertOf(n)->ButtonName(); break;
  }
  return Keep(Object, "pb-name", name);
}

const gchar* GetDescription(AtkObject* Object) {
  PbAccessible* n = Node(Object);
  if (n->Kind == TKind::Alert && AlertOf(n)) return Keep(Object, "pb-description", AlertOf(n)->AlertText());
  return nullptr;
}

gint GetNChildren(AtkObject* Object) {
  return gTree ? static_cast<gint>(gTree->Children(Object).size()) : 0;
}

AtkObject* RefChild(AtkObject* Object, gint Index) {
  if (gTree == nullptr || Index < 0) return nullptr;
  const std::vector<AtkObject*> children = gTree->Children(Object);
  if (static_cast<size_t>(Index) >= children.size()) return nullptr;
  return ATK_OBJECT(g_object_ref(children[static_cast<size_t>(Index)]));
}

gint GetIndexInParent(AtkObject* Object) {
  AtkObject* parent = atk_object_get_parent(Object);
  if (parent == nullptr || gTree == nullptr) return -1;
  const std::vector<AtkObject*> children = gTree->Children(parent);
  const auto it = std::find(children.begin(), children.end(), Object);
  return it == children.end() ? -1 : static_cast<gint>(it - children.begin());
}

AtkStateSet* RefStateSet(AtkObject* Object) {
  AtkStateSet* set = atk_state_set_new();
  PbAccessible* n = Node(Object);
  if (n->Target == nullptr) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const auto add = [set](AtkStateType State) { atk_state_set_add_state(set, State); };
  if (TControl* c = ControlOf(n)) {
    TCustomForm* form = GetParentForm(c, true);
    const bool shown = form != nullptr && form->Window() != nullptr && form->Window()->Visible() && c->Visible();
    if (c->Enabled()) {
      add(ATK_STATE_ENABLED);
      add(ATK_STATE_SENSITIVE);
    }
    if (c->Visible()) add(ATK_STATE_VISIBLE);
    if (n->Kind == TKind::Form) {
      if (shown) add(ATK_STATE_SHOWING);
      if (form && form->Window() && gTree->App().Backend().FocusedWindowId() == form->Window()->Id()) add(ATK_STATE_ACTIVE);
      return set;
    }
    // Showing while some of it is not covered by the others.
    if (shown && !form->VisibleRegion(c).IsEmpty()) add(ATK_STATE_SHOWING);
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->TabStop() && c->Enabled()) add(ATK_STATE_FOCUSABLE);
    if (form && form->ActiveControl() == c) add(ATK_STATE_FOCUSED);
    if (c->AccessiblePressed()) add(ATK_STATE_PRESSED);
    return set;
  }
  add(ATK_STATE_ENABLED);
  add(ATK_STATE_SENSITIVE);
  add(ATK_STATE_VISIBLE);
  add(ATK_STATE_SHOWING);
  if (n->Kind == TKind::AlertButton) {
    add(ATK_STATE_FOCUSABLE);
    add(ATK_STATE_FOCUSED);
  }
  if (n->Kind == TKind::Alert) add(ATK_STATE_MODAL);
  return set;
}

// In the screen's device pixels; the window's are the same less the window's corner.
TRect ScreenRectOf(PbAccessible* N) {
  if (TControl* c = ControlOf(N)) {
    if (N->Kind == TKind::Form) {
      auto* form = static_cast<TCustomForm*>(c);
      if (!form->Window()) return {};
      const TPoint o = form->Window()->ClientOrigin();
      const TRect r = gTree->App().Scale().ToDevice(TRect{0, 0, form->ClientWidth(), form->ClientHeight()});
      return {o.X, o.Y, o.X + r.Width(), o.Y + r.Height()};
    }
    return c->ScreenRect();
  }
  if (IAccessibleAlert* a = AlertOf(N)) return N->Kind == TKind::AlertButton ? a->ButtonScreenRect() : a->WindowScreenRect();
  return {};
}

TRect WindowRectOf(PbAccessible* N) {
  if (TControl* c = ControlOf(N)) {
    PbAccessible form{};
    form.Kind = TKind::Form;
    form.Target = GetParentForm(c, true);
    return form.Target ? ScreenRectOf(&form) : TRect{};
  }
  if (IAccessibleAlert* a = AlertOf(N)) return a->WindowScreenRect();
  return {};
}

void GetExtents(AtkComponent* Component, gint* X, gint* Y, gint* Width, gint* Height, AtkCoordType Coords) {
  PbAccessible* n = Node(Component);
  TRect r = gTree ? ScreenRectOf(n) : TRect{};
  if (Coords == ATK_XY_WINDOW) {
    const TRect w = WindowRectOf(n);
    r = {r.Left - w.Left, r.Top - w.Top, r.Right - w.Left, r.Bottom - w.Top};
  }
  if (X) *X = r.Left;
  if (Y) *Y = r.Top;
  if (Width) *Width = r.Width();
  if (Height) *Height = r.Height();
}

gboolean GrabFocus(AtkComponent* Component) {
  if (auto* w = dynamic_cast<TWinControl*>(ControlOf(Node(Component))); w && Node(Component)->Kind == TKind::Control && w->CanFocus()) {
    w->SetFocus();
    return TRUE;
  }
  return FALSE;
}

bool Acts(PbAccessible* N) {
  if (N->Kind == TKind::AlertButton) return AlertOf(N) != nullptr;
  TControl* c = N->Kind == TKind::Control ? ControlOf(N) : nullptr;
  return c != nullptr && c->AccessibleRole() == TAccessibleRole::PushButton;
}

gint GetNActions(AtkAction* Action) { return Acts(Node(Action)) ? 1 : 0; }

gboolean DoAction(AtkAction* Action, gint I) {
  PbAccessible* n = Node(Action);
  if (I != 0 || !Acts(n)) return FALSE;
  if (n->Kind == TKind::AlertButton) {
    AlertOf(n)->PressButton();
  } else {
    ControlOf(n)->AccessibleAction();
  }
  return TRUE;
}

const gchar* GetActionName(AtkAction* Action, gint I) { return I == 0 && Acts(Node(Action)) ? "click" : nullptr; }

void ComponentInit(AtkComponentIface* Iface) {
  Iface->get_extents = GetExtents;
  Iface->grab_focus = GrabFocus;
}

void ActionInit(AtkActionIface* Iface) {
  Iface->get_n_actions = GetNActions;
  Iface->do_action = DoAction;
  Iface->get_name = GetActionName;
}

}  // namespace

extern "C" {
static void pb_accessible_class_init(PbAccessibleClass* Class) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(Class);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->get_n_children = GetNChildren;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->ref_state_set = RefStateSet;
}
}

AtkObject* AccessibleRoot(TApplication& App) {
  if (gTree == nullptr) {
    auto tree = std::make_unique<TTree>(App);
    gTree = tree.get();
    App.AddService(std::move(tree));
  }
  return gTree->Root();
}
