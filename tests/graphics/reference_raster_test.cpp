// The reference rasterizer must itself reproduce every reference picture
// before it can judge the canvas on cases no picture covers.
#include <gtest/gtest.h>

#include "draw_cases.h"

namespace graphics_test {
namespace {

TEST(ReferenceRaster, ReproducesEveryPicture) {
  const std::vector<DrawCase> cases = ReadCases(DataPath("cases.txt"));
  const auto pictures = ReadPictures(DataPath("refs.txt"));
  ASSERT_FALSE(cases.empty());
  int failed = 0;
  for (const DrawCase& c : cases) {
    const auto picture = pictures.find(c.name);
    ASSERT_NE(picture, pictures.end()) << c.name;
    reference::Surface surface(kPictureWidth, kPictureHeight);
    Replay(c, surface);
    const std::vector<graphics::Pixel> expected = Expand(picture->second, kPictureWidth, kPictureHeight);
    const std::string diff = DiffPixels(expected.data(), surface.Pixels().data(), kPictureWidth, kPictureHeight);
    if (!diff.empty()) {
      ++failed;
      ADD_FAILURE() << c.name << ": " << diff;
    }
  }
  EXPECT_EQ(failed, 0) << "of " << cases.size() << " cases";
}

}  // namespace
}  // namespace graphics_test
