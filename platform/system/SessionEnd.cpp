#include "platform/system/SessionEnd.h"

#include <utility>

namespace {

std::function<void()>& Work() {
  static std::function<void()> work;
  return work;
}

}  // namespace

void SetSessionEndWork(std::function<void()> Work_) { Work() = std::move(Work_); }

void DoSessionEndWork() {
  std::function<void()> work = std::exchange(Work(), nullptr);
  if (work) work();
}
