// main() of every test program: makes the build's program folder and the source tree
// known to tests (ORVANE_TEST_BIN, ORVANE_SOURCE_DIR) and keeps dialogs off.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("ORVANE_TEST_BIN", ORVANE_TEST_BIN_DIR, 0);
  setenv("ORVANE_SOURCE_DIR", ORVANE_SOURCE_TREE, 0);
  setenv("ORVANE_NO_DIALOGS", "1", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
