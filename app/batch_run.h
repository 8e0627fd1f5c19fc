#pragma once

#include "app/run_interface.h"
#include "app/run_settings.h"

namespace marlowen {

// The Analyze command: asks for a list file and the analysis options, then
// analyses every project the list names, one after the other, and ends with
// the "Finished" notice. Talks to the user only through `ui`. Stops the whole
// batch at the first error notice, Cancel or No; whatever way it ends, the
// progress stands at 0 and every file of the current project is closed.
// Once the options are checked, `settings` holds them and the run's display
// grid. Returns how the run ended.
enum class RunOutcome { finished, cancelled, failed };
RunOutcome runBatch(RunInterface& ui, RunSettings& settings);

}  // namespace marlowen
