#include "platform/ui/accessibility/Accessibility.h"

#include <atk-bridge.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/accessibility/posix/AtkTree.h"
#include "platform/ui/core/ExtCtrls.h"

namespace {

// How often GLib's loop, on which the bridge answers the bus, is given its turn while connected.
constexpr uint32_t kBusTurnMs = 15;

std::atomic<bool> gConnected{false};

// Whether a session bus can be reached without starting one: an address in the environment, or the
// usual socket in the user's runtime folder.
bool SessionBusThere() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address && std::strcmp(address, "disabled:") != 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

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

// What the desktop's accessibility bus says: a screen reader runs, or assistive programs are wanted.
bool DesktopWantsIt() {
  if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return false;
  if (!SessionBusThere()) return false;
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

// The question asked on a thread of its own (a bus that is slow to answer never holds the window up),
// the answer taken on the loop's thread, where ATK and the controls live.
class TAsk final : public TObject {
 public:
  explicit TAsk(TApplication& App) : FApp(App), FTimer(new TTimer(nullptr)) {
    FTimer->SetInterval(1);  // the first turn comes after the first frame
    FTimer->OnTimer = [this](TObject*) { Turn(); };
  }
  ~TAsk() override {
    delete FTimer;
    if (FThread.joinable()) FThread.join();
  }

 private:
  void Turn() {
    if (!FAsked) {
      FAsked = true;
      FTimer->SetInterval(50);
      FThread = std::thread([this] {
        FWanted = DesktopWantsIt();
        FAnswered = true;
      });
      return;
    }
    if (!FConnected) {
      if (!FAnswered) return;
      FThread.join();
      if (!FWanted) {
        FTimer->SetEnabled(false);
        return;
      }
      Connect();
      return;
    }
    // The bridge's bus traffic, as much as is waiting.
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }

  void Connect() {
    AccessibleRoot(FApp);
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = [] { return Application ? AccessibleRoot(*Application) : nullptr; };
    util->get_toolkit_name = [] { return "picture-board"; };
    util->get_toolkit_version = [] { return "1.0"; };
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
      FTimer->SetEnabled(false);
      return;
    }
    FConnected = true;
    gConnected = true;
    FTimer->SetInterval(kBusTurnMs);
  }

  TApplication& FApp;
  TTimer* FTimer;
  std::thread FThread;
  std::atomic<bool> FAnswered{false};
  bool FWanted = false;
  bool FAsked = false;
  bool FConnected = false;
};

}  // namespace

void TAccessibility::Install(TApplication& App) {
  if (App.Service<TAsk>()) return;
  App.AddService(std::make_unique<TAsk>(App));
}

bool TAccessibility::Connected() { return gConnected; }
