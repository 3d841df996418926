// Writes the physics stress scene: vc_stress_scene N [PATH] (standard output
// without a path).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "stress_scene.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: vc_stress_scene ENEMIES [PATH]\n";
    return 2;
  }
  char* end = nullptr;
  const long n = std::strtol(argv[1], &end, 10);
  // Trailing characters leave *end nonzero, and a number too large for long comes back as LONG_MAX
  // and fails the upper limit, so the cast to int below fits.
  if (!end || *end || n < 1 || n > 100000) {
    std::cerr << "vc_stress_scene: ENEMIES must be a whole number from 1 to 100000\n";
    return 2;
  }
  const std::string text = stress::stressScene(static_cast<int>(n)).dump(1) + "\n";
  if (argc == 2) {
    std::cout << text;
    return 0;
  }
  std::ofstream out(argv[2]);
  out << text;
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // covers both.
  if (!out.flush()) {
    std::cerr << "vc_stress_scene: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
