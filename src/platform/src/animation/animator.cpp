#include "platform/animation.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene_object.h"

namespace plat {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("boolParameters", &Animator::boolParameters);
  t.field("triggerParameters", &Animator::triggerParameters);
}

bool Animator::accepts(const std::vector<std::string>& declared, std::string_view name, const char* kind) {
  if (declared.empty() || std::find(declared.begin(), declared.end(), name) != declared.end()) return true;
  std::string key = std::string(kind) + ":" + std::string(name);
  if (warned_.insert(key).second) {
    log::warning("Animator on '" + object().path() + "' has no " + kind + " parameter '" + std::string(name) +
                 "'" + (controller.empty() ? "" : " (controller '" + controller + "')"));
  }
  return false;
}

void Animator::setBool(std::string_view name, bool value) {
  if (!accepts(boolParameters, name, "bool")) return;
  auto it = bools_.find(name);
  if (it == bools_.end()) bools_.emplace(std::string(name), value);
  else it->second = value;
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  if (!accepts(triggerParameters, name, "trigger")) return;
  triggers_.emplace(name);
  history_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::isTriggerSet(std::string_view name) const { return triggers_.count(name) != 0; }

size_t Animator::triggerCount(std::string_view name) const {
  return static_cast<size_t>(std::count(history_.begin(), history_.end(), name));
}

}  // namespace plat

PLAT_COMPONENT(plat::Animator)
