#pragma once

#include <QFont>
#include <QRect>

namespace marlowen {

// The dialog base units of a font in pixels: `x` is the average width of
// the Latin letters, `y` the character height. A horizontal dialog unit is
// x/4 pixels, a vertical one y/8 pixels.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

// The base units of `font` on the screen it is measured for.
DialogBaseUnits baseUnitsOf(const QFont& font);

// Converts a rectangle given in dialog units to pixels, each coordinate
// rounded to the nearest pixel (halves away from zero).
QRect toPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace marlowen
