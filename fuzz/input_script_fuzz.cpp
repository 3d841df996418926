// Input scripts from anywhere: a script either fails with one
// InputScriptError or parses into events that write back as a script which
// parses again into the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<plat::ScriptFrame> frames;
  try {
    frames = plat::parseInputScript(text, "fuzz.txt");
  } catch (const plat::InputScriptError& e) {
    if (e.reason().empty()) std::abort();  // an error must say what is wrong
    return 0;
  }
  std::string written;
  for (const plat::ScriptFrame& f : frames)
    for (const plat::InputEvent& e : f.input.events) {
      if (!plat::isScriptable(e)) std::abort();  // read, but cannot be written back
      plat::appendScriptLine(written, f.frame, e);
    }
  // Throws (a finding) if what was written does not read back.
  const std::vector<plat::ScriptFrame> again = plat::parseInputScript(written, "written.txt");
  if (again != frames) std::abort();
  return 0;
}
