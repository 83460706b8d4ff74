// A user's actions on the sketch pad's window as plain values, and two forms
// of a sequence of them: a compact binary one, in which every byte string is
// some valid sequence (so a fuzzer needs no grammar), and a readable text one
// for fixtures. The fuzzer, the soak run, the benchmarks and the regression
// fixtures all speak these.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/mousetypes.h"

namespace stream {

enum class Kind : std::uint8_t {
  Press,        // a mouse button goes down at (x, y)
  Release,      // a mouse button goes up at (x, y)
  Move,         // the pointer moves to (x, y)
  MoveBy,       // the pointer moves by (x, y) from where it is
  Tool,         // a click on a tool button
  PenColor,     // a pick in the pen colour list
  FillColor,    // a pick in the fill colour list
  Slider,       // the user moves a slider
  Eraser,       // the eraser button
  Clear,        // the clear button
  Resize,       // the window is resized to x by y
  LoseCapture,  // another program takes the mouse: held buttons are up without a release
  Close,        // the window closes; nothing after it is delivered
  Key,          // a key pressed and let go, to whatever has the keyboard focus
  Wheel,        // the wheel turned by some notches where the pointer is
  Hold,         // a left press held on a slider's groove for a while, then let go
  Type,         // an entry's name, or its first letters, typed to whatever has the keyboard focus
  Wait,         // the user does nothing for a while
  Strip,        // a left click on a colour list's strip below its last row
  BarHold,      // a left press held on a colour list's scroll bar for a while, then let go
  Reader,       // a screen reader's action on a control
};
inline constexpr int kKinds = int(Kind::Reader) + 1;

// The keys a Key action can press, in the order of its index (the text
// form's words and the driver's Qt keys follow it).
enum class KeyName : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Space,
  Tab,
  Backtab,
  Return,       // the main keyboard's
  Enter,        // Qt's Enter key, as a keyboard without a keypad may send it
  KeypadEnter,  // the keypad's
};
inline constexpr int kKeyNames = int(KeyName::KeypadEnter) + 1;

// Keyboard modifiers held with a mouse event, as bits.
enum Modifier : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };
inline constexpr std::uint8_t kAllModifiers = 15;

// The tool buttons, in the order of the tool enumeration.
enum class ToolButton : std::uint8_t { Line, Rectangle, Ellipse, Pen };

// How a command reaches its control.
enum class Via : std::uint8_t {
  Mouse,  // lists: a left click on the entry; buttons: a left click
  Keys,   // lists: arrow, Home and End keys; buttons: Space
};

// How a slider is moved.
enum class SliderVia : std::uint8_t {
  Keys,   // arrow keys, one step at a time, to the value
  Drag,   // the thumb dragged straight to the value (one change)
  Click,  // one left click on the groove on the value's side (a page step)
};

enum class Bar : std::uint8_t { Pen, Eraser };

enum class ListName : std::uint8_t { Pen, Fill };

// The controls a screen reader acts on, and what it does with them: a tool
// button offers Press and Toggle, a push button Press and Focus, a colour
// list Focus and Pick (an entry's own action), a slider Focus and Value (a
// new value set).
enum class Control : std::uint8_t {
  Ciara,
  obdlznik,
  elipsa,
  pero,
  zmaz,
  guma,
  ColorListBox1,
  ColorListBox2,
  TrackBar1,
  TrackBar2,
};
inline constexpr int kControls = int(Control::TrackBar2) + 1;
enum class ReaderAction : std::uint8_t { Press, Toggle, Focus, Pick, Value };
// What `c` offers, in that order.
std::span<const ReaderAction> Offered(Control c);

// The window's controls, in their stored order, as a place names them.
enum class Piece : std::uint8_t {
  Image1,
  zmaz,
  ColorListBox1,
  TrackBar1,
  guma,
  TrackBar2,
  pero,
  obdlznik,
  elipsa,
  Label1,
  Label2,
  ColorListBox2,
  Label3,
  Ciara,
};
inline constexpr int kPieces = int(Piece::Ciara) + 1;

// A part of a control: the whole of it; of a colour list, its rows' area,
// the part of row `index` it shows, its scroll bar, or a part of that bar
// as it stands; of a slider, its thumb where it stands at value `index`.
enum class Part : std::uint8_t { Whole, Rows, Row, Bar, SubLine, AddLine, SubPage, AddPage, Handle, Thumb };

struct Spot {
  Piece piece = Piece::Image1;
  Part part = Part::Whole;
  int index = 0;  // Row: the entry, 0..50; Thumb: the value, 1..50
  friend bool operator==(const Spot&, const Spot&) = default;
};

// A point named by the window's geometry and the fonts in force instead of
// coordinates: the centre of a spot, or of where it overlaps a second one,
// as the window lays them out when the action comes. Where they do not
// overlap, or a row does not show, the centre of the first spot's control.
struct Place {
  Spot spot;
  std::optional<Spot> over = {};
  friend bool operator==(const Place&, const Place&) = default;
};

