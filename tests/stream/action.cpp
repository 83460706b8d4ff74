/*
 * Holds one stream of actions in two forms, bytes and text lines, and can also make up random
 * actions. Decode turns arbitrary bytes into actions by folding values into range, while ParseText
 * is strict and stops at the first bad line with a reason. Encode and ToText both pass each action
 * through Normal first, so they index tables and pack bits only with values in range. The word
 * tables and the opcode table tie the two directions together, so a change to one writer needs the
 * same change in its reader.
 */
#include "action.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "graphics/color.h"

namespace stream {

namespace {

// Opcode byte & 31 gives the kind; moves and presses get more codes than the
// rest, since a drag is mostly moves. 0xFF alone is Close, so that a random
// stream seldom ends early. (Type, Wait, Strip, BarHold and Reader took five
// of MoveBy's later codes: streams written by Encode never used those.)
constexpr std::array<Kind, 32> kOpcodes = {
    Kind::Press,   Kind::Release, Kind::Move,    Kind::MoveBy, Kind::Tool,        Kind::PenColor, Kind::FillColor,
    Kind::Slider,  Kind::Eraser,  Kind::Clear,   Kind::Resize, Kind::LoseCapture, Kind::MoveBy,   Kind::MoveBy,
    Kind::Press,   Kind::Release, Kind::Key,     Kind::Key,    Kind::Wheel,       Kind::Hold,     Kind::Strip,
    Kind::BarHold, Kind::Press,   Kind::Release, Kind::Key,    Kind::Reader,      Kind::Move,     Kind::Type,
    Kind::Press,   Kind::Release, Kind::Wait,    Kind::Key,
};
// This must be tested before masking: 0xFF & 31 is 31, which kOpcodes maps to Key.
constexpr std::uint8_t kCloseOpcode = 0xFF;

// Gives the first code of a kind that has several, so Press is written as 0 and never as 14, 22 or
// 28. A kind absent from kOpcodes would come out as 32, which Decode masks to 0 and reads as
// Press; a new kind therefore needs a slot in the table.
std::uint8_t OpcodeOf(Kind k) {
  if (k == Kind::Close) return kCloseOpcode;
  return static_cast<std::uint8_t>(std::find(kOpcodes.begin(), kOpcodes.end(), k) - kOpcodes.begin());
}

int Wrap(int v, int lo, int hi) {  // v taken modulo the range lo..hi
  // The second `+ n) % n` is there because % keeps the sign of the left operand. Wrap(-1, 0, 50)
  // has n = 51, gives -1 % 51 = -1, then 50, so -1 lands on the last entry; 51 lands on 0.
  const int n = hi - lo + 1;
  return lo + ((v - lo) % n + n) % n;
}

// The order within these four lists is part of the byte format: Encode writes an action's position
// in its list and Decode looks it up again. The first element also serves as Normal's replacement
// for an action the control does not offer.
constexpr ReaderAction kToolActions[] = {ReaderAction::Press, ReaderAction::Toggle};
constexpr ReaderAction kPushActions[] = {ReaderAction::Press, ReaderAction::Focus};
constexpr ReaderAction kListActions[] = {ReaderAction::Focus, ReaderAction::Pick};
constexpr ReaderAction kSliderActions[] = {ReaderAction::Focus, ReaderAction::Value};

// Where `a` stands among what `c` offers; -1 where it is not offered.
int OfferedAt(Control c, ReaderAction a) {
  const std::span<const ReaderAction> offered = Offered(c);
  const auto it = std::find(offered.begin(), offered.end(), a);
  return it == offered.end() ? -1 : static_cast<int>(it - offered.begin());
}

// A Reader action's argument, kept in the range its action takes.
int ReaderArgument(ReaderAction a, int v) {
  // Picks wrap around the colour entries while slider values stop at the nearer end. The remaining
  // actions take no argument, so whatever was passed becomes 0.
  switch (a) {
    case ReaderAction::Pick: return Wrap(v, 0, kColorEntries - 1);
    case ReaderAction::Value: return std::clamp(v, kSliderMin, kSliderMax);
    default: return 0;
  }
}

// The index is used unchecked, so callers bring it into 0..kColorEntries - 1 first.
std::string_view ColorName(int index) { return graphics::NamedColors()[std::size_t(index)].name; }
int NameLength(int index) { return static_cast<int>(ColorName(index).size()); }

// What Type types is letters, not an entry: a Type action names the first
// entry whose name starts with them.
int FirstEntryStartingAs(int index, int letters) {
  // The search needs no bound: entry `index` itself starts with these letters, so the loop stops
  // there at the latest. If entries 3 and 7 share their first two letters, (7, 2) gives 3. This
  // keeps a Type action equal to what ParseLine finds for the same letters.
  const std::string_view typed = ColorName(index).substr(0, std::size_t(letters));
  int first = 0;
  while (ColorName(first).substr(0, typed.size()) != typed) ++first;
  return first;
}

bool IsList(Piece p) { return p == Piece::ColorListBox1 || p == Piece::ColorListBox2; }
bool IsSlider(Piece p) { return p == Piece::TrackBar1 || p == Piece::TrackBar2; }

// Whether `part` is one of the piece's.
bool Fits(Piece piece, Part part) {
  // The default branch stands for the list parts, and it also catches numbers outside the
  // enumeration; NormalSpot therefore checks the upper end itself.
  switch (part) {
    case Part::Whole: return true;
    case Part::Thumb: return IsSlider(piece);
    default: return IsList(piece);
  }
}

// The piece in its range, a part it has (else the whole), the index in its
// part's range.
Spot NormalSpot(const Spot& s) {
  Spot n;
  n.piece = static_cast<Piece>(static_cast<int>(s.piece) % kPieces);
  // Without the comparison with Thumb, an out-of-range part on a list would pass Fits and later
  // index kPartNames past its end.
  n.part = Fits(n.piece, s.part) && s.part <= Part::Thumb ? s.part : Part::Whole;
  // Row and Thumb are the two parts that carry an index; for the others it keeps the default,
  // matching Indexed, which decides whether the text shows a number.
  if (n.part == Part::Row) n.index = Wrap(s.index, 0, kColorEntries - 1);
  if (n.part == Part::Thumb) n.index = std::clamp(s.index, kSliderMin, kSliderMax);
  return n;
}

// Every value in its range, every field the kind does not use zero.
Action Normal(const Action& a) {
  // Starts from a fresh Action and copies over just what the kind uses, so two actions that differ
  // only in unused fields are written alike.
  Action n;
  n.kind = a.kind;
  switch (a.kind) {
    // Press, Release and Move share fields and fall through on purpose: Press adds `quick`, Press
    // and Release add the button, and all three have modifiers and a position.
    case Kind::Press: n.quick = a.quick; [[fallthrough]];
    case Kind::Release: n.button = static_cast<TMouseButton>(a.button % 5); [[fallthrough]];
    case Kind::Move:
      n.modifiers = a.modifiers & kAllModifiers;
      // A position has one of three forms, in this order of precedence: "here", a place, then x
      // and y. The forms that lose are left at their defaults. A Move cannot be "here", so the
      // flag is dropped for it.
      if (a.here && a.kind != Kind::Move) {
        n.here = true;
        break;
      }
      if (a.place) {
        n.place = Place{NormalSpot(a.place->spot), std::nullopt};
        if (a.place->over) n.place->over = NormalSpot(*a.place->over);
        break;
      }
      n.x = std::clamp(a.x, kMinCoordinate, kMaxCoordinate);
      n.y = std::clamp(a.y, kMinCoordinate, kMaxCoordinate);
      break;
    case Kind::MoveBy:
      // The lower limit is one further from zero than the upper, as in a signed byte: -128..127,
      // which is how Encode stores each offset.
      n.x = std::clamp(a.x, -kMaxMoveBy - 1, kMaxMoveBy);
      n.y = std::clamp(a.y, -kMaxMoveBy - 1, kMaxMoveBy);
      break;
    case Kind::Tool: n.index = Wrap(a.index, 0, 3); break;
    case Kind::PenColor:
    case Kind::FillColor:
      n.index = Wrap(a.index, 0, kColorEntries - 1);
      n.via = a.via % 2;
      break;
    case Kind::Slider:
      n.index = std::clamp(a.index, kSliderMin, kSliderMax);
      n.bar = static_cast<Bar>(static_cast<int>(a.bar) % 2);
      n.via = a.via % 3;
      break;
    case Kind::Eraser:
    case Kind::Clear: n.via = a.via % 2; break;
    case Kind::Resize:
      n.x = std::clamp(a.x, kMinWindowSide, kMaxWindowSide);
      n.y = std::clamp(a.y, kMinWindowSide, kMaxWindowSide);
      break;
    case Kind::Key:
      n.index = Wrap(a.index, 0, kKeyNames - 1);
      n.modifiers = a.modifiers & kAllModifiers;
      break;
    case Kind::Wheel: n.index = std::clamp(a.index, -kMaxNotches, kMaxNotches); break;
    case Kind::Hold:
      n.bar = static_cast<Bar>(static_cast<int>(a.bar) % 2);
      n.index = std::clamp(a.index, kSliderMin, kSliderMax);
      n.ms = std::clamp(a.ms, 0, kMaxHoldMs);
      break;
    case Kind::Type:
      n.index = Wrap(a.index, 0, kColorEntries - 1);
      // The order matters: the index is wrapped before NameLength looks it up, and the letters are
      // limited to that entry's name before the search for the first entry sharing them.
      n.letters = std::clamp(a.letters, 1, NameLength(n.index));
      n.index = FirstEntryStartingAs(n.index, n.letters);
      break;
    case Kind::Wait: n.ms = std::clamp(a.ms, 0, kMaxHoldMs); break;
    case Kind::Strip: n.list = static_cast<ListName>(static_cast<int>(a.list) % 2); break;
    case Kind::BarHold:
      n.list = static_cast<ListName>(static_cast<int>(a.list) % 2);
      n.index = std::clamp(a.index, 0, kColorEntries - 1);
      n.ms = std::clamp(a.ms, 0, kMaxHoldMs);
      break;
    case Kind::Reader: {
      n.control = static_cast<Control>(static_cast<int>(a.control) % kControls);
      const auto action = static_cast<ReaderAction>(a.via);
      // An action the control does not offer gives way to the first one it does. Pick on
      // TrackBar1, for example, becomes Focus.
      n.via = static_cast<std::uint8_t>(OfferedAt(n.control, action) >= 0 ? action : Offered(n.control).front());
      // Uses the corrected action in `n.via`, not the one passed in, so a Pick turned into Focus
      // also loses its colour index.
      n.index = ReaderArgument(static_cast<ReaderAction>(n.via), a.index);
      break;
    }
    case Kind::LoseCapture:
    case Kind::Close: break;
  }
  return n;
}

// A cursor over the bytes for Decode; it has nothing to do with Kind::Reader. Reading past the end
// yields 0 instead of failing, so a stream cut off in mid-action still decodes, with zeros for the
// absent bytes. It does not own the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  bool Done() const { return pos_ >= b_.size(); }
  std::uint8_t Byte() { return pos_ < b_.size() ? b_[pos_++] : 0; }
  int Int16() {
    // Two declarators in one declaration are evaluated left to right, which fixes the low byte as
    // the first. Calling Byte() twice inside a single expression would leave the order open. The
    // bytes FE FF give 0xFFFE, which the signed cast turns into -2.
    const unsigned lo = Byte(), hi = Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  // The unsigned twin, for window sides: Decode takes the result modulo a range, and a negative
  // value would give a negative remainder.
  int UInt16() {
    const unsigned lo = Byte(), hi = Byte();
    return static_cast<int>(lo | (hi << 8));
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
};

void PutInt16(std::vector<std::uint8_t>& out, int v) {
  // The conversion to unsigned is modulo 65536, so -2 is written as FE FF and Int16 reads it back
  // as -2. Resize sends its non-negative offsets through here too and reads them with UInt16.
  const auto u = static_cast<std::uint16_t>(v);
  out.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
}

}  // namespace

// The spans view arrays that live as long as the program, so callers may keep them. The return
// after the switch covers values outside the enumeration and keeps the result non-empty, which
// Decode needs as it divides by its size.
std::span<const ReaderAction> Offered(Control c) {
  switch (c) {
    case Control::Ciara:
    case Control::obdlznik:
    case Control::elipsa:
    case Control::pero: return kToolActions;
    case Control::zmaz:
    case Control::guma: return kPushActions;
    case Control::ColorListBox1:
    case Control::ColorListBox2: return kListActions;
    case Control::TrackBar1:
    case Control::TrackBar2: return kSliderActions;
  }
  return kToolActions;
}

// Accepts any bytes at all: values out of range are folded in by a modulo, not rejected. Each
// round consumes at least the opcode, so the loop ends. A Close does not stop it; actions after
// one are decoded as well. Positions come out as x and y, never as a place or "here".
Stream Decode(std::span<const std::uint8_t> bytes) {
  Stream s;
  Reader r(bytes);
  while (!r.Done()) {
    const std::uint8_t op = r.Byte();
    Action a;
    a.kind = op == kCloseOpcode ? Kind::Close : kOpcodes[op & 31];
    switch (a.kind) {
      case Kind::Press:
      case Kind::Release: {
        const std::uint8_t f = r.Byte();
        // Bits 0 to 2 hold the button, bit 3 `quick`, and bits 4 to 7 the modifiers. 0x1A is
        // button 2 (middle), quick, with shift. Button codes 5, 6 and 7 fold to 0, 1 and 2. Bit 3
        // is ignored for a Release.
        a.button = static_cast<TMouseButton>((f & 7) % 5);
        a.quick = a.kind == Kind::Press && (f & 8) != 0;
        a.modifiers = f >> 4;
        a.x = r.Int16();
        a.y = r.Int16();
        break;
      }
      case Kind::Move:
        a.modifiers = r.Byte() & kAllModifiers;
        a.x = r.Int16();
        a.y = r.Int16();
        break;
      case Kind::MoveBy:
        // The cast through int8_t restores the sign: byte 0xFF is an offset of -1, not 255.
        a.x = static_cast<std::int8_t>(r.Byte());
        a.y = static_cast<std::int8_t>(r.Byte());
        break;
      case Kind::Tool: a.index = r.Byte() % 4; break;
      case Kind::PenColor:
      case Kind::FillColor: {
        // One byte carries both the colour and the way of choosing it. With 51 entries, 60 means
        // entry 9 with `via` 1 (keys), and 102 folds back to 0.
        const int v = r.Byte() % (2 * kColorEntries);
        a.index = v % kColorEntries;
        a.via = static_cast<std::uint8_t>(v / kColorEntries);
        break;
      }
      case Kind::Slider: {
        const std::uint8_t f = r.Byte();
        a.bar = static_cast<Bar>(f & 1);
        // Bit 0 is the bar and the bits above it the way of setting it: 5 gives the eraser's bar
        // and `via` 2, a click.
        a.via = static_cast<std::uint8_t>((f >> 1) % 3);
        // Over a range of 1..50, byte 0 gives 1, 49 gives 50, and 50 starts again at 1.
        a.index = kSliderMin + r.Byte() % (kSliderMax - kSliderMin + 1);
        break;
      }
      case Kind::Eraser:
      case Kind::Clear: a.via = r.Byte() & 1; break;
      case Kind::Resize:
        a.x = kMinWindowSide + r.UInt16() % (kMaxWindowSide - kMinWindowSide + 1);
        a.y = kMinWindowSide + r.UInt16() % (kMaxWindowSide - kMinWindowSide + 1);
        break;
      case Kind::Key: {
        const std::uint8_t f = r.Byte();
        // Four bits reach 15 but there are 14 keys, so codes 14 and 15 fold to the first two.
        a.index = (f & 15) % kKeyNames;
        a.modifiers = f >> 4;
        break;
      }
      // Shifts the range to be centred on zero: with a limit of 4, byte 0 is -4, 4 is 0 and 8 is
      // 4. Encode adds the same limit back.
      case Kind::Wheel: a.index = r.Byte() % (2 * kMaxNotches + 1) - kMaxNotches; break;
      case Kind::Hold:
        a.bar = static_cast<Bar>(r.Byte() & 1);
        a.index = kSliderMin + r.Byte() % (kSliderMax - kSliderMin + 1);
        a.ms = r.Byte();
        break;
      case Kind::Type:
        a.index = r.Byte() % kColorEntries;
        // The index must be read first, since the number of letters is taken modulo that entry's
        // name length; an entry with an empty name would make this a division by zero.
        a.letters = 1 + r.Byte() % NameLength(a.index);
        a.index = FirstEntryStartingAs(a.index, a.letters);
        break;
      case Kind::Wait: a.ms = r.Byte(); break;
      case Kind::Strip: a.list = static_cast<ListName>(r.Byte() & 1); break;
      case Kind::BarHold:
        a.list = static_cast<ListName>(r.Byte() & 1);
        a.index = r.Byte() % kColorEntries;
        a.ms = r.Byte();
        break;
      case Kind::Reader: {
        a.control = static_cast<Control>(r.Byte() % kControls);
        const std::span<const ReaderAction> offered = Offered(a.control);
        // The byte is a position among what this control offers, not a ReaderAction value, so
        // every byte selects something the control can do.
        const ReaderAction action = offered[r.Byte() % offered.size()];
        a.via = static_cast<std::uint8_t>(action);
        // Read even for actions without an argument, since Encode writes this byte for each Reader
        // action. Skipping it would make the next opcode start one byte early.
        const int arg = r.Byte();
        a.index = action == ReaderAction::Pick    ? arg % kColorEntries
                  : action == ReaderAction::Value ? kSliderMin + arg % (kSliderMax - kSliderMin + 1)
                                                  : 0;
        break;
      }
      case Kind::LoseCapture:
      case Kind::Close: break;
    }
    s.push_back(a);
  }
  return s;
}

// Decoding the result gives back the normalised actions, with two exceptions. Long times are cut
// to what a byte holds, and a place or "here" has no binary form, so such a Press, Release or Move
// is written with the default x and y. Only the text form keeps these.
std::vector<std::uint8_t> Encode(const Stream& s) {
  std::vector<std::uint8_t> out;
  for (const Action& raw : s) {
    const Action a = Normal(raw);
    out.push_back(OpcodeOf(a.kind));
    switch (a.kind) {
      case Kind::Press:
      case Kind::Release:
        // The three fields do not overlap because Normal has limited the button to 0..4 and masked
        // the modifiers.
        out.push_back(static_cast<std::uint8_t>(a.button | (a.quick ? 8 : 0) | (a.modifiers << 4)));
        PutInt16(out, a.x);
        PutInt16(out, a.y);
        break;
      case Kind::Move:
        out.push_back(a.modifiers);
        PutInt16(out, a.x);
        PutInt16(out, a.y);
        break;
      case Kind::MoveBy:
        out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(a.x)));
        out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(a.y)));
        break;
      case Kind::Tool: out.push_back(static_cast<std::uint8_t>(a.index)); break;
      case Kind::PenColor:
      // The inverse of Decode's division: entry 9 with `via` 1 is 9 + 51 = 60. The largest value
      // is 50 + 51 = 101, well within a byte.
      case Kind::FillColor: out.push_back(static_cast<std::uint8_t>(a.index + a.via * kColorEntries)); break;
      case Kind::Slider:
        out.push_back(static_cast<std::uint8_t>(static_cast<int>(a.bar) | (a.via << 1)));
        out.push_back(static_cast<std::uint8_t>(a.index - kSliderMin));
        break;
      case Kind::Eraser:
      case Kind::Clear: out.push_back(a.via); break;
      case Kind::Resize:
        PutInt16(out, a.x - kMinWindowSide);
        PutInt16(out, a.y - kMinWindowSide);
        break;
      case Kind::Key: out.push_back(static_cast<std::uint8_t>(a.index | (a.modifiers << 4))); break;
      case Kind::Wheel: out.push_back(static_cast<std::uint8_t>(a.index + kMaxNotches)); break;
      case Kind::Hold:
        out.push_back(static_cast<std::uint8_t>(a.bar));
        out.push_back(static_cast<std::uint8_t>(a.index - kSliderMin));
        // Normal allows times up to kMaxHoldMs, which is more than one byte can carry, so a longer
        // one is shortened here instead of being cut to its low eight bits.
        out.push_back(static_cast<std::uint8_t>(std::min(a.ms, kMaxBinaryHoldMs)));
        break;
      case Kind::Type:
        out.push_back(static_cast<std::uint8_t>(a.index));
        out.push_back(static_cast<std::uint8_t>(a.letters - 1));
        break;
      case Kind::Wait: out.push_back(static_cast<std::uint8_t>(std::min(a.ms, kMaxBinaryHoldMs))); break;
      case Kind::Strip: out.push_back(static_cast<std::uint8_t>(a.list)); break;
      case Kind::BarHold:
        out.push_back(static_cast<std::uint8_t>(a.list));
        out.push_back(static_cast<std::uint8_t>(a.index));
        out.push_back(static_cast<std::uint8_t>(std::min(a.ms, kMaxBinaryHoldMs)));
        break;
      case Kind::Reader: {
        const auto action = static_cast<ReaderAction>(a.via);
        out.push_back(static_cast<std::uint8_t>(a.control));
        // Normal has already replaced an action that is not offered, so the position is never -1
        // here.
        out.push_back(static_cast<std::uint8_t>(OfferedAt(a.control, action)));
        out.push_back(static_cast<std::uint8_t>(action == ReaderAction::Value ? a.index - kSliderMin : a.index));
        break;
      }
      case Kind::LoseCapture:
      case Kind::Close: break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Text form.

namespace {

// Indexed by the enumeration's value when writing and cast back from the position when parsing, so
// each table's order must follow its enumeration. Inserting a word in the middle would rename the
// ones after it. The same word may stand in several tables ("pen" does), as the parser looks in
// the one that fits the word's position.
constexpr std::array<std::string_view, 21> kKindNames = {
    "press",        "release", "move", "move-by", "tool", "pen",  "fill", "slider", "eraser",   "clear", "resize",
    "lose-capture", "close",   "key",  "wheel",   "hold", "type", "wait", "strip",  "bar-hold", "reader"};
constexpr std::array<std::string_view, kKeyNames> kKeyWords = {"up",      "down",   "left",     "right",       "home",
                                                               "end",     "pageup", "pagedown", "space",       "tab",
                                                               "backtab", "return", "enter",    "keypad-enter"};
constexpr std::array<std::string_view, 5> kButtonNames = {"left", "right", "middle", "extra1", "extra2"};
constexpr std::array<std::string_view, 4> kModifierNames = {"shift", "ctrl", "alt", "meta"};
constexpr std::array<std::string_view, 4> kToolNames = {"line", "rectangle", "ellipse", "pen"};
constexpr std::array<std::string_view, 2> kViaNames = {"mouse", "keys"};
// The same `via` number means different things by kind: 0 is "mouse" for colours, the eraser and
// clearing, but "keys" for a slider. For a Reader action it holds a ReaderAction.
constexpr std::array<std::string_view, 3> kSliderViaNames = {"keys", "drag", "click"};
constexpr std::array<std::string_view, 2> kBarNames = {"pen", "eraser"};
constexpr std::array<std::string_view, 2> kListNames = {"pen", "fill"};
constexpr std::array<std::string_view, kControls> kControlNames = {
    "Ciara", "obdlznik", "elipsa", "pero", "zmaz", "guma", "ColorListBox1", "ColorListBox2", "TrackBar1", "TrackBar2"};
constexpr std::array<std::string_view, 5> kReaderActionNames = {"press", "toggle", "focus", "pick", "value"};
constexpr std::array<std::string_view, kPieces> kPieceNames = {
    "Image1",   "zmaz",   "ColorListBox1", "TrackBar1", "guma",          "TrackBar2", "pero",
    "obdlznik", "elipsa", "Label1",        "Label2",    "ColorListBox2", "Label3",    "Ciara"};
// The first word is empty because a whole piece is written by its name alone; ParseSpot keeps an
// empty word from matching it.
constexpr std::array<std::string_view, 10> kPartNames = {"",         "rows",     "row",      "bar",    "sub-line",
                                                         "add-line", "sub-page", "add-page", "handle", "thumb"};

bool Indexed(Part p) { return p == Part::Row || p == Part::Thumb; }

// Writes what ParseSpot reads: row 12 of the first list is "ColorListBox1 row 12", and a whole
// piece just "Image1".
std::string SpotText(const Spot& s) {
  std::string out(kPieceNames[static_cast<std::size_t>(s.piece)]);
  if (s.part != Part::Whole) out += ' ' + std::string(kPartNames[static_cast<std::size_t>(s.part)]);
  if (Indexed(s.part)) out += ' ' + std::to_string(s.index);
  return out;
}

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == word) return static_cast<int>(i);
  return -1;
}

