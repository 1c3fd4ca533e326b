#include "platform/ui/accessibility/Accessibility.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/SessionBus.h"
#include "platform/ui/core/ExtCtrls.h"

namespace {

// How often GLib's loop, on which the bridge answers the bus, is given its turn while connected.
constexpr uint32_t kBusTurnMs = 15;
constexpr const char* kModule = "picture-board-atk.so";

// Whether a session bus can be reached without starting one: an address in the environment, or the
// usual socket in the user's runtime folder.
bool SessionBusThere() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return (address && *address && std::strcmp(address, "disabled:") != 0) || SessionBusSocketThere();
}

// libdbus, loaded only to ask the accessibility bus its status and let go again (as other toolkits load
// it): linked into the program it would cost every start, and GLib's own D-Bus would stay in memory
// on every desktop whether a screen reader runs or not.
struct TDBus {
  decltype(&dbus_error_init) ErrorInit;
  decltype(&dbus_error_free) ErrorFree;
  decltype(&dbus_bus_get_private) BusGetPrivate;
  decltype(&dbus_connection_set_exit_on_disconnect) SetExitOnDisconnect;
  decltype(&dbus_connection_close) Close;
  decltype(&dbus_connection_unref) ConnectionUnref;
  decltype(&dbus_message_new_method_call) NewMethodCall;
  decltype(&dbus_message_append_args) AppendArgs;
  decltype(&dbus_message_set_auto_start) SetAutoStart;
  decltype(&dbus_connection_send_with_reply_and_block) SendWithReplyAndBlock;
  decltype(&dbus_message_unref) MessageUnref;
  decltype(&dbus_message_iter_init) IterInit;
  decltype(&dbus_message_iter_get_arg_type) IterArgType;
  decltype(&dbus_message_iter_recurse) IterRecurse;
  decltype(&dbus_message_iter_get_basic) IterBasic;
};

template <class F>
bool Find(void* Library, const char* Name, F& Function) {
  Function = reinterpret_cast<F>(dlsym(Library, Name));
  return Function != nullptr;
}

bool Load(void* L, TDBus& D) {
  return Find(L, "dbus_error_init", D.ErrorInit) && Find(L, "dbus_error_free", D.ErrorFree) &&
         Find(L, "dbus_bus_get_private", D.BusGetPrivate) &&
         Find(L, "dbus_connection_set_exit_on_disconnect", D.SetExitOnDisconnect) &&
         Find(L, "dbus_connection_close", D.Close) && Find(L, "dbus_connection_unref", D.ConnectionUnref) &&
         Find(L, "dbus_message_new_method_call", D.NewMethodCall) && Find(L, "dbus_message_append_args", D.AppendArgs) &&
         Find(L, "dbus_message_set_auto_start", D.SetAutoStart) &&
         Find(L, "dbus_connection_send_with_reply_and_block", D.SendWithReplyAndBlock) &&
         Find(L, "dbus_message_unref", D.MessageUnref) && Find(L, "dbus_message_iter_init", D.IterInit) &&
         Find(L, "dbus_message_iter_get_arg_type", D.IterArgType) && Find(L, "dbus_message_iter_recurse", D.IterRecurse) &&
         Find(L, "dbus_message_iter_get_basic", D.IterBasic);
}

// org.a11y.Status's property Name, as the accessibility bus's launcher answers it; false without one
// (the launcher is not started for the question).
bool Status(const TDBus& D, DBusConnection* Bus, const char* Name) {
  DBusMessage* call =
      D.NewMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
  if (call == nullptr) return false;
  const char* interface = "org.a11y.Status";
  D.AppendArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &Name, DBUS_TYPE_INVALID);
  D.SetAutoStart(call, FALSE);
  DBusError error;
  D.ErrorInit(&error);
  DBusMessage* reply = D.SendWithReplyAndBlock(Bus, call, 2000, &error);
  D.MessageUnref(call);
  D.ErrorFree(&error);
  if (reply == nullptr) return false;
  bool on = false;
  DBusMessageIter it, value;
  if (D.IterInit(reply, &it) && D.IterArgType(&it) == DBUS_TYPE_VARIANT) {
    D.IterRecurse(&it, &value);
    if (D.IterArgType(&value) == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t b = FALSE;
      D.IterBasic(&value, &b);
      on = b != FALSE;
    }
  }
  D.MessageUnref(reply);
  return on;
}

// Whether the desktop's accessibility bus says a screen reader runs, or assistive programs are wanted.
bool DesktopWantsIt() {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  TDBus d{};
  bool wanted = false;
  if (Load(library, d)) {
    DBusError error;
    d.ErrorInit(&error);
    if (DBusConnection* bus = d.BusGetPrivate(DBUS_BUS_SESSION, &error)) {
      d.SetExitOnDisconnect(bus, FALSE);
      wanted = Status(d, bus, "IsEnabled") || Status(d, bus, "ScreenReaderEnabled");
      d.Close(bus);
      d.ConnectionUnref(bus);
    }
    d.ErrorFree(&error);
  }
  dlclose(library);
  return wanted;
}

// The question is asked on a thread of its own (loading the module and a bus that is slow to answer
// never hold the window up); the answer is taken on the loop's thread, where ATK and the controls live.
class TAsk final : public TObject {
 public:
  TAsk(TApplication& App, std::vector<std::string> Folders)
      : FApp(App), FFolders(std::move(Folders)), FTimer(new TTimer(nullptr)) {
    FTimer->SetInterval(1);  // the first turn comes after the first frame
    FTimer->OnTimer = [this](TObject*) { Turn(); };
  }
  ~TAsk() override {
    delete FTimer;
    if (FThread.joinable()) FThread.join();
    // The module stays loaded: GLib's types cannot be unloaded.
  }

 private:
  void Turn() {
    if (!FAsked) {
      FAsked = true;
      FTimer->SetInterval(50);
      FThread = std::thread([this] {
        FWanted = DesktopWantsIt() && LoadModule();
        FAnswered = true;
      });
      return;
    }
    if (!FConnected) {
      if (!FAnswered) return;
      FThread.join();
      if (FWanted && FConnect(&FApp)) {
        FConnected = true;
        FTimer->SetInterval(kBusTurnMs);
      } else {
        FTimer->SetEnabled(false);
      }
      return;
    }
    FTurn();
  }

  bool LoadModule() {
    for (const std::string& folder : FFolders) {
      if (folder.empty()) continue;
      void* module = dlopen((folder + "/" + kModule).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) continue;
      FConnect = reinterpret_cast<bool (*)(TApplication*)>(dlsym(module, "pb_atk_connect"));
      FTurn = reinterpret_cast<void (*)()>(dlsym(module, "pb_atk_turn"));
      if (FConnect && FTurn) return true;
      dlclose(module);
    }
    return false;
  }

  TApplication& FApp;
  std::vector<std::string> FFolders;
  TTimer* FTimer;
  std::thread FThread;
  std::atomic<bool> FAnswered{false};
  bool FWanted = false;
  bool FAsked = false;
  bool FConnected = false;
  bool (*FConnect)(TApplication*) = nullptr;
  void (*FTurn)() = nullptr;
};

}  // namespace

void TAccessibility::Install(TApplication& App, std::vector<std::string> ModuleFolders) {
  if (App.Service<TAsk>()) return;
  if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return;
  // Without a session bus no screen reader can be listening: nothing more to do, nothing loaded.
  if (!SessionBusThere()) return;
  App.AddService(std::make_unique<TAsk>(App, std::move(ModuleFolders)));
}
