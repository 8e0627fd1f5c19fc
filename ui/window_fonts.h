#pragma once

#include <QFont>
#include <QString>

namespace marlowen {

// The font a template names, at `pointSize` points: the family itself when
// it is installed, otherwise the first installed of a few families close to
// it in look and width ("MS Sans Serif" and "Lucida Console" are not part of
// a Debian system), otherwise the system's general or fixed-pitch font.
QFont windowFont(const QString& family, int pointSize);

}  // namespace marlowen
