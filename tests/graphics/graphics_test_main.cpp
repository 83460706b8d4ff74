// The graphics tests' entry. The surface picks its instruction set at run
// time (AVX2 where the processor has it, else SSE2); ctest runs every test
// twice, the second time with SKETCHPAD_GRAPHICS_BASELINE=1 in the
// environment, which makes the surface take its SSE2 paths even where AVX2 is
// available. Only speed differs between the two, so both runs must agree with
// the same expectations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "graphics/instruction_set.h"

namespace graphics_test {
namespace {

bool BaselineRequested() {
  const char* value = std::getenv("SKETCHPAD_GRAPHICS_BASELINE");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// The second ctest registration must really take the baseline paths (a
// misspelt variable would silently test AVX2 twice).
TEST(InstructionSet, BaselineRunTakesTheBaselinePaths) {
  if (BaselineRequested()) {
    EXPECT_FALSE(graphics::raster::UseAvx2());
  } else {
    EXPECT_EQ(graphics::raster::UseAvx2(), bool(__builtin_cpu_supports("avx2")));
  }
}

}  // namespace
}  // namespace graphics_test

int main(int argc, char** argv) {
  if (graphics_test::BaselineRequested()) graphics::raster::UseBaselineOnly();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
