#include "plots/offscreen_gui.h"

namespace marlowen {

std::unique_ptr<QGuiApplication> startOffscreenGui() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to these for its whole life.
  static int argc = 1;
  static char name[] = "marlowen";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace marlowen
