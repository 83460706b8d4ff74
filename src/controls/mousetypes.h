// The mouse event arguments the program's handlers receive: which button
// went down or up, and the shift state (keyboard modifiers, buttons held, and
// the double-click marker).
#pragma once

#include <cstdint>
#include <initializer_list>

// A mouse button. Order and names are fixed: handlers and recorded event
// sequences rely on them.
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

// One member of a shift state.
enum TShiftStateEnum : std::uint8_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble,
  ssMeta,
  ssExtra1,
  ssExtra2
};

// A set of TShiftStateEnum members; a plain value type (one bit per member).
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateEnum> members) {
    for (const TShiftStateEnum m : members) Include(m);
  }

  constexpr bool Contains(TShiftStateEnum m) const { return (bits_ & Bit(m)) != 0; }
  constexpr TShiftState& Include(TShiftStateEnum m) {
    bits_ = static_cast<std::uint16_t>(bits_ | Bit(m));
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  // Bit n stands for the member with value n.
  constexpr std::uint16_t Bits() const { return bits_; }

  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  static constexpr std::uint16_t Bit(TShiftStateEnum m) { return static_cast<std::uint16_t>(1u << m); }
  std::uint16_t bits_ = 0;
};
