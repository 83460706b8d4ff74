// Desktop colours: the symbolic colour values 0x80000000 | index resolve to
// colours of the application's current palette, read anew at every call so
// that a palette or theme change shows in the next drawing.
#pragma once

#include <cstdint>

#include "graphics/color.h"

// The palette role and colour group standing for each system-colour index
// (0..31), as 0xRRGGBB. Index 31 (the form) and 15 (button face) both give the
// button colour; index 25, which names no desktop colour, and indices outside
// 0..31 give black.
//
//   index  name                     palette
//   0      scroll bar               Active Button
//   1      desktop background       Active Dark
//   2      active caption           Active Highlight
//   3      inactive caption         Inactive Mid
//   4      menu                     Active Window
//   5      window                   Active Base
//   6      window frame             Active Dark
//   7      menu text                Active WindowText
//   8      window text              Active Text
//   9      caption text             Active HighlightedText
//   10     active border            Active Button
//   11     inactive border          Inactive Button
//   12     application workspace    Active Mid
//   13     highlight                Active Highlight
//   14     highlight text           Active HighlightedText
//   15     button face              Active Button
//   16     button shadow            Active Dark
//   17     grey text                Disabled Text
//   18     button text              Active ButtonText
//   19     inactive caption text    Inactive WindowText
//   20     button highlight         Active Light
//   21     3-D dark shadow          Active Shadow
//   22     3-D light                Active Midlight
//   23     tooltip text             Active ToolTipText
//   24     tooltip background       Active ToolTipBase
//   26     hot-tracked item         Active Link
//   27     active caption gradient  Active Highlight
//   28     inactive caption gradient Inactive Midlight
//   29     menu highlight           Active Highlight
//   30     menu bar                 Active Window
//   31     form                     Active Button
std::uint32_t DesktopColor(int index);

// A source for graphics::TCanvas::SystemColors that calls DesktopColor.
graphics::SystemColorSource DesktopColorSource();

// The colour a colour value shows as on this desktop (desktop colours through
// DesktopColor, others by their low 24 bits), as 0xFFRRGGBB.
graphics::Pixel DesktopPixel(graphics::TColor c);
