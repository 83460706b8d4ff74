// Reading grabbed images: by the logical positions the widgets lay out, and
// how far two of them differ.
#pragma once

#include <QImage>

// `image` (as grab() makes it, at its device pixel ratio) with one pixel for
// each logical pixel: the device pixel under that logical pixel's centre.
// At ratio 1 the image itself. Fills, lines and dots drawn on whole logical
// pixels keep their exact colours.
QImage LogicalPixels(const QImage& image);

// How many pixels of two images of one size differ (by colour, alpha
// aside); more than either has when their sizes differ.
int DifferingPixels(const QImage& a, const QImage& b);
