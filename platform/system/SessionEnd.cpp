#include "platform/system/SessionEnd.h"

#include <utility>

namespace {

std::function<void()>& Kept() {
  static std::function<void()> work;
  return work;
}

}  // namespace

void SetSessionEndWork(std::function<void()> Work) { Kept() = std::move(Work); }

void DoSessionEndWork() {
  std::function<void()> work = std::exchange(Kept(), nullptr);
  if (work) work();
}
