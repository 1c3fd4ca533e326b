#include "platform/system/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t gPending = 0;
int gPipe[2] = {-1, -1};

// Async-signal-safe only: a flag, a write to a non-blocking pipe, errno kept.
extern "C" void OnTerminationSignal(int) {
  const int saved = errno;
  gPending = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // a full pipe is already awake
  errno = saved;
}

int Install() {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  return gPipe[0];
}

}  // namespace

int WatchTerminationSignals() {
  static const int fd = Install();
  return fd;
}

bool TakeTerminationRequest() {
  if (!gPending) return false;
  gPending = 0;
  char buf[64];
  while (::read(gPipe[0], buf, sizeof buf) > 0) {
  }
  return true;
}
