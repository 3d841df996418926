// Lets a component keep a keyboard key as a scene-file field: scene files
// name it as the input script does ("R", "LeftShift", "F1").
#pragma once

#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/reflect.h"

template <>
struct plat::EnumNames<plat::Key> {
  static constexpr const char* typeName = "plat::Key";
  // Built from keyName, whose views point at literals (so data() ends in a NUL).
  static inline const std::vector<std::pair<plat::Key, const char*>> names = [] {
    std::vector<std::pair<plat::Key, const char*>> all;
    for (std::size_t i = 0; i < plat::kKeyCount; ++i) {
      const auto key = static_cast<plat::Key>(i);
      all.emplace_back(key, plat::keyName(key).data());
    }
    return all;
  }();
};