// Gives the words in bit order joined by '+', so 3 becomes "shift+ctrl". Zero gives an empty
// string, which callers avoid writing since it would leave a double blank.
std::string Modifiers(std::uint8_t m) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    if ((m & (1 << i)) == 0) continue;
    if (!out.empty()) out += '+';
    out += kModifierNames[std::size_t(i)];
  }
  return out;
}

}  // namespace

// The words and their order are those ParseLine expects, so a change here needs one there. A full
// example is "press left shift quick on ColorListBox1 row 12 & TrackBar1".
std::string ToText(const Action& raw) {
  const Action a = Normal(raw);
  std::ostringstream o;
  o << kKindNames[static_cast<std::size_t>(a.kind)];
  switch (a.kind) {
    case Kind::Press:
    case Kind::Release: o << ' ' << kButtonNames[a.button]; [[fallthrough]];
    case Kind::Move:
      if (a.modifiers != 0) o << ' ' << Modifiers(a.modifiers);
      if (a.quick) o << " quick";
      if (a.here) {
        o << " here";
      } else if (a.place) {
        o << " on " << SpotText(a.place->spot);
        if (a.place->over) o << " & " << SpotText(*a.place->over);
      } else {
        o << ' ' << a.x << ' ' << a.y;
      }
      break;
    case Kind::MoveBy:
    case Kind::Resize: o << ' ' << a.x << ' ' << a.y; break;
    case Kind::Tool: o << ' ' << kToolNames[std::size_t(a.index)]; break;
    case Kind::PenColor:
    // Words splits lines at blanks and ParseText cuts them at '#', so a colour's name can be read
    // back only if it contains neither.
    case Kind::FillColor: o << ' ' << ColorName(a.index) << ' ' << kViaNames[a.via]; break;
    case Kind::Slider:
      o << ' ' << kBarNames[static_cast<std::size_t>(a.bar)] << ' ' << a.index << ' ' << kSliderViaNames[a.via];
      break;
    case Kind::Eraser:
    case Kind::Clear: o << ' ' << kViaNames[a.via]; break;
    case Kind::Key:
      if (a.modifiers != 0) o << ' ' << Modifiers(a.modifiers);
      o << ' ' << kKeyWords[std::size_t(a.index)];
      break;
    case Kind::Wheel: o << ' ' << a.index; break;
    case Kind::Hold: o << ' ' << kBarNames[static_cast<std::size_t>(a.bar)] << ' ' << a.index << ' ' << a.ms; break;
    // Writes the letters and not the entry. Parsing them finds the first entry that starts so,
    // which is the one Normal has already chosen.
    case Kind::Type: o << ' ' << ColorName(a.index).substr(0, std::size_t(a.letters)); break;
    case Kind::Wait: o << ' ' << a.ms; break;
    case Kind::Strip: o << ' ' << kListNames[static_cast<std::size_t>(a.list)]; break;
    case Kind::BarHold:
      o << ' ' << kListNames[static_cast<std::size_t>(a.list)] << ' ' << a.index << ' ' << a.ms;
      break;
    case Kind::Reader: {
      o << ' ' << kControlNames[static_cast<std::size_t>(a.control)] << ' ' << kReaderActionNames[a.via];
      const auto action = static_cast<ReaderAction>(a.via);
      if (action == ReaderAction::Pick) o << ' ' << ColorName(a.index);
      if (action == ReaderAction::Value) o << ' ' << a.index;
      break;
    }
    case Kind::LoseCapture:
    case Kind::Close: break;
  }
  return o.str();
}

