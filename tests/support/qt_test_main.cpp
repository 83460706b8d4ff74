// The main of every Qt test program: the tests' application object
// (test_application.h), then GoogleTest.
#include <gtest/gtest.h>

#include "test_application.h"

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
