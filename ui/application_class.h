#pragma once

#include <memory>

#include "ui/dialog_template.h"
#include "ui/marlowen_main.h"

namespace marlowen {

// The desktop program: creates the main window, runs the message loop and
// destroys the window again. A QApplication must exist.
class ApplicationClass {
 public:
  // `resources` must outlive the object.
  explicit ApplicationClass(const ResourceSet& resources) : resources_(resources) {}

  // Initialises, runs and shuts down in turn. Returns 1 after Exit, 0 after
  // the main window was closed, and -1, having shown nothing, when the main
  // window cannot be created.
  int execute();

 private:
  bool initialise();
  int run();
  void shutDown();

  const ResourceSet& resources_;
  std::unique_ptr<MarlowenMain> mainWindow_;
};

}  // namespace marlowen
