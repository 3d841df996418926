// Animation controllers, as far as the game drives them: boolean parameters
// and triggers that game code sets by name. No clip is played; the state is
// recorded so that a drawing back end (or a test) can read it.
//
// A trigger stays set from setTrigger until resetTrigger. Every setTrigger is
// also appended to a history that tests and tools read to see which triggers
// fired, in order.
//
// The controller's parameters may be declared in the scene ("boolParameters",
// "triggerParameters"). When a list is given, a name outside it is ignored
// and reported once as a warning, which catches a game-side typo against the
// scene; with no list, every name is accepted.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace plat {

class Animator : public Component {
 public:
  PLAT_COMPONENT_BODY(Animator)
  static void describe(TypeBuilder<Animator>& t);

  std::string controller;  // asset name of the controller
  std::vector<std::string> boolParameters;
  std::vector<std::string> triggerParameters;

  void setBool(std::string_view name, bool value);
  // False for a parameter never set.
  bool getBool(std::string_view name) const;

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

  // Every accepted setTrigger, oldest first.
  const std::vector<std::string>& triggerHistory() const { return history_; }
  size_t triggerCount(std::string_view name) const;
  void clearTriggerHistory() { history_.clear(); }

  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

 private:
  bool accepts(const std::vector<std::string>& declared, std::string_view name, const char* kind);

  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  std::vector<std::string> history_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace plat
