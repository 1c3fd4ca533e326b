#include "platform/system/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

bool SessionBusSocketThere() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (!dir || !*dir) return false;
  struct stat st {};
  return ::stat((std::string(dir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
