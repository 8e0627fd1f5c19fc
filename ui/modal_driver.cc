#include "ui/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>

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
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == last_ || !modal->isVisible()) return;
  last_ = modal;
  seen.append(describe(*modal));
  if (steps_.empty()) {
    unexpected.append(describe(*modal));
    closeModal(*modal);
    return;
  }
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  step(*modal);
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
  dialog->selectFile(path);
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the chosen path
}

}  // namespace marlowen