std::string ToText(const Stream& s) {
  std::string out;
  for (const Action& a : s) out += ToText(a) + '\n';
  return out;
}

namespace {

// The words are views into the given line, so they are valid only while its text is. '\r' counts
// as a blank, which lets lines ending in CR LF parse. No word is ever empty; blanks at the end of
// the line add nothing.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Accepts a word only if the whole of it is a number in int's range: "12x" fails because the parse
// stops before the end, and "+5" because from_chars takes no plus sign. After a failure `out` may
// still have changed, as it has for "12x".
bool Int(std::string_view w, int& out) {
  const char* end = w.data() + w.size();
  const auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc() && p == end;
}

// Adds the modifiers of a word like "shift+ctrl"; false for an unknown one.
bool AddModifiers(std::string_view word, std::uint8_t& modifiers) {
  while (!word.empty()) {
    const std::size_t plus = word.find('+');
    // Without a '+', `plus` is npos and substr takes the whole rest of the word. Repeated names do
    // no harm, since the bits are or-ed in.
    const int bit = IndexOf(kModifierNames, word.substr(0, plus));
    if (bit < 0) return false;
    modifiers = static_cast<std::uint8_t>(modifiers | (1 << bit));
    word = plus == std::string_view::npos ? std::string_view() : word.substr(plus + 1);
  }
  return true;
}

// A spot from w[i] on, moving i past it; an empty string on success, else
// the reason.
std::string ParseSpot(const std::vector<std::string_view>& w, std::size_t& i, Spot& s) {
  const int piece = i < w.size() ? IndexOf(kPieceNames, w[i]) : -1;
  if (piece < 0) return "expected a control's name after 'on'";
  s.piece = static_cast<Piece>(piece);
  ++i;
  const int part = i < w.size() && !w[i].empty() ? IndexOf(kPartNames, w[i]) : -1;
  // A word that is no part is not an error: it is left at w[i] for the caller, which may find "&"
  // there, and the spot stays the whole piece.
  if (part < 0) return "";
  s.part = static_cast<Part>(part);
  ++i;
  // Both words have been passed by now, so the piece is w[i - 2] and the part w[i - 1].
  if (!Fits(s.piece, s.part)) return std::string(w[i - 2]) + " has no " + std::string(w[i - 1]);
  if (!Indexed(s.part)) return "";
  if (i >= w.size() || !Int(w[i], s.index)) return "expected a number after " + std::string(w[i - 1]);
  ++i;
  if (s.part == Part::Row && (s.index < 0 || s.index >= kColorEntries)) return "rows lie in 0..50";
  if (s.part == Part::Thumb && (s.index < kSliderMin || s.index > kSliderMax)) return "slider values lie in 1..50";
  return "";
}

// A place from w[i] (the word after "on") to the line's end.
std::string ParsePlace(const std::vector<std::string_view>& w, std::size_t i, Action& a) {
  // Built aside and stored only at the end, so `a.place` is not set when a later word turns out
  // wrong.
  Place place;
  std::string why = ParseSpot(w, i, place.spot);
  if (!why.empty()) return why;
  if (i < w.size() && w[i] == "&") {
    ++i;
    place.over.emplace();
    why = ParseSpot(w, i, *place.over);
    if (!why.empty()) return why;
  }
  if (i != w.size()) return "unexpected '" + std::string(w[i]) + "' in a place";
  a.place = place;
  return "";
}

// One line's action; an empty string on success, else the reason.
std::string ParseLine(const std::vector<std::string_view>& w, Action& a) {
  // Needs at least one word; ParseText skips empty lines before calling. Unlike Normal and Decode,
  // this rejects a value out of range instead of moving it into range, so that a typing error in a
  // stream is reported.
  const int kind = IndexOf(kKindNames, w[0]);
  if (kind < 0) return "unknown action '" + std::string(w[0]) + "'";
  a = Action{};
  a.kind = static_cast<Kind>(kind);
  std::size_t i = 1;
  // True if exactly n words are left from i on, so surplus words fail as well as absent ones. It
  // sees i by reference and follows its later moves. Conditions test it before they touch w[i].
  auto need = [&](std::size_t n) { return w.size() == i + n; };
  auto two = [&](int& x, int& y) { return need(2) && Int(w[i], x) && Int(w[i + 1], y); };
  switch (a.kind) {
    case Kind::Press:
    case Kind::Release:
    case Kind::Move: {
      if (a.kind != Kind::Move) {
        const int b = i < w.size() ? IndexOf(kButtonNames, w[i]) : -1;
        if (b < 0) return "expected a button (left, right, middle, extra1, extra2)";
        a.button = static_cast<TMouseButton>(b);
        ++i;
      }
      // Modifiers and "quick" up to the place, "here", or x y.
      const auto on = std::find(w.begin() + std::ptrdiff_t(i), w.end(), std::string_view("on"));
      a.here = a.kind != Kind::Move && w.back() == "here";
      // Finds where the modifiers stop: at "on", before a final "here", or before the last two
      // words. The max keeps the subtraction from going below i: "move 5" has size 2 and i = 1, so
      // max(2, 3) - 2 = 1. No word is then taken for a modifier, and the missing y is reported
      // below.
      const std::size_t end = on != w.end() ? std::size_t(on - w.begin())
                              : a.here      ? w.size() - 1
                                            : std::max(w.size(), i + 2) - 2;
      for (; i < end; ++i) {
        // On a Release or Move, "quick" goes on to AddModifiers and is refused as an unknown
        // modifier.
        if (w[i] == "quick" && a.kind == Kind::Press) {
          a.quick = true;
        } else if (!AddModifiers(w[i], a.modifiers)) {
          return "unknown modifier in '" + std::string(w[i]) + "'";
        }
      }
      // The loop has left i on the word "on", so the place starts one further.
      if (on != w.end()) return ParsePlace(w, i + 1, a);
      if (a.here) return "";
      if (!two(a.x, a.y)) return "expected x y or a place";
      if (a.x < kMinCoordinate || a.x > kMaxCoordinate || a.y < kMinCoordinate || a.y > kMaxCoordinate)
        return "coordinates lie in -32768..32767";
      return "";
    }
    case Kind::MoveBy:
      if (!two(a.x, a.y)) return "expected dx dy";
      if (std::min(a.x, a.y) < -kMaxMoveBy - 1 || std::max(a.x, a.y) > kMaxMoveBy) return "offsets lie in -128..127";
      return "";
    case Kind::Resize:
      if (!two(a.x, a.y)) return "expected width height";
      if (std::min(a.x, a.y) < kMinWindowSide || std::max(a.x, a.y) > kMaxWindowSide) return "sides lie in 1..1276";
      return "";
    case Kind::Tool:
      a.index = need(1) ? IndexOf(kToolNames, w[i]) : -1;
      return a.index < 0 ? "expected a tool (line, rectangle, ellipse, pen)" : "";
    case Kind::PenColor:
    case Kind::FillColor: {
      if (!need(2)) return "expected a colour and mouse or keys";
      a.index = -1;
      for (int c = 0; c < kColorEntries; ++c)
        if (ColorName(c) == w[i]) a.index = c;
      if (a.index < 0) return "unknown colour '" + std::string(w[i]) + "'";
      const int via = IndexOf(kViaNames, w[i + 1]);
      if (via < 0) return "expected mouse or keys";
      a.via = static_cast<std::uint8_t>(via);
      return "";
    }
    case Kind::Slider: {
      if (!need(3)) return "expected pen or eraser, a value and keys, drag or click";
      const int bar = IndexOf(kBarNames, w[i]);
      const int via = IndexOf(kSliderViaNames, w[i + 2]);
      if (bar < 0 || via < 0 || !Int(w[i + 1], a.index))
        return "expected pen or eraser, a value and keys, drag or click";
      if (a.index < kSliderMin || a.index > kSliderMax) return "slider values lie in 1..50";
      a.bar = static_cast<Bar>(bar);
      a.via = static_cast<std::uint8_t>(via);
      return "";
    }
    case Kind::Eraser:
    case Kind::Clear: {
      const int via = need(1) ? IndexOf(kViaNames, w[i]) : -1;
      if (via < 0) return "expected mouse or keys";
      a.via = static_cast<std::uint8_t>(via);
      return "";
    }
    case Kind::Key: {
      // The modifiers come before the key and are optional: "key tab" has two words, "key shift
      // tab" three. Any other count leaves the index at -1 and gets the message below.
      if (w.size() == 3 && !AddModifiers(w[1], a.modifiers)) return "unknown modifier in '" + std::string(w[1]) + "'";
      a.index = (w.size() == 2 || w.size() == 3) ? IndexOf(kKeyWords, w.back()) : -1;
      return a.index < 0 ? "expected a key (up, down, left, right, home, end, pageup, pagedown, space, tab, backtab, "
                           "return, enter, keypad-enter)"
                         : "";
    }
    case Kind::Wheel:
      if (!need(1) || !Int(w[i], a.index)) return "expected notches";
      return std::abs(a.index) > kMaxNotches ? "notches lie in -4..4" : "";
    case Kind::Hold: {
      const int bar = need(3) ? IndexOf(kBarNames, w[i]) : -1;
      if (bar < 0 || !Int(w[i + 1], a.index) || !Int(w[i + 2], a.ms))
        return "expected pen or eraser, a value and milliseconds";
      if (a.index < kSliderMin || a.index > kSliderMax) return "slider values lie in 1..50";
      if (a.ms < 0 || a.ms > kMaxHoldMs) return "milliseconds lie in 0..3000";
      a.bar = static_cast<Bar>(bar);
      return "";
    }
    case Kind::Type: {
      if (!need(1) || w[i].empty()) return "expected the first letters of a colour's name";
      for (int c = 0; c < kColorEntries; ++c) {
        // A word longer than the name never matches, as substr then returns the shorter name. The
        // first match is taken, just as FirstEntryStartingAs does.
        if (ColorName(c).substr(0, w[i].size()) != w[i]) continue;
        a.index = c;
        a.letters = static_cast<int>(w[i].size());
        return "";
      }
      return "no colour's name starts with '" + std::string(w[i]) + "'";
    }
    case Kind::Wait:
      if (!need(1) || !Int(w[i], a.ms)) return "expected milliseconds";
      return a.ms < 0 || a.ms > kMaxHoldMs ? "milliseconds lie in 0..3000" : "";
    case Kind::Strip: {
      const int list = need(1) ? IndexOf(kListNames, w[i]) : -1;
      if (list < 0) return "expected pen or fill";
      a.list = static_cast<ListName>(list);
      return "";
    }
    case Kind::BarHold: {
      const int list = need(3) ? IndexOf(kListNames, w[i]) : -1;
      if (list < 0 || !Int(w[i + 1], a.index) || !Int(w[i + 2], a.ms))
        return "expected pen or fill, a top row and milliseconds";
      if (a.index < 0 || a.index >= kColorEntries) return "top rows lie in 0..50";
      if (a.ms < 0 || a.ms > kMaxHoldMs) return "milliseconds lie in 0..3000";
      a.list = static_cast<ListName>(list);
      return "";
    }
    case Kind::Reader: {
      const int control = w.size() >= 3 ? IndexOf(kControlNames, w[i]) : -1;
      const int action = w.size() >= 3 ? IndexOf(kReaderActionNames, w[i + 1]) : -1;
      if (control < 0 || action < 0) return "expected a control and an action";
      a.control = static_cast<Control>(control);
      a.via = static_cast<std::uint8_t>(action);
      // Here an action the control lacks is an error, where Normal would quietly replace it.
      if (OfferedAt(a.control, static_cast<ReaderAction>(action)) < 0)
        return std::string(w[i]) + " offers no " + std::string(w[i + 1]);
      // Moves past the control and the action, so that need() counts only the argument: in "reader
      // TrackBar1 value 20" i becomes 3 and one word is left.
      i += 2;
      switch (static_cast<ReaderAction>(action)) {
        case ReaderAction::Pick:
          if (!need(1)) return "expected a colour";
          a.index = -1;
          for (int c = 0; c < kColorEntries; ++c)
            if (ColorName(c) == w[i]) a.index = c;
          return a.index < 0 ? "unknown colour '" + std::string(w[i]) + "'" : "";
        case ReaderAction::Value:
          if (!need(1) || !Int(w[i], a.index)) return "expected a value";
          return a.index < kSliderMin || a.index > kSliderMax ? "slider values lie in 1..50" : "";
        default: return need(0) ? "" : "takes no argument";
      }
    }
    case Kind::LoseCapture:
    case Kind::Close: return need(0) ? "" : "takes no arguments";
  }
  return "unknown action";
}

}  // namespace

