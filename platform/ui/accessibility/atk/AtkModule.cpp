// The program's side of AT-SPI as a module of its own, loaded only where the desktop asks for a screen
// reader's view: ATK, its bridge, GLib and D-Bus cost a program that never needs them nothing, neither
// at its start nor in memory. The module finds the core's functions in the program that loads it.
#include <atk-bridge.h>
#include <glib.h>

#include "platform/ui/accessibility/atk/AtkTree.h"

extern "C" {

// Offers App's view on the accessibility bus; on the loop's thread.
__attribute__((visibility("default"))) bool pb_atk_connect(TApplication* App) {
  AccessibleRoot(*App);
  AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = [] { return Application ? AccessibleRoot(*Application) : nullptr; };
  util->get_toolkit_name = [] { return "picture-board"; };
  util->get_toolkit_version = [] { return "1.0"; };
  return atk_bridge_adaptor_init(nullptr, nullptr) == 0;
}

// The bridge's bus traffic, as much as is waiting; on the loop's thread.
__attribute__((visibility("default"))) void pb_atk_turn() {
  for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

}  // extern "C"
