// Button presses: a small squash while held, the actions on release inside.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

int Button::AddListener(Action action) {
  int id = nextId_++;
  actions_.emplace_back(id, std::move(action));
  return id;
}

void Button::RemoveListener(int id) {
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                [id](const auto& a) { return a.first == id; }),
                 actions_.end());
}

void Button::Click() {
  if (!interactable || !enabled) return;
  // An action may change the list (or destroy the scene): run a copy.
  std::vector<std::pair<int, Action>> actions = actions_;
  for (auto& a : actions) a.second();
}

void Button::OnPress() {
  if (!interactable) return;
  pressed_ = true;
  object().anim.scale = {0.96f, 0.96f};
}

void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  object().anim.scale = {1, 1};
}

void Button::OnClick() {
  Release();
  if (!interactable && enabled && whenDimmed) {
    // A copy: the action may replace itself.
    Action refused = whenDimmed;
    refused();
    return;
  }
  Click();
}

void Button::OnCancelPress() {
  Release();
}

void Button::Dump(std::ostream& out) const {
  out << (interactable ? " interactable" : " disabled");
}

}  // namespace engine
