// TObject and TComponent: ownership (an owner frees what it owns) and component state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/Set.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TComponentStateItem : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = Set<TComponentStateItem>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // A design tool marks the components it edits; nothing in a running program does.
  void SetDesigning(bool Value);
  // A form description is being read into the component (csLoading and csReading).
  void SetLoading(bool Value);
  // Every component of a form description has been read: the reader calls this on each, in the
  // order read. The component is no longer loading afterwards.
  virtual void Loaded();

 protected:
  TComponentState FComponentState;

 private:
  void InsertComponent(TComponent* C) { FComponents.push_back(C); }
  void RemoveComponent(TComponent* C);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
  intptr_t FTag = 0;
};
