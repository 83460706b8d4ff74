// The stream tests' main: the driver's application object, then GoogleTest.
#include <gtest/gtest.h>

#include "driver.h"

int main(int argc, char** argv) {
  stream::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
