// The window as the user meets it: its frame, place, colours and font, how its
// controls keep their places, where the keyboard focus goes, and its icon.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <iostream>
#include <vector>

#include "app_icon.h"
#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "grab_pixels.h"
#include "pad.h"
#include "row_compare.h"

namespace {

const QColor kWindowColour(241, 205, 221);

QList<QWidget*> Controls(TForm1& f) { return f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

TEST(Window, TitleClientAreaAndFrame) {
  Pad pad;
  TForm1& f = pad.Form();
  EXPECT_EQ(f.windowTitle(), "Form1");
  // The client area, not the frame, stands at (255, 106).
  EXPECT_EQ(f.geometry(), QRect(255, 106, 924, 534));
  EXPECT_EQ(f.windowHandle()->geometry(), QRect(255, 106, 924, 534));
  const Qt::WindowFlags flags = f.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
    EXPECT_TRUE(flags.testFlag(hint)) << std::hex << hint;
  }
  EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
  // Sizeable: no bounds of its own on the size.
  EXPECT_EQ(f.minimumSize(), QSize(0, 0));
  EXPECT_EQ(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(Window, BackgroundShowsAroundTheControlsAndThroughLabelsAndSliders) {
  Pad pad;
  TForm1& f = pad.Form();
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(f.palette().color(g, QPalette::Window), kWindowColour) << g;
  const QImage shot = LogicalPixels(f.grab().toImage());
  ASSERT_EQ(shot.size(), QSize(924, 534));
  // Bare spots: between the fill colour list and the picture, and the corners.
  for (const QPoint p : {QPoint(200, 400), QPoint(0, 0), QPoint(923, 533), QPoint(290, 300)})
    EXPECT_EQ(shot.pixelColor(p), kWindowColour) << p.x() << "," << p.y();
  // Labels and sliders have no background of their own: around what they
  // draw (text; groove, thumb and ticks) the window shows, or the control
  // they overlap. Their corners look the same with and without them, but
  // for a corner a style's thumb reaches (Windows's, at the slider's end).
  const QList<QWidget*> controls = Controls(f);
  for (QWidget* w : controls) {
    if (!qobject_cast<TLabel*>(w) && !qobject_cast<TTrackBar*>(w)) continue;
    w->hide();
    const QImage without = LogicalPixels(f.grab().toImage());
    w->show();
    const QRect r = w->geometry();
    QRect thumb;
    if (const auto* bar = qobject_cast<TTrackBar*>(w)) {
      const QStyleOptionSlider o = SliderOption(*bar, bar->value());
      thumb = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, bar).translated(r.topLeft());
    }
    for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
      if (thumb.contains(p)) continue;
      EXPECT_EQ(shot.pixel(p), without.pixel(p)) << w->objectName().toStdString() << " at " << p.x() << "," << p.y();
      const bool bare = std::none_of(controls.begin(), controls.end(),
                                     [&](const QWidget* o) { return o != w && o->geometry().contains(p); });
      if (bare) {
        EXPECT_EQ(shot.pixelColor(p), kWindowColour) << w->objectName().toStdString();
      }
    }
  }
}

TEST(Window, FontIsPurisa15PixelsBoldItalicInEveryControl) {
  Pad pad;
  TForm1& f = pad.Form();
  const QFont font = f.font();
  EXPECT_EQ(font.family(), "Purisa");
  EXPECT_EQ(font.pixelSize(), 15);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  const QFontInfo shown(font);
  EXPECT_EQ(shown.pixelSize(), 15);
  EXPECT_TRUE(shown.bold());
  EXPECT_TRUE(shown.italic());
  if (QFontDatabase::families().contains("Purisa")) {
    EXPECT_EQ(shown.family(), "Purisa");
  } else {
    std::cout << "[ NOTE     ] Purisa is not installed here; the desktop substituted " << shown.family().toStdString()
              << "\n";
  }
  for (QWidget* w : Controls(f)) EXPECT_EQ(w->font(), font) << w->objectName().toStdString();
}

// Resizing the window, larger or smaller, leaves every control where it is.
TEST(Window, ResizingMovesAndResizesNoControl) {
  Pad pad;
  TForm1& f = pad.Form();
  std::vector<QRect> before;
  for (QWidget* w : Controls(f)) before.push_back(w->geometry());
  for (const QSize size : {QSize(1200, 900), QSize(300, 200), QSize(924, 534)}) {
    f.resize(size);
    QApplication::processEvents();
    ASSERT_EQ(f.size(), size);
    std::size_t i = 0;
    for (QWidget* w : Controls(f)) EXPECT_EQ(w->geometry(), before[i++]) << w->objectName().toStdString();
  }
  EXPECT_EQ(pad.Picture().Width(), 608);
  EXPECT_EQ(pad.Picture().Height(), 496);
}

// zmaz has the focus when the window opens; Tab walks the six controls that
// take it in their order and comes round again, Shift+Tab walks back.
TEST(Focus, StartsOnZmazAndTabWalksTheOrderBothWays) {
  Pad pad;
  TForm1& f = pad.Form();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(QApplication::focusWidget(), f.zmaz);
  const std::vector<QWidget*> order = {f.zmaz, f.ColorListBox2, f.ColorListBox1, f.TrackBar1,
                                       f.guma, f.TrackBar2,     f.zmaz};
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
  }
  for (std::size_t i = order.size() - 1; i-- > 0;) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "back to " << i;
  }
}

