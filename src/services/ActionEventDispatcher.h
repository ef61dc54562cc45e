// Named events with callback lists, their table of names, and the forms any component can call.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/services/Singleton.h"

class ActionEnums {
 public:
  enum class ActionID { None = 0, RefreshLanguage = 1 };
  static inline const std::string ActionString[2] = {"None", "refresh_language"};
  static std::string GetActionString(ActionID actionId) { return ActionString[int(actionId)]; }
};

// A callback is compared by identity: register the same one twice and it is called twice.
using ActionCallback = std::shared_ptr<std::function<void(const std::any&)>>;
inline ActionCallback MakeActionCallback(std::function<void(const std::any&)> fn) {
  return std::make_shared<std::function<void(const std::any&)>>(std::move(fn));
}

class ActionEventDispatcher : public Singleton<ActionEventDispatcher> {
 public:
  std::map<std::string, std::vector<ActionCallback>> _PoolEvent;
  std::vector<ActionCallback> paramOut;

  ActionEventDispatcher* RegisterEvent(ActionEnums::ActionID actionID,
                                       const ActionCallback& action);
  ActionEventDispatcher* RemoveEvent(ActionEnums::ActionID actionID, const ActionCallback& action);
  ActionEventDispatcher* PostEvent(ActionEnums::ActionID actionID, const std::any& param);
  void Clear() { _PoolEvent.clear(); }
};

// The dispatcher found through the lazy lookup; each does nothing and returns none when there is
// none.
namespace ActionManagerExtension {
ActionEventDispatcher* RegisterActionEvent(const engine::Component& component,
                                           ActionEnums::ActionID actionID,
                                           const ActionCallback& action);
ActionEventDispatcher* RemoveActionEvent(const engine::Component& component,
                                         ActionEnums::ActionID actionID,
                                         const ActionCallback& action);
ActionEventDispatcher* PostActionEvent(const engine::Component& component,
                                       ActionEnums::ActionID actionID, const std::any& param = {});
}  // namespace ActionManagerExtension