// Gives either the whole stream or nothing: the first bad line ends the parse. `error` may be null
// and is written only on failure. Empty text gives an empty stream.
std::optional<Stream> ParseText(std::string_view text, std::string* error) {
  Stream s;
  int number = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    // On a last line without a newline, `nl` is npos and substr returns all that is left; the text
    // then becomes empty and the loop ends.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number in a message is the line's
    // place in the text.
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    Action a;
    const std::string why = ParseLine(w, a);
    if (!why.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    s.push_back(a);
  }
  return s;
}

// ---------------------------------------------------------------------------

Action RandomAction(std::mt19937& rng) {
  // The standard fixes the numbers of mt19937 but not how a distribution uses them, so a seed
  // repeats its actions only with the same standard library. Adding, removing or reordering draws
  // also changes what a seed gives.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return uniform(0, 99) < percent; };
  // Mostly over the picture and its surroundings, now and then over the
  // controls left of it (the picture stands at (296, 24) in the window), now
  // and then anywhere.
  auto place = [&](Action& a) {
    // The second chance is drawn only when the first fails, so about 3% of positions lie anywhere,
    // 14.5% over the controls and the rest around the picture.
    if (chance(3)) {
      a.x = uniform(kMinCoordinate, kMaxCoordinate);
      a.y = uniform(kMinCoordinate, kMaxCoordinate);
    } else if (chance(15)) {
      // Positions count from the picture's corner, so the window's own corner is (-296, -24).
      a.x = uniform(-296, 0);
      a.y = uniform(-24, 510);
    } else {
      a.x = uniform(-60, 668);
      a.y = uniform(-60, 556);
    }
  };
  // Left three times in four, otherwise one of the other four buttons.
  auto button = [&] { return static_cast<TMouseButton>(chance(75) ? mbLeft : uniform(1, 4)); };
  Action a;
  // The limits below are running totals out of 1150, so a kind's weight is the distance from the
  // limit before it: MoveBy has 680 - 220 = 460, or 40%. A new kind needs this upper bound and the
  // later limits adjusted. Close is never produced, and neither is a place or "here".
  const int roll = uniform(0, 1149);
  if (roll < 120) {
    a.kind = Kind::Press;
    a.button = button();
    a.quick = chance(15);
    // One press in ten has modifiers; the draw starts at 1 so that those have at least one.
    a.modifiers = static_cast<std::uint8_t>(chance(10) ? uniform(1, kAllModifiers) : 0);
    place(a);
  } else if (roll < 220) {
    a.kind = Kind::Release;
    a.button = button();
    place(a);
  } else if (roll < 680) {
    a.kind = Kind::MoveBy;
    a.x = uniform(-40, 40);
    a.y = uniform(-40, 40);
  } else if (roll < 730) {
    a.kind = Kind::Move;
    a.modifiers = static_cast<std::uint8_t>(chance(10) ? uniform(1, kAllModifiers) : 0);
    place(a);
  } else if (roll < 800) {
    a.kind = Kind::Tool;
    a.index = uniform(0, 3);
  } else if (roll < 845) {
    a.kind = Kind::PenColor;
    a.index = uniform(0, kColorEntries - 1);
    a.via = static_cast<std::uint8_t>(uniform(0, 1));
  } else if (roll < 880) {
    a.kind = Kind::FillColor;
    a.index = uniform(0, kColorEntries - 1);
    a.via = static_cast<std::uint8_t>(uniform(0, 1));
  } else if (roll < 950) {
    a.kind = Kind::Slider;
    a.bar = chance(70) ? Bar::Pen : Bar::Eraser;
    a.index = uniform(kSliderMin, kSliderMax);
    a.via = static_cast<std::uint8_t>(uniform(0, 2));
  } else if (roll < 975) {
    a.kind = Kind::Eraser;
    a.via = static_cast<std::uint8_t>(uniform(0, 1));
  } else if (roll < 988) {
    a.kind = Kind::Clear;
    a.via = static_cast<std::uint8_t>(uniform(0, 1));
  } else if (roll < 994) {
    a.kind = Kind::Resize;
    a.x = uniform(200, 1200);
    a.y = uniform(150, 1000);
  } else if (roll < 1000) {
    a.kind = Kind::LoseCapture;
  } else if (roll < 1060) {
    a.kind = Kind::Key;
    a.index = uniform(0, kKeyNames - 1);
    a.modifiers = static_cast<std::uint8_t>(chance(10) ? uniform(1, kAllModifiers) : 0);
  } else if (roll < 1080) {
    a.kind = Kind::Wheel;
    a.index = uniform(-kMaxNotches, kMaxNotches);
  } else if (roll < 1090) {
    a.kind = Kind::Hold;
    a.bar = chance(70) ? Bar::Pen : Bar::Eraser;
    a.index = uniform(kSliderMin, kSliderMax);
    // Stays within what the binary form holds, so that Encode does not shorten the time.
    a.ms = uniform(0, kMaxBinaryHoldMs);
  } else if (roll < 1101) {
    a.kind = Kind::Type;
    a.index = uniform(0, kColorEntries - 1);
    // Drawn after the index, whose name limits the letters; the index then moves to the first
    // entry sharing them, as Normal would do, so writing the action changes nothing.
    a.letters = uniform(1, NameLength(a.index));
    a.index = FirstEntryStartingAs(a.index, a.letters);
  } else if (roll < 1105) {
    a.kind = Kind::Wait;
    a.ms = uniform(0, 100);
  } else if (roll < 1120) {
    a.kind = Kind::Strip;
    a.list = static_cast<ListName>(uniform(0, 1));
  } else if (roll < 1130) {
    a.kind = Kind::BarHold;
    a.list = static_cast<ListName>(uniform(0, 1));
    a.index = uniform(0, kColorEntries - 1);
    a.ms = uniform(0, kMaxBinaryHoldMs);
  } else {
    a.kind = Kind::Reader;
    a.control = static_cast<Control>(uniform(0, kControls - 1));
    const std::span<const ReaderAction> offered = Offered(a.control);
    // Chosen among what the control offers, so Normal has nothing to replace, and the argument
    // below suits the action.
    const ReaderAction action = offered[std::size_t(uniform(0, int(offered.size()) - 1))];
    a.via = static_cast<std::uint8_t>(action);
    a.index = action == ReaderAction::Pick    ? uniform(0, kColorEntries - 1)
              : action == ReaderAction::Value ? uniform(kSliderMin, kSliderMax)
                                              : 0;
  }
  return a;
}

}  // namespace stream
