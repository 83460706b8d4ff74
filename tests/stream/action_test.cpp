// The two forms of a stream: what the binary bytes mean (pinned, so that
// stored corpora and fixtures keep their meaning), that every byte string
// decodes and survives both round trips, and that the text form reads what
// it writes and rejects what it cannot read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "action.h"

namespace {

using stream::Action;
using stream::Kind;
using stream::Stream;

struct BytesCase {
  std::vector<std::uint8_t> bytes;
  const char* text;
};

TEST(Binary, BytesMeanWhatTheFormatSays) {
  const BytesCase cases[] = {
      {{0x00, 0x19, 0x0A, 0x00, 0x14, 0x00}, "press right shift quick 10 20\n"},
      {{0x0E, 0x04, 0x00, 0x80, 0xFF, 0x7F}, "press extra2 -32768 32767\n"},
      {{0x0F, 0xF5, 0xFF, 0xFF, 0x01, 0x00}, "release left shift+ctrl+alt+meta -1 1\n"},
      {{0x01, 0x09, 0, 0, 0, 0}, "release right 0 0\n"},  // release has no quick bit
      {{0x02, 0x22, 0x2C, 0x01, 0xC8, 0x00}, "move ctrl 300 200\n"},
      {{0x03, 0xFE, 0x05, 0x0C, 0x80, 0x7F, 0x0D, 0x00, 0x00}, "move-by -2 5\nmove-by -128 127\nmove-by 0 0\n"},
      {{0x04, 0x07}, "tool pen\n"},
      {{0x05, 0x09, 0x05, 0x3C, 0x06, 0x65, 0x06, 0x66},
       "pen clRed mouse\npen clRed keys\nfill clForm keys\nfill clBlack mouse\n"},
      {{0x07, 0x03, 0x31, 0x07, 0x04, 0x00, 0x07, 0x06, 0x00},
       "slider eraser 50 drag\nslider pen 1 click\nslider pen 1 keys\n"},
      {{0x08, 0x01, 0x09, 0x02}, "eraser keys\nclear mouse\n"},
      {{0x0A, 0xFF, 0xFF, 0x00, 0x00}, "resize 460 1\n"},
      {{0x0B, 0xFF, 0x03}, "lose-capture\nclose\nmove-by 0 0\n"},
      {{0x10, 0x31, 0x11, 0x08, 0x12, 0x00, 0x12, 0x08, 0x13, 0x01, 0x1D, 0xC8},
       "key shift+ctrl down\nkey space\nwheel -4\nwheel 4\nhold eraser 30 200\n"},
      // The keys after Backtab, and a key's index taken modulo their count.
      {{0x10, 0x0B, 0x10, 0x1D, 0x11, 0x0E}, "key return\nkey shift keypad-enter\nkey up\n"},
      // An entry and how many of its letters: the 4 of clTeal, the 6 of
      // clMenuBar (which are clMenu's), clWhite's 7 of 7 (the count taken
      // modulo the name's length); milliseconds.
      {{0x1B, 0x06, 0x03, 0x1B, 0x19, 0x05, 0x1B, 0x0F, 0x0D, 0x1E, 0xFF, 0x1E, 0x00},
       "type clTe\ntype clMenu\ntype clWhite\nwait 255\nwait 0\n"},
      // A list; a list, a top row and milliseconds; a control, the place of
      // an action among what it offers, and the action's argument.
      {{0x14, 0x01, 0x15, 0x00, 0x33, 0x10}, "strip fill\nbar-hold pen 0 16\n"},
      {{0x19, 0x03, 0x01, 0x00, 0x19, 0x06, 0x03, 0x09, 0x19, 0x12, 0x01, 0x31},
       "reader pero toggle\nreader ColorListBox1 pick clRed\nreader TrackBar1 value 50\n"},
      // Missing argument bytes read as zero.
      {{0x00}, "press left 0 0\n"},
      {{0x07, 0x01}, "slider eraser 1 keys\n"},
      {{}, ""},
  };
  for (const BytesCase& c : cases) {
    EXPECT_EQ(stream::ToText(stream::Decode(c.bytes)), c.text);
  }
}

// Every kind, with the ends of every range.
const char* const kEveryKind =
    "press left 0 0\n"
    "press middle shift+alt quick -32768 32767\n"
    "press extra1 ctrl+meta 32767 -32768\n"
    "release extra2 shift+ctrl+alt+meta 5 -5\n"
    "move 608 496\n"
    "move meta -1 -1\n"
    "move-by -128 127\n"
    "tool line\n"
    "tool rectangle\n"
    "tool ellipse\n"
    "tool pen\n"
    "pen clBlack mouse\n"
    "pen clForm keys\n"
    "fill clBtnFace mouse\n"
    "slider pen 1 keys\n"
    "slider eraser 50 drag\n"
    "slider pen 25 click\n"
    "eraser mouse\n"
    "clear keys\n"
    "resize 1 1276\n"
    "lose-capture\n"
    "key ctrl+meta pageup\n"
    "key backtab\n"
    "key return\n"
    "key alt enter\n"
    "key keypad-enter\n"
    "wheel -4\n"
    "wheel 0\n"
    "hold pen 1 255\n"
    "hold eraser 50 0\n"
    "type c\n"
    "type clMenuB\n"
    "type cl3DDkShadow\n"
    "wait 0\n"
    "wait 255\n"
    "strip pen\n"
    "strip fill\n"
    "bar-hold pen 0 0\n"
    "bar-hold fill 50 255\n"
    "reader Ciara press\n"
    "reader pero toggle\n"
    "reader zmaz focus\n"
    "reader guma press\n"
    "reader ColorListBox1 pick clForm\n"
    "reader ColorListBox2 focus\n"
    "reader TrackBar1 value 50\n"
    "reader TrackBar2 focus\n"
    "close\n";

TEST(Text, ReadsWhatItWritesForEveryKind) {
  std::string error;
  const auto s = stream::ParseText(kEveryKind, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->size(), 48u);
  EXPECT_EQ(stream::ToText(*s), kEveryKind);
  EXPECT_EQ(stream::Decode(stream::Encode(*s)), *s);
}

// Places name points by the window's parts; the binary form has none.
TEST(Text, ReadsWhatItWritesForPlaces) {
  const char* const kPlaces =
      "press left on obdlznik\n"
      "press right shift quick on ColorListBox2 row 50\n"
      "move on TrackBar1 thumb 1\n"
      "move ctrl on ColorListBox1 bar\n"
      "release left on ColorListBox1 add-page\n"
      "move on ColorListBox2 sub-line\n"
      "move on ColorListBox2 handle\n"
      "release extra2 on Label3 & ColorListBox2 rows\n"
      "press middle on Label2 & pero\n"
      "move on TrackBar2 thumb 50 & Image1\n"
      "press left here\n"
      "release right alt here\n";
  std::string error;
  const auto s = stream::ParseText(kPlaces, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(stream::ToText(*s), kPlaces);
  EXPECT_EQ(stream::ToText(stream::Decode(stream::Encode({(*s)[0]}))), "press left 0 0\n");
}

// The binary form holds a slider's groove, or waits, for at most 255 ms.
TEST(Binary, CutsLongHoldsAndWaits) {
  const auto s = stream::ParseText("hold pen 30 3000\nwait 256\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(stream::ToText(stream::Decode(stream::Encode(*s))), "hold pen 30 255\nwait 255\n");
}

TEST(Text, SkipsCommentsAndBlankLines) {
  const auto s = stream::ParseText("# a drag\n\n  press left 1 2   # down\n\tmove-by 3 4\r\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(stream::ToText(*s), "press left 1 2\nmove-by 3 4\n");
}

TEST(Text, RejectsWhatItCannotRead) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 1 2", "line 1: unknown action 'jump'"},
      {"move 1 2\npress 1 2", "line 2: expected a button"},
      {"press left shift+hyper 1 2", "line 1: unknown modifier in 'shift+hyper'"},
      {"release left quick 1 2", "line 1: unknown modifier in 'quick'"},
      {"move 1", "line 1: expected x y"},
      {"move 1 2 3", "line 1: unknown modifier in '1'"},
      {"move 32768 0", "line 1: coordinates lie in -32768..32767"},
      {"move-by 128 0", "line 1: offsets lie in -128..127"},
      {"move-by 0 -129", "line 1: offsets lie in -128..127"},
      {"tool brush", "line 1: expected a tool"},
      {"pen clPink mouse", "line 1: unknown colour 'clPink'"},
      {"fill clRed", "line 1: expected a colour and mouse or keys"},
      {"slider pen 51 keys", "line 1: slider values lie in 1..50"},
      {"slider pen 0 keys", "line 1: slider values lie in 1..50"},
      {"slider pen 5 wheel", "line 1: expected pen or eraser"},
      {"eraser", "line 1: expected mouse or keys"},
      {"resize 0 10", "line 1: sides lie in 1..1276"},
      {"close now", "line 1: takes no arguments"},
      {"key escape", "line 1: expected a key"},
      {"strip eraser", "line 1: expected pen or fill"},
      {"bar-hold fill 51 10", "line 1: top rows lie in 0..50"},
      {"reader zmaz toggle", "line 1: zmaz offers no toggle"},
      {"reader ColorListBox1 pick", "line 1: expected a colour"},
      {"reader TrackBar2 value 0", "line 1: slider values lie in 1..50"},
      {"reader pero press now", "line 1: takes no argument"},
      {"key hyper up", "line 1: unknown modifier in 'hyper'"},
      {"wheel 5", "line 1: notches lie in -4..4"},
      {"hold pen 30", "line 1: expected pen or eraser, a value and milliseconds"},
      {"hold pen 30 3001", "line 1: milliseconds lie in 0..3000"},
      {"type clPink", "line 1: no colour's name starts with 'clPink'"},
      {"type", "line 1: expected the first letters of a colour's name"},
      {"wait -1", "line 1: milliseconds lie in 0..3000"},
      {"wait soon", "line 1: expected milliseconds"},
      {"press left on door", "line 1: expected a control's name after 'on'"},
      {"move on zmaz row 3", "line 1: zmaz has no row"},
      {"move on ColorListBox1 thumb 3", "line 1: ColorListBox1 has no thumb"},
      {"move on TrackBar1 thumb 51", "line 1: slider values lie in 1..50"},
      {"move on ColorListBox1 row", "line 1: expected a number after row"},
      {"move on ColorListBox1 row 51", "line 1: rows lie in 0..50"},
      {"move on pero &", "line 1: expected a control's name after 'on'"},
      {"move on pero now", "line 1: unexpected 'now' in a place"},
      {"move on", "line 1: expected a control's name after 'on'"},
      {"move here", "line 1: expected x y"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(stream::ParseText(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

// Any bytes are a stream; decoding keeps every value in range, so the stream
// survives the binary and the text round trip unchanged.
TEST(Binary, AnyBytesDecodeToAStreamThatRoundTrips) {
  std::mt19937 rng(7);
  for (int n = 0; n < 2000; ++n) {
    std::vector<std::uint8_t> bytes(std::size_t(rng() % 64));
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(rng());
    const Stream s = stream::Decode(bytes);
    ASSERT_EQ(stream::Decode(stream::Encode(s)), s);
    const auto back = stream::ParseText(stream::ToText(s));
    ASSERT_TRUE(back);
    ASSERT_EQ(*back, s);
  }
}

// The random actions of the soak run are all in range (encoding them
// changes nothing) and include every kind but Close.
TEST(RandomActions, AreInRangeAndVaried) {
  std::mt19937 rng(3);
  std::vector<int> seen(stream::kKinds);
  for (int n = 0; n < 20000; ++n) {
    const Action a = stream::RandomAction(rng);
    ASSERT_EQ(stream::Decode(stream::Encode({a})), Stream{a}) << stream::ToText(a);
    ++seen[static_cast<std::size_t>(a.kind)];
  }
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (static_cast<Kind>(k) == Kind::Close) {
      EXPECT_EQ(seen[k], 0);
    } else {
      EXPECT_GT(seen[k], 0) << "kind " << k;
    }
  }
}

}  // namespace
