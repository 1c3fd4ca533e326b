// Which video drivers SDL is offered: only window systems a user can see, unless a developer insists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlVideo.h"
#include "support/Environment.h"

namespace {

constexpr const char* kVariables[] = {"SDL_VIDEODRIVER", "PICTURE_BOARD_ANY_VIDEO_DRIVER", "XDG_RUNTIME_DIR",
                                      "WAYLAND_DISPLAY"};

// Sets the variables for one case (null: unset) and puts the test's own environment back afterwards.
class TEnvironment {
 public:
  explicit TEnvironment(const std::vector<const char*>& Values) {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      const char* old = std::getenv(kVariables[i]);
      FSaved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      Set(kVariables[i], Values[i]);
    }
  }
  ~TEnvironment() {
    for (size_t i = 0; i < std::size(kVariables); ++i) Set(kVariables[i], FSaved[i] ? FSaved[i]->c_str() : nullptr);
  }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

 private:
  static void Set(const char* Name, const char* Value) { testenv::SetEnv(Name, Value); }
  std::vector<std::optional<std::string>> FSaved;
};

TEST(SdlVideoDrivers, NeverOneThatShowsNothing) {
  struct TCase {
    const char* Asked;
    const char* Any;
    const char* Runtime;
    const char* Wayland;
    const char* Expect;
  };
  const TCase cases[] = {
      // SDL's own order, Wayland only where its library can look for a display.
      {nullptr, nullptr, "/run/user/1000", nullptr, "x11,wayland"},
      {nullptr, nullptr, nullptr, nullptr, "x11"},
      {nullptr, nullptr, "", "wayland-0", "x11"},
      {nullptr, nullptr, nullptr, "/tmp/wayland-0", "x11,wayland"},
      // The user's choice among the real ones, in the user's order.
      {"wayland", nullptr, nullptr, nullptr, "wayland"},
      {"wayland,x11", nullptr, "/run/user/1000", nullptr, "wayland,x11"},
      {"offscreen,x11,dummy", nullptr, "/run/user/1000", nullptr, "x11"},
      {"x11,,wayland,", nullptr, nullptr, nullptr, "x11,wayland"},
      // Nothing real asked for: as if nothing was.
      {"dummy", nullptr, nullptr, nullptr, "x11"},
      {"offscreen", "0", "/run/user/1000", nullptr, "x11,wayland"},
      {"", "1", nullptr, nullptr, "x11"},
      // A developer's driver, taken as it is written.
      {"offscreen", "1", nullptr, nullptr, "offscreen"},
      {"dummy,x11", "1", "/run/user/1000", nullptr, "dummy,x11"},
  };
  for (const TCase& c : cases) {
    const TEnvironment env({c.Asked, c.Any, c.Runtime, c.Wayland});
    EXPECT_EQ(VideoDriversToTry(), c.Expect) << "SDL_VIDEODRIVER=" << (c.Asked ? c.Asked : "(unset)")
                                             << " PICTURE_BOARD_ANY_VIDEO_DRIVER=" << (c.Any ? c.Any : "(unset)")
                                             << " XDG_RUNTIME_DIR=" << (c.Runtime ? c.Runtime : "(unset)")
                                             << " WAYLAND_DISPLAY=" << (c.Wayland ? c.Wayland : "(unset)");
  }
}

}  // namespace
