// Desktop colours follow the application's palette at the moment of drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "controls/desktopcolors.h"
#include "controls/timage.h"

namespace {

// Restores the application palette when a test is done with it.
struct PaletteScope {
  QPalette saved = QApplication::palette();
  ~PaletteScope() { QApplication::setPalette(saved); }
};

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
