#pragma once

#include <memory>
#include <string>

#include "ui/dialog_template.h"
#include "ui/marlowen_main.h"

namespace marlowen {

// The desktop program: creates the main window, runs the message loop and
// destroys the window again. A QApplication must exist.
class ApplicationClass {
 public:
  // `resources` must outlive the object. A `projectPath` that is not empty
  // names a project whose results are shown once the main window is up.
  explicit ApplicationClass(const ResourceSet& resources, std::string projectPath = {})
      : resources_(resources), projectPath_(std::move(projectPath)) {}

  // Initialises, runs and shuts down in turn. Returns 1 after Exit, 0 after
  // the main window was closed, and -1, having shown nothing, when the main
  // window cannot be created. A project that cannot be shown is reported
  // in an error box and leaves the main window open.
  int execute();

 private:
  bool initialise();
  int run();
  void shutDown();

  const ResourceSet& resources_;
  std::string projectPath_;
  std::unique_ptr<MarlowenMain> mainWindow_;
};

}  // namespace marlowen
