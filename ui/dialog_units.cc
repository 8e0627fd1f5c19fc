/*
 * Measures the average letter width and the height of a font, and scales dialog units by them into
 * pixels.
 */
#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <cmath>

namespace marlowen {
namespace {

// Works in double so that only the final result is rounded: 197 units at base 6 and divisor 4 give
// 295.5, hence 296.
int scale(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

}  // namespace

DialogBaseUnits baseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  // Integer steps do the rounding below: a total of 338 pixels gives 338 / 26 = 13, then (13 + 1)
  // / 2 = 7 for an average of 6.5.
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The average over the 52 letters, rounded to the nearest pixel.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect toPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
  return {scale(x, units.x, 4), scale(y, units.y, 8), scale(width, units.x, 4), scale(height, units.y, 8)};
}

}  // namespace marlowen
