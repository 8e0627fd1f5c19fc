#pragma once

#include <filesystem>
#include <ostream>

#include "cli/report_command_line.h"

namespace marlowen {

// The folder a report goes to by default: beside the project file, named
// after it with "-report" ("exams/maths.qv" gives "exams/maths-report").
std::filesystem::path defaultReportFolder(const std::filesystem::path& projectPath);

// Does what `line` asks: reads the project file, refuses one that cannot be
// read or holds no results (writing nothing then), and writes its report.
// Tells `out` where the report went and `err` why nothing or not everything
// was written. Returns the exit status: exitFinished or exitError. Starts a
// QGuiApplication on the offscreen platform when none exists.
int runReport(const ReportCommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace marlowen
