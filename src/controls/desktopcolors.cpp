/*
 * Turns a system-colour index into a 24-bit colour by finding a palette group and role in a
 * constant table and asking the application's palette for that pair. DesktopColorSource hands the
 * lookup out by address, and DesktopPixel passes the same source to graphics::ColorToPixel, so
 * both go through the one table.
 */
#include "controls/desktopcolors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

// The role alone is not enough, since a palette holds a colour per group: entries 3 and 12 are
// both Mid, one Inactive and the other Active.
struct Role {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;

// Indexed by system-colour index; see the table in the header. Entry 25 is a
// placeholder and never used.
constexpr std::array<Role, graphics::kSystemColorCount> kRoles = {{
    {A, QPalette::Button},           // 0
    {A, QPalette::Dark},             // 1
    {A, QPalette::Highlight},        // 2
    {I, QPalette::Mid},              // 3
    {A, QPalette::Window},           // 4
    {A, QPalette::Base},             // 5
    {A, QPalette::Dark},             // 6
    {A, QPalette::WindowText},       // 7
    {A, QPalette::Text},             // 8
    {A, QPalette::HighlightedText},  // 9
    {A, QPalette::Button},           // 10
    {I, QPalette::Button},           // 11
    {A, QPalette::Mid},              // 12
    {A, QPalette::Highlight},        // 13
    {A, QPalette::HighlightedText},  // 14
    {A, QPalette::Button},           // 15
    {A, QPalette::Dark},             // 16
    {D, QPalette::Text},             // 17
    {A, QPalette::ButtonText},       // 18
    {I, QPalette::WindowText},       // 19
    {A, QPalette::Light},            // 20
    {A, QPalette::Shadow},           // 21
    {A, QPalette::Midlight},         // 22
    {A, QPalette::ToolTipText},      // 23
    {A, QPalette::ToolTipBase},      // 24
    {A, QPalette::NoRole},           // 25: not a desktop colour
    {A, QPalette::Link},             // 26
    {A, QPalette::Highlight},        // 27
    {I, QPalette::Midlight},         // 28
    {A, QPalette::Highlight},        // 29
    {A, QPalette::Window},           // 30
    {A, QPalette::Button},           // 31
}};

}  // namespace

std::uint32_t DesktopColor(int index) {
  // Must come before the cast below: -1 as a size_t would be a huge index, and operator[] does not
  // check bounds.
  if (index < 0 || index >= graphics::kSystemColorCount) return 0;
  const Role r = kRoles[static_cast<std::size_t>(index)];
  // Catches entry 25, whose NoRole is only a marker, before the palette is asked for it.
  if (r.role == QPalette::NoRole) return 0;
  const QPalette palette = QGuiApplication::palette();
  // rgb() sets the top byte to an opaque alpha; the mask drops it, so 0xFF102030 becomes 0x102030.
  return palette.color(r.group, r.role).rgb() & 0xFFFFFFu;
}

// A free function carries no state, so its address stays usable for the whole run.
graphics::SystemColorSource DesktopColorSource() { return &DesktopColor; }

graphics::Pixel DesktopPixel(graphics::TColor c) { return graphics::ColorToPixel(c, DesktopColorSource()); }
