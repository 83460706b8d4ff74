// Checks the icons as the program gets them: each size compiled into the
// program through sketchpad_resources, the icon built by applicationIcon(),
// and the Windows .ico, which must show the same pixels as the PNGs (it is
// generated from them and would otherwise go stale unnoticed).

#include "app_icon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <map>

namespace {

constexpr int drawnSides[] = {16, 32, 48, 64, 128, 256};

QImage resourcePng(int side) {
  return QImage(QStringLiteral(":/icons/sketchpad-%1.png").arg(side))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(IconResources, EverySizeIsCompiledInAsRgbaOfItsSize) {
  for (const int side : drawnSides) {
    const QImage png(QStringLiteral(":/icons/sketchpad-%1.png").arg(side));
    ASSERT_FALSE(png.isNull()) << side << " px missing from the resources";
    EXPECT_EQ(png.size(), QSize(side, side)) << side;
    EXPECT_TRUE(png.hasAlphaChannel()) << side;
  }
}

TEST(IconResources, ApplicationIconGivesTheDrawnPixmapForEachSize) {
  const QIcon icon = sketchpad::applicationIcon();
  EXPECT_EQ(icon.availableSizes().size(), 6);
  for (const int side : drawnSides) {
    // At one device pixel per pixel, whatever the screen's scale.
    const QImage shown =
        icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown, resourcePng(side)) << side << " px differs from its drawn PNG";
  }
}

TEST(IconResources, WindowsIconShowsThePngsPixelForPixel) {
  QImageReader reader(QStringLiteral(SKETCHPAD_RESOURCE_DIR "/sketchpad.ico"));
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  std::map<int, QImage> bySide;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << "entry " << i << ": " << reader.errorString().toStdString();
    bySide[image.width()] = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  ASSERT_EQ(bySide.size(), 6U);
  for (const int side : drawnSides)
    EXPECT_EQ(bySide[side], resourcePng(side)) << side << " px entry differs from its PNG: run scripts/make_icons.sh";
}

}  // namespace

int main(int argc, char** argv) {
  // Pixmaps need a GUI application; without a display the offscreen platform does.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
