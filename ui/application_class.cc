/*
 * Owns the main window around the message loop: execute creates it, blocks in the loop and
 * destroys it before returning.
 */
#include "ui/application_class.h"

#include <QApplication>
#include <QTimer>

namespace marlowen {

int ApplicationClass::execute() {
  if (!initialise()) return -1;
  const int exitCode = run();
  shutDown();
  return exitCode;
}

bool ApplicationClass::initialise() {
  mainWindow_ = MarlowenMain::create(resources_);
  if (!mainWindow_) return false;
  mainWindow_->show();
  if (!projectPath_.empty()) {
    // The zero delay puts this off until the loop runs; a destroyed window drops the call.
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->openResults(projectPath_); });
  }
  return true;
}

int ApplicationClass::run() { return QApplication::exec(); }

void ApplicationClass::shutDown() { mainWindow_.reset(); }

}  // namespace marlowen
