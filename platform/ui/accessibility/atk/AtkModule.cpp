// The program's side of AT-SPI as a module of its own, loaded only where the desktop asks for a screen
// reader's view: ATK, its bridge, GLib and D-Bus cost a program that never needs them nothing, neither
// at its start nor in memory. The module finds the core's functions in the program that loads it.
#include <atk-bridge.h>
#include <gio/gio.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/accessibility/atk/AtkTree.h"

namespace {

bool Property(GDBusConnection* Bus, const char* Name) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      Bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", Name), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000,
      nullptr, &error);
  if (reply == nullptr) {
    g_clear_error(&error);
    return false;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool on = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  if (value) g_variant_unref(value);
  g_variant_unref(reply);
  return on;
}

}  // namespace

extern "C" {

// Whether the desktop's accessibility bus says a screen reader runs, or assistive programs are wanted.
// Blocks on the bus (at most a few seconds): called on a thread of its own.
__attribute__((visibility("default"))) bool pb_atk_desktop_wants() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  const bool wanted = Property(bus, "IsEnabled") || Property(bus, "ScreenReaderEnabled");
  g_object_unref(bus);
  return wanted;
}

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
