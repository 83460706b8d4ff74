// Every recorded case replayed on a 608 x 496 canvas must give its reference
// picture pixel for pixel.
#include <gtest/gtest.h>

#include <set>

#include "draw_cases.h"

namespace graphics_test {

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

namespace {

// Read while the tests are being registered; a broken file registers no case
// here and FixtureData reports why.
std::vector<DrawCase> CasesOrNone() {
  try {
    return ReadCases(DataPath("cases.txt"));
  } catch (const std::exception&) {
    return {};
  }
}

const std::map<std::string, std::vector<Run>>& Pictures() {
  static const auto pictures = ReadPictures(DataPath("refs.txt"));
  return pictures;
}

TEST(FixtureData, EveryCaseHasExactlyOnePicture) {
  const std::vector<DrawCase> cases = ReadCases(DataPath("cases.txt"));
  EXPECT_EQ(cases.size(), 227u);
  std::set<std::string> names;
  for (const DrawCase& c : cases) {
    EXPECT_TRUE(names.insert(c.name).second) << "duplicate case " << c.name;
    EXPECT_FALSE(c.commands.empty()) << c.name;
    EXPECT_EQ(Pictures().count(c.name), 1u) << "no picture for " << c.name;
  }
  EXPECT_EQ(Pictures().size(), names.size());
}

class Primitives : public testing::TestWithParam<DrawCase> {};

TEST_P(Primitives, CanvasMatchesPicture) {
  const DrawCase& c = GetParam();
  const auto picture = Pictures().find(c.name);
  ASSERT_NE(picture, Pictures().end()) << "no picture for " << c.name;
  const std::vector<graphics::Pixel> expected = Expand(picture->second, kPictureWidth, kPictureHeight);

  graphics::TBitmap bitmap(kPictureWidth, kPictureHeight);
  Replay(c, bitmap.Canvas());

  const std::string diff = DiffPixels(expected.data(), bitmap.Bits(), kPictureWidth, kPictureHeight);
  EXPECT_TRUE(diff.empty()) << c.name << ": " << diff;
}

INSTANTIATE_TEST_SUITE_P(Fixture, Primitives, testing::ValuesIn(CasesOrNone()),
                         [](const testing::TestParamInfo<DrawCase>& param) { return param.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Primitives);

}  // namespace
}  // namespace graphics_test