// The mouse on the tool buttons, labels and picture leaves the focus where it
// was; on a list or slider it takes it there.
TEST(Focus, OnlyFocusableControlsTakeItFromTheMouse) {
  Pad pad;
  TForm1& f = pad.Form();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  pad.PickFill(graphics::clRed);
  EXPECT_EQ(QApplication::focusWidget(), f.ColorListBox2);
  for (TSpeedButton* b : {f.pero, f.obdlznik, f.elipsa, f.Ciara}) pad.Click(b);
  QTest::mouseClick(f.Label1, Qt::LeftButton);
  pad.Drag({{30, 40}, {50, 60}});
  EXPECT_EQ(QApplication::focusWidget(), f.ColorListBox2);
  QTest::mouseClick(f.TrackBar2, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), f.TrackBar2);
}

// In both colour lists, highlighted or not, the row with the focus frame
// painted with the focus differs from the same row without it only on its
// outermost ring, where the frame shows.
TEST(Look, FocusedRowDiffersOnlyByItsFrame) {
  Pad pad;
  TForm1& f = pad.Form();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  struct Case {
    TColorListBox* list;
    graphics::TColor selected;  // a colour no entry has: nothing highlighted
  };
  for (const Case& c : {Case{f.ColorListBox1, graphics::clNone}, Case{f.ColorListBox1, graphics::clTeal},
                        Case{f.ColorListBox2, graphics::clBlack}, Case{f.ColorListBox2, graphics::RGBToColor(1, 2, 3)},
                        Case{f.ColorListBox2, graphics::clBtnFace}}) {
    SCOPED_TRACE(testing::Message() << c.list->objectName().toStdString() << " " << std::hex << c.selected);
    c.list->setSelected(c.selected);
    QListWidgetItem* item = c.list->item(c.list->FocusIndex());
    c.list->scrollToItem(item);
    const QRect row = c.list->visualItemRect(item);
    f.zmaz->setFocus();
    const QImage without = c.list->viewport()->grab().toImage();
    c.list->setFocus();
    ASSERT_TRUE(c.list->hasFocus());
    const QImage with = c.list->viewport()->grab().toImage();
    EXPECT_TRUE(OnlyTheRingShowsTheFocus(with, without, row));
  }
}

// A slider looks as its state says (value, focus), never as its history:
// each slider, focused by Tab and left again, looks as it did before, and
// focused a second time as it did the first.
TEST(Look, SlidersLookTheSameAfterARoundOfTab) {
  Pad pad;
  TForm1& f = pad.Form();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const std::vector<TTrackBar*> bars = {f.TrackBar1, f.TrackBar2};
  auto looks = [&] {
    std::vector<QImage> out;
    for (TTrackBar* bar : bars) out.push_back(bar->grab().toImage());
    return out;
  };
  auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
  // The six stops in their order, zmaz first, and the slider focused at each.
  auto round = [&](std::vector<QImage>& focused) {
    for (int stop = 0; stop < 6; ++stop) {
      tab();
      for (TTrackBar* bar : bars)
        if (QApplication::focusWidget() == bar) focused.push_back(bar->grab().toImage());
    }
  };
  const std::vector<QImage> before = looks();
  std::vector<QImage> first, second;
  round(first);
  ASSERT_EQ(QApplication::focusWidget(), f.zmaz);
  const std::vector<QImage> after = looks();
  round(second);
  ASSERT_EQ(first.size(), bars.size());
  ASSERT_EQ(second.size(), bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(bars[i]->objectName().toStdString());
    EXPECT_EQ(DifferingPixels(after[i], before[i]), 0) << "unfocused, after a round of Tab";
    EXPECT_EQ(DifferingPixels(second[i], first[i]), 0) << "focused a second time";
    EXPECT_GT(DifferingPixels(first[i], before[i]), 0) << "the focus shows";
  }
}

// With the application icon set as the entry sets it, the window shows every
// drawn size of it: the icons are compiled in and the window sets none of its
// own. (The end-to-end test reads the icon the real program hands the X
// server.)
TEST(Window, ShowsTheApplicationIconInEveryDrawnSize) {
  const QIcon saved = QApplication::windowIcon();
  QApplication::setWindowIcon(sketchpad::applicationIcon());
  Pad pad;
  const QIcon icon = pad.Form().windowIcon();
  QApplication::setWindowIcon(saved);
  const QList<QSize> sizes = icon.availableSizes();
  for (const int side : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // At one device pixel per pixel, whatever the screen's scale.
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    EXPECT_FALSE(pixmap.isNull()) << side;
    EXPECT_EQ(pixmap.size(), QSize(side, side)) << side;
  }
}

}  // namespace
