#include "ui/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

namespace marlowen {
namespace {

QString describe(const QWidget& modal) {
  if (const auto* box = qobject_cast<const QMessageBox*>(&modal)) {
    return box->windowTitle() + ": " + box->text();
  }
  return modal.windowTitle();
}

void closeModal(QWidget& modal) {
  if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
    if (QAbstractButton* escape = box->escapeButton()) {
      escape->click();
      return;
    }
  }
  if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
    dialog->reject();
    return;
  }
  modal.close();
}

}  // namespace

ModalDriver::ModalDriver() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
}

void ModalDriver::poll() {
  constexpr qint64 patienceMilliseconds = 5000;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  std::erase_if(handled_, [](const Handled& entry) { return entry.window.isNull(); });
  for (const Handled& entry : handled_) {
    if (entry.window != modal) continue;
    if (entry.since.elapsed() > patienceMilliseconds) {
      unexpected.append("left open: " + describe(*modal));
      closeModal(*modal);
    }
    return;
  }
  handled_.push_back({modal, {}});
  handled_.back().since.start();
  seen.append(describe(*modal));
  if (steps_.empty()) {
    unexpected.append(describe(*modal));
    closeModal(*modal);
    return;
  }
  // The step runs from the event loop rather than inside this tick: a step
  // may open a further modal window, which the ticks must be free to see.
  QMetaObject::invokeMethod(
      &timer_,
      [step = std::move(steps_.front()), target = QPointer<QWidget>(modal)] {
        if (target) step(*target);
      },
      Qt::QueuedConnection);
  steps_.pop_front();
}

void pressMessageButton(QWidget& modal, QMessageBox::StandardButton button) {
  if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
    if (QAbstractButton* pressed = box->button(button)) pressed->click();
  }
}

void chooseInFileDialog(QWidget& modal, const QString& path) {
  auto* dialog = qobject_cast<QFileDialog*>(&modal);
  if (!dialog) return;
  if (path.isEmpty()) {
    dialog->reject();
    return;
  }
  // As a user would type the path into the name box: selectFile leaves a
  // name box that has the focus as it is.
  if (auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit")) {
    nameBox->setText(path);
  } else {
    dialog->selectFile(path);
  }
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the chosen path
}

}  // namespace marlowen
