// Colour values: one 32-bit value for every colour the program stores.
//
// An ordinary colour is 0x00BBGGRR (red in the low byte). A desktop colour is
// 0x80000000 plus a system-colour index in the low byte; it stays symbolic
// wherever it is stored and becomes the desktop's current colour only when
// something is drawn with it. clNone and clDefault are markers, not colours;
// for drawing they fall back to their low 24 bits (white and black).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace graphics {

using TColor = std::uint32_t;

// A raster pixel: 0xFFRRGGBB, the layout of QImage::Format_RGB32.
using Pixel = std::uint32_t;

// Standard colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// Extended colours.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// Markers.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// Desktop colours: kSystemColorBase | index.
inline constexpr TColor kSystemColorBase = 0x80000000;
inline constexpr TColor clScrollBar = kSystemColorBase | 0;
inline constexpr TColor clBackground = kSystemColorBase | 1;
inline constexpr TColor clActiveCaption = kSystemColorBase | 2;
inline constexpr TColor clInactiveCaption = kSystemColorBase | 3;
inline constexpr TColor clMenu = kSystemColorBase | 4;
inline constexpr TColor clWindow = kSystemColorBase | 5;
inline constexpr TColor clWindowFrame = kSystemColorBase | 6;
inline constexpr TColor clMenuText = kSystemColorBase | 7;
inline constexpr TColor clWindowText = kSystemColorBase | 8;
inline constexpr TColor clCaptionText = kSystemColorBase | 9;
inline constexpr TColor clActiveBorder = kSystemColorBase | 10;
inline constexpr TColor clInactiveBorder = kSystemColorBase | 11;
inline constexpr TColor clAppWorkspace = kSystemColorBase | 12;
inline constexpr TColor clHighlight = kSystemColorBase | 13;
inline constexpr TColor clHighlightText = kSystemColorBase | 14;
inline constexpr TColor clBtnFace = kSystemColorBase | 15;
inline constexpr TColor clBtnShadow = kSystemColorBase | 16;
inline constexpr TColor clGrayText = kSystemColorBase | 17;
inline constexpr TColor clBtnText = kSystemColorBase | 18;
inline constexpr TColor clInactiveCaptionText = kSystemColorBase | 19;
inline constexpr TColor clBtnHighlight = kSystemColorBase | 20;
inline constexpr TColor cl3DDkShadow = kSystemColorBase | 21;
inline constexpr TColor cl3DLight = kSystemColorBase | 22;
inline constexpr TColor clInfoText = kSystemColorBase | 23;
inline constexpr TColor clInfoBk = kSystemColorBase | 24;
inline constexpr TColor clHotLight = kSystemColorBase | 26;
inline constexpr TColor clGradientActiveCaption = kSystemColorBase | 27;
inline constexpr TColor clGradientInactiveCaption = kSystemColorBase | 28;
inline constexpr TColor clMenuHighlight = kSystemColorBase | 29;
inline constexpr TColor clMenuBar = kSystemColorBase | 30;
// The form's own background; shown and drawn as the button face (index 15).
inline constexpr TColor clForm = kSystemColorBase | 31;

inline constexpr int kSystemColorCount = 32;

constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == kSystemColorBase; }

// The system-colour index a desktop colour is drawn with (clForm draws as the
// button face). Only meaningful when IsSystemColor(c).
constexpr int SystemColorIndex(TColor c) {
  const int index = static_cast<int>(c & 0xFFu);
  return index == 31 ? 15 : index;
}

// Supplies the desktop's current colour for a system-colour index, as 0xRRGGBB.
// The GUI side provides one that reads its palette; indices outside 0..31 are
// never asked for.
using SystemColorSource = std::function<std::uint32_t(int index)>;

// A fixed table of desktop colours, for code that has no desktop to ask
// (tests, benchmarks, the fuzzer). Indexed by system-colour index, 0xRRGGBB.
std::uint32_t DefaultSystemColor(int index);

// The pixel a colour value draws as. Desktop colours go through `system`
// (DefaultSystemColor when it is empty); everything else uses its low 24 bits.
Pixel ColorToPixel(TColor c, const SystemColorSource& system = {});

// An ordinary colour from 8-bit channels.
constexpr TColor RGBToColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The colours a colour list offers, in their fixed order, with their
// identifiers as captions: 16 standard, 4 extended, 31 desktop colours.
struct NamedColor {
  std::string_view name;
  TColor value;
};
inline constexpr int kNamedColorCount = 51;
const std::array<NamedColor, kNamedColorCount>& NamedColors();

}  // namespace graphics
