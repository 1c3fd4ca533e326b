// The classes a form description may name.
#include <algorithm>

#include "platform/ui/streaming/PublishedProperties.h"
#include "platform/ui/streaming/Streaming.h"


namespace {

std::vector<TClassInfo>& Registry() {
  // The platform's list of known classes, like the application object one per program. The core's
  // classes are known from the start; the layers above register their own (RegisterMenuClasses).
  static std::vector<TClassInfo> classes{FormClassInfo(), ActionClassInfo()};
  return classes;
}

}  // namespace

void RegisterClass(const TClassInfo& Info) {
  auto& r = Registry();
  const auto it = std::find_if(r.begin(), r.end(), [&](const TClassInfo& c) { return c.Name == Info.Name; });
  if (it != r.end())
    *it = Info;
  else
    r.push_back(Info);
}

const TClassInfo* FindClassInfo(const std::string& Name) {
  for (const TClassInfo& c : Registry())
    if (c.Name == Name) return &c;
  return nullptr;
}

const TClassInfo* FindClassInfo(const std::type_info& Type) {
  for (const TClassInfo& c : Registry())
    if (c.Type == std::type_index(Type)) return &c;
  return nullptr;
}

const TPropertyInfo* TClassInfo::FindProperty(const std::string& PropName) const {
  for (const TPropertyInfo& p : Properties)
    if (p.Name == PropName) return &p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& MethodName) const {
  for (const TMethodInfo& m : Methods)
    if (m.Name == MethodName) return &m;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(TFormMethod Method) const {
  for (const TMethodInfo& m : Methods)
    if (m.Method == Method) return &m;
  return nullptr;
}

void TReader::AddFixup(std::function<void(TComponent*)> Apply, std::string Name) {
  FFixups.push_back({std::move(Apply), std::move(Name), FLine});
}

void TReader::Defer(int64_t Order, std::function<void()> Action) { FDeferred.emplace_back(Order, std::move(Action)); }

