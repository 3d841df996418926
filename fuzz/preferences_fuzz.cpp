// Preference files from anywhere: the reader either gives values or a
// reason, and values it gives write out as text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const auto values = plat::PreferenceStore::parse(text, reason);
  if (!values) {
    if (reason.empty()) std::abort();  // a refused file must say why
    return 0;
  }
  std::string again;
  const auto reread = plat::PreferenceStore::parse(plat::PreferenceStore::format(*values), again);
  if (!reread || *reread != *values) std::abort();
  return 0;
}
