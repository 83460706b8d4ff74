/*
 * Both grabs are brought to logical pixels, then one pass over the row counts differing pixels,
 * those on the ring apart from those inside. The counts are judged afterwards, inside first, so a
 * row that changed its fill is reported as that and not as a poor frame.
 */
#include "row_compare.h"

#include <QColor>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "grab_pixels.h"

::testing::AssertionResult OnlyTheRingShowsTheFocus(const QImage& focusedGrab, const QImage& unfocusedGrab, QRect row) {
  const QImage focused = LogicalPixels(focusedGrab), unfocused = LogicalPixels(unfocusedGrab);
  if (focused.size() != unfocused.size() || !focused.rect().contains(row))
    return ::testing::AssertionFailure() << "the images do not both hold the row";
  int ring = 0, framed = 0, faint = 0, inside = 0;
  std::ostringstream first;
  for (int y = row.top(); y <= row.bottom(); ++y) {
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor f = focused.pixelColor(x, y), u = unfocused.pixelColor(x, y);
      const bool onRing = x == row.left() || x == row.right() || y == row.top() || y == row.bottom();
      if (!onRing) {
        if (f != u && inside++ == 0)
          first << " (" << x << "," << y << ") " << f.name().toStdString() << " not " << u.name().toStdString();
        continue;
      }
      ++ring;
      if (f == u) continue;
      ++framed;
      const int contrast =
          std::max({std::abs(f.red() - u.red()), std::abs(f.green() - u.green()), std::abs(f.blue() - u.blue())});
      if (contrast < 96) ++faint;
    }
  }
  if (inside > 0)
    return ::testing::AssertionFailure() << inside << " pixels inside the ring differ, first" << first.str();
  // Multiplied out, so that no division rounds the third down: a row of 200 by 20 has 436 ring
  // pixels, so 145 framed fail (435) and 146 pass (438).
  if (framed * 3 < ring)
    return ::testing::AssertionFailure() << "only " << framed << " of " << ring << " ring pixels show a frame";
  if (faint > 0) return ::testing::AssertionFailure() << faint << " frame pixels barely differ from the row";
  return ::testing::AssertionSuccess();
}
