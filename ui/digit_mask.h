#pragma once

#include <QString>

class QLineEdit;

namespace marlowen {

// Gives `box` an input mask in which every '#' is one position that accepts
// a decimal digit only: the user can type at most as many characters as the
// mask has positions, and nothing but digits. Text the program sets is not
// checked.
void setDigitMask(QLineEdit& box, const QString& mask);

}  // namespace marlowen
