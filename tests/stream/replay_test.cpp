// Every regression fixture (tests/stream/fixtures/*.txt) and every seed of the
// fuzz corpus (fuzz/corpus/*, binary) replayed on a fresh window with every
// check of checks.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "checks.h"
#include "control_parts.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "parse.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Files(const char* dir) {
  std::vector<std::string> out;
  if (fs::is_directory(dir))
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

void Replay(const stream::Stream& s) {
  stream::Driver driver;
  stream::Checker checker(driver);
  EXPECT_EQ(checker.Run(s), "");
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, PassesEveryCheck) {
  std::string error;
  const auto s = stream::ParseText(Read(GetParam()), &error);
  ASSERT_TRUE(s) << GetParam() << ": " << error;
  ASSERT_FALSE(s->empty());
  Replay(*s);
}

INSTANTIATE_TEST_SUITE_P(Stream, Fixture, ::testing::ValuesIn(Files(STREAM_FIXTURES_DIR)), TestName);

class FuzzSeed : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzSeed, PassesEveryCheck) {
  const std::string bytes = Read(GetParam());
  const stream::Stream s = stream::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_FALSE(s.empty());
  Replay(s);
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzSeed, ::testing::ValuesIn(Files(FUZZ_CORPUS_DIR)), TestName);

// A press on a list's partly shown row, which the list's geometry and row
// height (the font's) decide, found afresh in each list: held still, and
// with small moves of the held button. The row is highlighted where it
// stands, and nothing walks the list on.
struct StripCase {
  const char* name;
  const char* hand;  // after "press left" at the strip; the release ends it
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class PartlyShownRow : public ::testing::TestWithParam<StripCase> {};

TEST_P(PartlyShownRow, IsPickedWhereItStands) {
  std::ostringstream text;
  {
    stream::Driver driver;
    TForm1& f = driver.Form();
    for (TColorListBox* list : {f.ColorListBox2, f.ColorListBox1}) {
      const int rowHeight = list->sizeHintForRow(0);
      const int row = list->viewport()->height() / rowHeight;
      const QRect strip = ShownPartOfRow(*list, row);
      ASSERT_GT(strip.height(), 0) << list->objectName().toStdString();
      ASSERT_LT(strip.height(), rowHeight) << list->objectName().toStdString();
      const QPoint p = f.Image1->mapFrom(&f, list->viewport()->mapTo(&f, strip.center()));
      text << "press left " << p.x() << ' ' << p.y() << '\n'
           << GetParam().hand << "release left " << p.x() + 4 << ' ' << p.y() << '\n';
    }
  }
  Replay(Parse(text.str().c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Stream, PartlyShownRow,
    ::testing::Values(StripCase{"HeldStill", "wait 100\n"},
                      StripCase{"SmallMovesWhileHeld",
                                "move-by 1 0\nmove-by 1 0\nmove-by 0 1\nmove-by 1 0\nmove-by 0 -1\nmove-by 1 0\n"}),
    [](const ::testing::TestParamInfo<StripCase>& c) { return std::string(c.param.name); });

}  // namespace
