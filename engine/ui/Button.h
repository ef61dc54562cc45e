// A button: click actions added and removed in code, and an interactable flag shown as dimmed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Button : public ComponentOf<Button> {
 public:
  using Action = std::function<void()>;

  bool interactable = true;
  // What a tap on the dimmed button does instead, such as saying why it cannot act; nothing when
  // unset.
  Action whenDimmed;

  int AddListener(Action action);
  void RemoveListener(int id);
  void RemoveAllListeners() { actions_.clear(); }
  size_t ListenerCount() const { return actions_.size(); }
  // What a tap does: every action, in the order they were added.
  void Click();

  bool IsPointerTarget() const override { return true; }
  bool Pressable() const override { return true; }
  void OnPress() override;
  void OnClick() override;
  void OnCancelPress() override;
  bool Dims() const override { return !interactable; }
  void Dump(std::ostream& out) const override;

 private:
  void Release();
  std::vector<std::pair<int, Action>> actions_;
  int nextId_ = 1;
  bool pressed_ = false;
};

}  // namespace engine
