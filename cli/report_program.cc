#include "cli/report_program.h"

#include "cli/program_style.h"
#include "plots/offscreen_gui.h"
#include "project/problem_texts.h"
#include "project/project_file.h"
#include "project_report/report_folder.h"
#include "project_report/report_layout.h"

namespace marlowen {

namespace fs = std::filesystem;

int runReport(const ReportCommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string program = "marlowen-report: ";
  ProjectRecords records;
  const ProjectRead read = readProject(line.projectPath, ProjectAccess::readOnly, records);
  if (!read.ok()) {
    err << program << line.projectPath << ": " << projectProblemText(read) << "\n";
    return exitError;
  }
  if (!records.header.resultsPresent) {
    err << program << line.projectPath
        << ": Project holds no analysis results; analyse it with marlowen-batch first\n";
    return exitError;
  }

  const fs::path folder = line.outFolder.empty() ? defaultReportFolder(line.projectPath) : fs::path(line.outFolder);
  const auto application = startOffscreenGui();
  const ReportRequest request{line.scale, line.pdf, fs::path(line.projectPath).filename().string(),
                              "marlowen-report " + std::string(marlowenVersion())};
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  if (!outcome.ok()) {
    err << program << "Unable to write " << outcome.failedPath.string() << "\n";
    return exitError;
  }
  out << "Report written to " << (folder / reportPageName).string() << " (" << outcome.plots << " plots, "
      << outcome.tables << " tables" << (line.pdf ? ", report.pdf" : "") << ")\n";
  return exitFinished;
}

}  // namespace marlowen
