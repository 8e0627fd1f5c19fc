/*
 * Turns the number of '#' in a mask into a length limit and a digits-only validator for a line
 * edit.
 */
#include "ui/digit_mask.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace marlowen {

void setDigitMask(QLineEdit& box, const QString& mask) {
  const auto positions = mask.count('#');
  box.setMaxLength(static_cast<int>(positions));
  // The lower bound 0 keeps an empty or partly filled box acceptable: "###" gives [0-9]{0,3}.
  const QRegularExpression digits(QString("[0-9]{0,%1}").arg(positions));
  // The box is the validator's parent and deletes it with itself.
  box.setValidator(new QRegularExpressionValidator(digits, &box));
}

}  // namespace marlowen
