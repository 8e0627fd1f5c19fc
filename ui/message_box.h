#pragma once

#include <QMessageBox>
#include <QString>

namespace marlowen {

// Shows a message box modal to the whole program, in front of every other
// window, owned by `owner`, and waits for the answer. `buttons` is one of
// Ok, Retry|Cancel or Yes|No. Returns the button pressed; closing the box
// through its frame or with Esc counts as Cancel or No (OK for a box with OK
// alone).
QMessageBox::StandardButton showMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);

}  // namespace marlowen
