// Desktop colours follow the application's palette at the moment of drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "controls/desktopcolors.h"
#include "controls/timage.h"
#include "palette_scope.h"

namespace {

TEST(DesktopColors, ReadThePaletteAtEveryCall) {
  PaletteScope scope;
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
  p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x01, 0x02, 0x03));
  p.setColor(QPalette::Active, QPalette::Base, QColor(0xAB, 0xCD, 0xEF));
  QApplication::setPalette(p);
  EXPECT_EQ(DesktopColor(15), 0x123456u);  // button face
  EXPECT_EQ(DesktopColor(31), 0x123456u);  // the form, shown as the button face
  EXPECT_EQ(DesktopColor(13), 0x010203u);  // highlight
  EXPECT_EQ(DesktopColor(5), 0xABCDEFu);   // window
  EXPECT_EQ(DesktopColor(25), 0u);
  EXPECT_EQ(DesktopColor(-1), 0u);
  EXPECT_EQ(DesktopColor(32), 0u);

  p.setColor(QPalette::Active, QPalette::Button, QColor(0x65, 0x43, 0x21));
  QApplication::setPalette(p);
  EXPECT_EQ(DesktopColor(15), 0x654321u);
}

// Each of the 31 desktop colours the lists offer shows as its palette role
// and group: with every (group, role) in a colour of its own, each index
// gives exactly the colour of the role its table row names.
TEST(DesktopColors, EachIndexReadsItsRole) {
  PaletteScope scope;
  constexpr QPalette::ColorGroup A = QPalette::Active;
  constexpr QPalette::ColorGroup I = QPalette::Inactive;
  constexpr QPalette::ColorGroup D = QPalette::Disabled;
  struct Row {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  const Row rows[] = {
      {0, A, QPalette::Button},
      {1, A, QPalette::Dark},
      {2, A, QPalette::Highlight},
      {3, I, QPalette::Mid},
      {4, A, QPalette::Window},
      {5, A, QPalette::Base},
      {6, A, QPalette::Dark},
      {7, A, QPalette::WindowText},
      {8, A, QPalette::Text},
      {9, A, QPalette::HighlightedText},
      {10, A, QPalette::Button},
      {11, I, QPalette::Button},
      {12, A, QPalette::Mid},
      {13, A, QPalette::Highlight},
      {14, A, QPalette::HighlightedText},
      {15, A, QPalette::Button},
      {16, A, QPalette::Dark},
      {17, D, QPalette::Text},
      {18, A, QPalette::ButtonText},
      {19, I, QPalette::WindowText},
      {20, A, QPalette::Light},
      {21, A, QPalette::Shadow},
      {22, A, QPalette::Midlight},
      {23, A, QPalette::ToolTipText},
      {24, A, QPalette::ToolTipBase},
      {26, A, QPalette::Link},
      {27, A, QPalette::Highlight},
      {28, I, QPalette::Midlight},
      {29, A, QPalette::Highlight},
      {30, A, QPalette::Window},
      {31, A, QPalette::Button},
  };
  ASSERT_EQ(std::size(rows), 31u);
  auto colourOf = [](QPalette::ColorGroup g, QPalette::ColorRole r) {
    return QColor(40 + 70 * int(g), 10 * int(r), 255 - 9 * int(r));
  };
  QPalette p = QApplication::palette();
  for (const QPalette::ColorGroup g : {A, I, D})
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      if (r != QPalette::NoRole) p.setColor(g, QPalette::ColorRole(r), colourOf(g, QPalette::ColorRole(r)));
  QApplication::setPalette(p);
  for (const Row& row : rows)
    EXPECT_EQ(DesktopColor(row.index), colourOf(row.group, row.role).rgb() & 0xFFFFFFu) << "index " << row.index;
}

// A picture resolves desktop colours through the palette, when it draws.
TEST(DesktopColors, PictureDrawsThemInThePalettesColour) {
  PaletteScope scope;
  QPalette p = QApplication::palette();
  p.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
  QApplication::setPalette(p);
  TImage image;
  image.resize(4, 4);
  graphics::TCanvas& canvas = image.Canvas();
  canvas.Brush.Color = graphics::clForm;
  canvas.FillRect(0, 0, 4, 4);
  EXPECT_EQ(image.Picture().PixelAt(1, 1), 0xFF123456u);
}

}  // namespace
