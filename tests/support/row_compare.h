// Compares a list row painted with the focus frame with the same row painted
// without it.
#pragma once

#include <gtest/gtest.h>
#include <QImage>
#include <QRect>

// Holds when every pixel of `row` off its outermost 1-pixel ring is the same
// in both images, and the ring shows a frame: at least a third of its pixels
// differ from the unfocused row, each of those by at least 96 in some channel
// (so it shows on the row's background, light or dark). The images are
// grabs at any device pixel ratio, `row` in their logical pixels.
::testing::AssertionResult OnlyTheRingShowsTheFocus(const QImage& focused, const QImage& unfocused, QRect row);
