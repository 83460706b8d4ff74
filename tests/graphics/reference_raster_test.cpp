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

// The reference's one shortcut: wide ellipse outlines skip path steps that
// cannot reach the raster. Skipping must not change a single pixel on it.
TEST(ReferenceRaster, SkippedEllipseStepsPaintNothingOnTheRaster) {
  constexpr int kW = 40, kH = 30;
  const reference::Box raster{0, 0, kW, kH};
  const reference::Coord boxes[][4] = {{-60, -50, 25, 20},  {10, -80, 90, 15}, {-30, 5, 70, 29},
                                       {35, 25, -100, 120}, {-5, -5, 45, 35},  {2, 3, 38, 4}};
  for (const int w : {2, 7, 30, 50}) {
    for (const auto& b : boxes) {
      const auto culled = reference::EllipseShapes(b[0], b[1], b[2], b[3], w, &raster).outline;
      const auto whole = reference::EllipseShapes(b[0], b[1], b[2], b[3], w).outline;
      for (reference::Coord y = 0; y < kH; ++y) {
        for (reference::Coord x = 0; x < kW; ++x) {
          ASSERT_EQ(reference::Contains(culled, x, y), reference::Contains(whole, x, y))
              << "box " << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << " w" << w << " at (" << x << ", "
              << y << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace graphics_test
