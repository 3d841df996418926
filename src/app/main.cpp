#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("vandel-combat: the game runner is being assembled");
  return 0;
}
