/*
 * Copies the running total when an operation starts and folds the growth since then into the
 * largest tally when the outermost one ends.
 */
#include "graphics/work_counter.h"

#if defined(SKETCHPAD_COUNT_WORK)

#include <algorithm>

namespace graphics::work {

namespace {
Tally g_total;
Tally g_largest;
int g_depth = 0;
}  // namespace

Tally& Total() { return g_total; }

Tally Largest() { return g_largest; }
void ResetLargest() { g_largest = {}; }

Operation::Operation() : start_(g_total), outermost_(g_depth++ == 0) {}

Operation::~Operation() {
  // Nested scopes must undo this too, or no later one counts as outermost.
  --g_depth;
  if (!outermost_) return;
  g_largest.pixels = std::max(g_largest.pixels, g_total.pixels - start_.pixels);
  g_largest.steps = std::max(g_largest.steps, g_total.steps - start_.steps);
}

}  // namespace graphics::work

#endif
