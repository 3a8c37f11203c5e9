// The main of test programs that run a game through the launcher's never-destroyed test state:
// after the tests, background work the game's exit started (the usage upload, the settle timer)
// may still be on the transfer threads. A normal exit would run the TLS library's clean-up under
// them, so the program ends without the exit handlers once its output is flushed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(rc);
}
