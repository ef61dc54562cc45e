// The event dispatcher: each operation edits one event's list through the working slot.
#include "src/services/ActionEventDispatcher.h"

// Keeps a list of callbacks per event name and runs them in the order they were registered when
// the event is posted. Registering and removing copy the event's list into the shared member
// paramOut, edit it there and write it back to the pool. The three operations return the
// dispatcher itself so that calls can be chained. The free functions at the end look the
// dispatcher up through the component's engine and forward to it.
ActionEventDispatcher* ActionEventDispatcher::RegisterEvent(ActionEnums::ActionID actionID,
                                                            const ActionCallback& action) {
  std::string name = ActionEnums::GetActionString(actionID);
  auto it = _PoolEvent.find(name);
  paramOut = it != _PoolEvent.end() ? it->second : std::vector<ActionCallback>{};
  paramOut.push_back(action);
  _PoolEvent[name] = paramOut;
  return this;
}

ActionEventDispatcher* ActionEventDispatcher::RemoveEvent(ActionEnums::ActionID actionID,
                                                          const ActionCallback& action) {
  std::string name = ActionEnums::GetActionString(actionID);
  auto it = _PoolEvent.find(name);
  if (it == _PoolEvent.end()) return this;
  paramOut = it->second;
  // The search runs from the back and stops at the first match, so one call undoes the latest
  // registration of this callback; one registered twice needs two removals.
  for (size_t i = paramOut.size(); i-- > 0;) {
    if (paramOut[i] == action) {
      paramOut.erase(paramOut.begin() + long(i));
      break;
    }
  }
  it->second = paramOut;
  return this;
}

ActionEventDispatcher* ActionEventDispatcher::PostEvent(ActionEnums::ActionID actionID,
                                                        const std::any& param) {
  std::string name = ActionEnums::GetActionString(actionID);
  auto it = _PoolEvent.find(name);
  if (it == _PoolEvent.end()) return this;
  // RemoveEvent can leave an empty list behind; its entry is dropped at the next post.
  if (it->second.empty()) {
    _PoolEvent.erase(it);
    return this;
  }
  // A callback may register or remove others while the list runs: run a copy.
  paramOut = it->second;
  // The local copy is needed because a callback that calls the dispatcher overwrites paramOut. It
  // also means that a callback removed during the run is still called this time, and one added
  // waits for the next post.
  std::vector<ActionCallback> callbacks = paramOut;
  for (const ActionCallback& cb : callbacks) {
    // Skips both a null pointer and a pointer to an empty function, which would throw when called.
    if (cb && *cb) (*cb)(param);
  }
  return this;
}

namespace ActionManagerExtension {

ActionEventDispatcher* RegisterActionEvent(const engine::Component& component,
                                           ActionEnums::ActionID actionID,
                                           const ActionCallback& action) {
  ActionEventDispatcher* d = Singleton<ActionEventDispatcher>::InstanceAwake(component.engine());
  return d ? d->RegisterEvent(actionID, action) : nullptr;
}

ActionEventDispatcher* RemoveActionEvent(const engine::Component& component,
                                         ActionEnums::ActionID actionID,
                                         const ActionCallback& action) {
  ActionEventDispatcher* d = Singleton<ActionEventDispatcher>::InstanceAwake(component.engine());
  return d ? d->RemoveEvent(actionID, action) : nullptr;
}

ActionEventDispatcher* PostActionEvent(const engine::Component& component,
                                       ActionEnums::ActionID actionID, const std::any& param) {
  ActionEventDispatcher* d = Singleton<ActionEventDispatcher>::InstanceAwake(component.engine());
  return d ? d->PostEvent(actionID, param) : nullptr;
}

}  // namespace ActionManagerExtension