// Coordinates are pixels relative to the picture's top-left, kept in the
// desktop's 16-bit range. Fields a kind does not use are zero.
struct Action {
  Kind kind = Kind::Move;
  TMouseButton button = mbLeft;      // Press, Release
  std::uint8_t modifiers = 0;        // Press, Release, Move, Key
  bool quick = false;                // Press: within the double-click time of the previous press
  int x = 0;                         // Press, Release, Move: position; MoveBy: offset; Resize: width
  int y = 0;                         //                                                   Resize: height
  int index = 0;                     // Tool: ToolButton; colours, Type: entry 0..50; Slider: value 1..50;
                                     // Key: KeyName; Wheel: notches, -4..4 (up, away from the user,
                                     // positive); Hold: the value whose thumb centre the press is at;
                                     // BarHold: the top row whose handle's centre the press is at;
                                     // Reader: Pick's entry, Value's value, else 0
  int letters = 0;                   // Type: how many of the entry's name's first letters, 1..its length
  int ms = 0;                        // Hold, BarHold, Wait: milliseconds, 0..3000 (the binary form: 0..255)
  Bar bar = Bar::Pen;                // Slider, Hold
  ListName list = ListName::Pen;     // Strip, BarHold
  Control control = Control::Ciara;  // Reader
  std::uint8_t via = 0;              // colours, Eraser, Clear: Via; Slider: SliderVia; Reader: ReaderAction
  std::optional<Place> place = {};   // Press, Release, Move: where, instead of x and y (the text form only)
  bool here = false;                 // Press, Release: where the pointer is, instead of x and y (likewise)

  friend bool operator==(const Action&, const Action&) = default;
};

using Stream = std::vector<Action>;

// Ranges the values are kept in.
inline constexpr int kMinCoordinate = -32768;
inline constexpr int kMaxCoordinate = 32767;
inline constexpr int kMaxMoveBy = 127;  // MoveBy offsets are -128..127
inline constexpr int kColorEntries = 51;
inline constexpr int kSliderMin = 1;
inline constexpr int kSliderMax = 50;
inline constexpr int kMinWindowSide = 1;
inline constexpr int kMaxWindowSide = 1276;
inline constexpr int kMaxNotches = 4;
inline constexpr int kMaxHoldMs = 3000;       // also Wait's
inline constexpr int kMaxBinaryHoldMs = 255;  // a fuzzer's inputs stay quick

// Binary form. Each action is an opcode byte and a fixed number of argument
// bytes for its kind; argument bytes missing at the end read as zero, and
// every value is taken modulo its range, so any byte string decodes. It has
// no places: an action at a place, or here, is written as at (0, 0).
Stream Decode(std::span<const std::uint8_t> bytes);
// The shortest bytes that decode to `s` (each value kept in its range first;
// a hold or wait longer than the binary form's 255 ms is cut to that).
std::vector<std::uint8_t> Encode(const Stream& s);

// Text form: one action per line, '#' starts a comment. For example
//   press left shift+ctrl 10 20     press right quick 10 20
//   release left 10 20              move 300 -40       move-by 3 -2
//   tool rectangle                  pen clRed mouse    fill clBtnFace keys
//   slider pen 13 keys              slider eraser 40 drag   slider pen 2 click
//   eraser mouse                    clear keys         resize 800 600
//   lose-capture                    close
//   key down    key shift+ctrl tab  key return  key keypad-enter  wheel -2
//   hold pen 30 200
//   type clTe   (the first letters of an entry's name, case as written)
//   wait 300    strip fill          bar-hold pen 40 800
//   reader pero toggle              reader zmaz press  reader TrackBar1 focus
//   reader ColorListBox2 pick clRed reader TrackBar2 value 30
// and in place of x y, a place: "on" a control's name, then a part of it
// (rows, row N, bar, sub-line, add-line, sub-page, add-page, handle; thumb
// N), then "&" and a second one where they overlap, for example
//   press left on obdlznik          move on ColorListBox2 row 3
//   press left on TrackBar1 thumb 5 press left on ColorListBox1 bar add-page
//   release left on Label3 & ColorListBox2 rows
// and for a press or release, "here": where the pointer is.
//   press left on TrackBar1 thumb 5   move-by 6 0   release left here
std::string ToText(const Action& a);
std::string ToText(const Stream& s);
// Parses the text form; on a malformed line returns nothing and puts the
// line number and the reason into `error` (when given).
std::optional<Stream> ParseText(std::string_view text, std::string* error = nullptr);

// A random action of the kind a user makes, mostly over and near the
// picture, now and then over the controls beside it, with the occasional
// far-away pointer, resize or lost capture; never Close.
Action RandomAction(std::mt19937& rng);

}  // namespace stream
