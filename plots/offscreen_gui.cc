/*
 * Sets up Qt for drawing without a display, putting a message filter in front of the earlier
 * handler before the application is constructed.
 */
#include "plots/offscreen_gui.h"

namespace marlowen {
namespace {

QtMessageHandler otherMessageHandler = nullptr;

void passAllButRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  otherMessageHandler(type, context, message);
}

}  // namespace

void quietRuntimeFolderNote() {
  // The install call returns the handler it replaces; without the null check a second call would
  // store the filter itself, which would then forward to itself endlessly.
  if (otherMessageHandler == nullptr) otherMessageHandler = qInstallMessageHandler(passAllButRuntimeFolderNote);
}

std::unique_ptr<QGuiApplication> startOffscreenGui() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  // A variable set to nothing counts as unset; any other choice stands.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quietRuntimeFolderNote();
  // QGuiApplication keeps references to these for its whole life.
  static int argc = 1;
  static char name[] = "marlowen";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace marlowen
