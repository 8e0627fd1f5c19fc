#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/report_command_line.h"
#include "project/project_file.h"

namespace marlowen {

// Why the project file at `path` cannot be reported on, as `read` says, in
// the words of someone who has the file in front of them: missing (and
// where it was looked for), a folder, unreadable (and the system's reason),
// not a project file, or damaged (and where).
std::string reportProblemText(const ProjectRead& read, const std::string& path);

// Does what `line` asks: reads the project file, refuses one that cannot be
// read or holds no results (writing nothing then), and writes its report.
// Tells `out` where the report went and `err` why nothing or not everything
// was written. Returns the exit status: exitFinished or exitError. Starts a
// QGuiApplication on the offscreen platform when none exists, and leaves it
// undestroyed when Qt may not shut down after memory ran out (see
// ReportOutcome::guiUnsettled); the caller then ends the process without
// running the destructors of static objects.
int runReport(const ReportCommandLine& line, std::ostream& out, std::ostream& err);

// marlowen-report as a whole: parses `arguments` (those after the program
// name) and runs the report the command line asks for. `programPath` is the
// program as it was called, which the analysis command it suggests names
// marlowen-batch beside. Returns the exit status.
int runReportProgram(const std::string& programPath, const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace marlowen
