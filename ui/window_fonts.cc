/*
 * Turns a family name into a usable font by testing installed families in order of preference,
 * with a system font as the last resort.
 */
#include "ui/window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace marlowen {
namespace {

struct Substitutes {
  QString family;
  QStringList closeFamilies;
  bool fixedPitch;
};

// The order of closeFamilies is the preference, since the first installed one wins.
const Substitutes substitutes[] = {
    {"MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"}, false},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono", "Courier New"}, true},
};

}  // namespace

QFont windowFont(const QString& family, int pointSize) {
  if (QFontDatabase::hasFamily(family)) return QFont(family, pointSize);
  for (const Substitutes& entry : substitutes) {
    if (entry.family.compare(family, Qt::CaseInsensitive) != 0) continue;
    for (const QString& close : entry.closeFamilies) {
      if (QFontDatabase::hasFamily(close)) return QFont(close, pointSize);
    }
    // The system font brings its own size, so pointSize has to be set afterwards.
    QFont font = QFontDatabase::systemFont(entry.fixedPitch ? QFontDatabase::FixedFont
                                                            : QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
  }
  // A family without a table entry ends here, so even a fixed-pitch one gets the proportional
  // general font unless it is listed above.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace marlowen
