#pragma once

#include <string>

#include "app/run_interface.h"

namespace marlowen {

// How one step of a batch run ended. Anything but goOn ends the whole run.
enum class Step {
  goOn,
  cancelled,  // the user pressed Cancel or answered No
  failed,     // an error notice was shown
};

// Shows the error notice `text` and returns Step::failed.
inline Step failWith(RunInterface& ui, const std::string& text) {
  ui.showError(text);
  return Step::failed;
}

}  // namespace marlowen
