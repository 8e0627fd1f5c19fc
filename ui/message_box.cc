/*
 * Runs one message box on the stack: it is shown, raised and activated first, then exec blocks
 * until a button answers it.
 */
#include "ui/message_box.h"

namespace marlowen {

QMessageBox::StandardButton showMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  QMessageBox box(icon, caption, text, buttons, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  box.raise();
  box.activateWindow();
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace marlowen
