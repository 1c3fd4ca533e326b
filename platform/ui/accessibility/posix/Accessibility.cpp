#include "platform/ui/accessibility/Accessibility.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/core/ExtCtrls.h"

namespace {

// How often GLib's loop, on which the bridge answers the bus, is given its turn while connected.
constexpr uint32_t kBusTurnMs = 15;
constexpr const char* kModule = "picture-board-atk.so";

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
        FWanted = Load() && FDesktopWants();
        FAnswered = true;
      });
      return;
    }
    if (!FConnected) {
      if (!FAnswered) return;
      FThread.join();
      if (FWanted && FConnect(&FApp)) {
        FConnected = true;
        gConnected = true;
        FTimer->SetInterval(kBusTurnMs);
      } else {
        FTimer->SetEnabled(false);
      }
      return;
    }
    FTurn();
  }

  bool Load() {
    for (const std::string& folder : FFolders) {
      if (folder.empty()) continue;
      void* module = dlopen((folder + "/" + kModule).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) continue;
      FDesktopWants = reinterpret_cast<bool (*)()>(dlsym(module, "pb_atk_desktop_wants"));
      FConnect = reinterpret_cast<bool (*)(TApplication*)>(dlsym(module, "pb_atk_connect"));
      FTurn = reinterpret_cast<void (*)()>(dlsym(module, "pb_atk_turn"));
      if (FDesktopWants && FConnect && FTurn) return true;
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
  bool (*FDesktopWants)() = nullptr;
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

bool TAccessibility::Connected() { return gConnected; }
