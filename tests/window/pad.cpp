/*
 * Shows a real form for each Pad, feeds it clicks, keys and mouse moves, and compares pictures
 * pixel by pixel. The drawing state is reset before the form is built, and the form must be
 * exposed before input is sent. A control that cannot be brought to the wanted state records a
 * non-fatal test failure, so the test carries on after it.
 */
#include "pad.h"

#include <QTest>
#include <sstream>

#include "control_parts.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/ttrackbar.h"
#include "unit1_testing.h"

namespace {

std::unique_ptr<TForm1> MakeForm() {
  ResetDrawingStateForTests();
  auto form = std::make_unique<TForm1>();
  form->show();
  return form;
}

void PickIn(TColorListBox* list, graphics::TColor c) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(Qt::UserRole).toUInt() != c) continue;
    // The first entry of the colour is clicked, on the viewport because that is the child widget
    // where an item view receives its mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(*list, i));
    return;
  }
  ADD_FAILURE() << "no entry of colour " << c;
}

}  // namespace

// form_ is declared before mouse_, so the form already exists when mouse_ is given its Image1.
Pad::Pad() : form_(MakeForm()), mouse_(form_->Image1) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  // Park the pointer beside the picture: Qt ignores a move to where the
  // pointer already is, and the cases must not depend on each other.
  mouse_.Move({-100, -10});
}

Pad::~Pad() = default;

graphics::TCanvas& Pad::Canvas() { return form_->Image1->Canvas(); }
const graphics::TBitmap& Pad::Picture() { return form_->Image1->Picture(); }

void Pad::PickPen(graphics::TColor c) { PickIn(form_->ColorListBox1, c); }
void Pad::PickFill(graphics::TColor c) { PickIn(form_->ColorListBox2, c); }
void Pad::Click(TSpeedButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
void Pad::Click(TButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

void Pad::Slide(TTrackBar* bar, int position) {
  // A key moves the slider by one, so within 1..50 at most 49 presses are needed; the guard ends
  // the loop if the slider does not respond.
  for (int guard = 0; bar->Position() != position && guard < 100; ++guard)
    QTest::keyClick(bar, bar->Position() < position ? Qt::Key_Right : Qt::Key_Left);
  EXPECT_EQ(bar->Position(), position);
}

void Pad::Drag(std::initializer_list<QPoint> path, Qt::MouseButton b) {
  // The path needs at least one point; a single one gives a press and a release in the same place.
  const QPoint* p = path.begin();
  mouse_.Move(*p);
  mouse_.Press(b, *p);
  for (++p; p != path.end(); ++p) mouse_.Move(*p);
  mouse_.Release(b, *(path.end() - 1));
}

std::unique_ptr<graphics::TBitmap> Expected(const std::function<void(graphics::TCanvas&)>& draw) {
  auto b = std::make_unique<graphics::TBitmap>(608, 496, 0xFF000000u);
  draw(b->Canvas());
  return b;
}

::testing::AssertionResult SamePicture(const graphics::TBitmap& actual, const graphics::TBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                         << expected.Width() << "x" << expected.Height();
  int differ = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.PixelAt(x, y) == expected.PixelAt(x, y)) continue;
      // Every difference is counted, but only the first eight are listed. std::dec undoes
      // std::hex, which would otherwise stay on for the next coordinates.
      if (differ++ < 8)
        first << " (" << x << "," << y << ")=" << std::hex << actual.PixelAt(x, y) << " not " << expected.PixelAt(x, y)
              << std::dec;
    }
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ:" << first.str();
}

bool ShowsAnything(const graphics::TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.PixelAt(x, y) != 0xFF000000u) return true;
  return false;
}
