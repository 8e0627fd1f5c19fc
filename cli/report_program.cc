#include "cli/report_program.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>

#include "cli/data_file_notice.h"
#include "cli/program_style.h"
#include "plots/offscreen_gui.h"
#include "project/companion_files.h"
#include "project/file_set.h"
#include "project/problem_texts.h"
#include "project/project_lock.h"
#include "project/system_cause.h"
#include "cli/report_item_analysis.h"
#include "project/project_file.h"
#include "report/report_folder.h"
#include "report/report_layout.h"

namespace marlowen {

namespace fs = std::filesystem;

namespace {

// The start of the message about a report that could not be written in
// full; the path it names follows.
const char* failureText(ReportOutcome::Failure failure) {
  switch (failure) {
    case ReportOutcome::Failure::undrawable:
      return "Unable to draw ";
    case ReportOutcome::Failure::noMemory:
      return "Not enough memory to make ";
    case ReportOutcome::Failure::none:
    case ReportOutcome::Failure::unwritable:
    case ReportOutcome::Failure::notAReport:
    case ReportOutcome::Failure::busy:
      break;
  }
  return "Unable to write ";
}

// Why the file at `path` could not be opened for reading.
std::string openProblem(const std::string& path) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) {
    return "no such file (looked for in " + fs::absolute(path, error).lexically_normal().parent_path().string() +
           ")";
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  const int cause = errno;
  return "the file cannot be read" + (cause != 0 ? ": " + std::string(std::strerror(cause)) : std::string());
}

// Whether the report folder stands beside the project, in its folder.
bool besideProject(const fs::path& folder, const std::string& projectPath) {
  std::error_code error;
  fs::path report = fs::absolute(folder, error).lexically_normal();
  if (!report.has_filename()) report = report.parent_path();
  const fs::path projectFolder = fs::absolute(projectPath, error).parent_path();
  return fs::weakly_canonical(report.parent_path(), error) == fs::weakly_canonical(projectFolder, error);
}

// The least address space a report is drawn in. Below it the system's font
// library, reached when the charts measure their texts, can run out of memory
// where it cannot say so and crash the program.
constexpr std::uint64_t leastAddressSpace = std::uint64_t{256} << 20;

// The address space the process may have, the smaller of its limits; none:
// as much as it likes.
std::optional<std::uint64_t> addressSpaceLimit() {
  std::optional<std::uint64_t> least;
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit;
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    least = std::min<std::uint64_t>(least.value_or(limit.rlim_cur), limit.rlim_cur);
  }
  return least;
}

}  // namespace

std::string reportProblemText(const ProjectRead& read, const std::string& path) {
  std::error_code error;
  // A folder opens as a stream that reads nothing.
  if (fs::is_directory(path, error)) return "it is a folder, not a project file";
  switch (read.problem) {
    case ProjectProblem::cannotOpen:
      return openProblem(path);
    case ProjectProblem::notProjectFile:
      return "not a project file: it does not begin with a project file's identification text";
    case ProjectProblem::headerUnreadable:
      return read.record == RecordStatus::versionTooOld
                 ? "a project file of a version older than the analysis reads"
                 : "a damaged project file: it ends inside its header";
    case ProjectProblem::itemUnreadable:
      return "a damaged project file: it ends inside item " + std::to_string(read.index + 1);
    case ProjectProblem::optionUnreadable:
      return "a damaged project file: it ends inside its options";
    default: {
      std::string problem = projectProblemText(read);
      problem.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(problem.front())));
      return "a project file that cannot be read: " + problem;
    }
  }
}

int runReport(const ReportCommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string program = "marlowen-report: ";
  if (const std::optional<std::uint64_t> limit = addressSpaceLimit(); limit && *limit < leastAddressSpace) {
    err << program << "not enough memory: a report needs an address space of at least "
        << (leastAddressSpace >> 20) << " MB, and this process may have " << (*limit >> 20) << " MB\n";
    return exitError;
  }
  const fs::path folder = line.outFolder.empty() ? defaultReportFolder(line.projectPath) : fs::path(line.outFolder);
  // A report written beside its project is one of the project's files: no
  // batch run or import may replace the project meanwhile.
  std::optional<ProjectLock> lock;
  if (besideProject(folder, line.projectPath)) {
    lock.emplace(line.projectPath);
    if (lock->taken() != LockTaken::held) {
      err << program << lock->refusal(line.projectPath) << "\n";
      return exitError;
    }
    mendInterruptedFileSet(fileSetJournalOf(line.projectPath));
  }
  ProjectRecords records;
  ProjectRead read;
  try {
    read = readProject(line.projectPath, ProjectAccess::readOnly, records);
  } catch (const std::bad_alloc&) {
    err << program << "Not enough memory to read " << line.projectPath << "\n";
    return exitError;
  }
  if (!read.ok()) {
    if (const std::optional<std::string> notice = dataFileNotice(line.projectPath)) {
      err << program << *notice;
      return exitError;
    }
    err << program << line.projectPath << ": " << reportProblemText(read, line.projectPath) << "\n";
    return exitError;
  }
  if (!records.header.resultsPresent) {
    err << program << line.projectPath << ": the project holds no analysis results; analyse it first with: "
        << shellQuoted(siblingProgram(line.programPath, "marlowen-batch")) << " " << shellQuoted(line.projectPath)
        << "\n";
    return exitError;
  }

  auto application = startOffscreenGui();
  const ItemReport items = loadItemReport(records, line.projectPath, line.inputScores, line.flagThresholds);
  if (!items.analysis) err << program << "warning: no item statistics: " << items.missing << "\n";
  ReportRequest request{line.scale, line.pdf, line.png, fs::path(line.projectPath).filename().string(),
                        "marlowen-report " + std::string(marlowenVersion()), &items, {}, line.force};
  // The full labels the import kept; a table that does not fit the project
  // is left aside with a warning.
  LabelsTable labels = readProjectLabels(records, line.projectPath);
  if (labels.status == CompanionStatus::read) request.fullLabels = std::move(labels.items);
  if (labels.status == CompanionStatus::refused) {
    err << program << "warning: " << labels.problem << "; the project's own labels are shown\n";
  }
  // The group comparison of marlowen-batch --compare-groups, when there.
  const GroupReport groups = readProjectGroupReport(records, line.projectPath, line.groupOptions);
  if (groups.status == CompanionStatus::read) request.groups = &groups;
  if ((line.groups || line.groupOptions) && groups.status != CompanionStatus::read) {
    err << program
        << (groups.status == CompanionStatus::absent
                ? line.projectPath + ": no group comparison; run marlowen-batch --compare-groups first"
                : groups.problem)
        << "\n";
    return exitError;
  }
  if (groups.status == CompanionStatus::refused) {
    err << program << "warning: " << groups.problem << "; the group comparison is left out\n";
  }
  const ReportOutcome outcome = writeProjectReport(records, request, folder);
  if (outcome.guiUnsettled) {
    // Destroying the application could wait for ever; the program ends
    // without it (see report_main.cc).
    static_cast<void>(application.release());
  }
  switch (outcome.failure) {
    case ReportOutcome::Failure::none:
      break;
    case ReportOutcome::Failure::notAReport:
      err << program << folder.string()
          << ": Folder holds something other than a report of marlowen-report; give --force to replace it\n";
      return exitError;
    case ReportOutcome::Failure::busy:
      err << program << folder.string() << ": Another marlowen-report is writing this report\n";
      return exitError;
    default:
      err << program << failureText(outcome.failure) << outcome.failedPath.string() << "\n";
      if (outcome.failure == ReportOutcome::Failure::unwritable) {
        err << fileCauseLine(outcome.failedPath.string(), outcome.cause) << "\n";
      }
      return exitError;
  }
  out << "Report written to " << (folder / reportPageName).string() << " (" << outcome.plots << " plots, "
      << outcome.tables << " tables" << (line.pdf ? ", report.pdf" : "") << ")\n";
  return exitFinished;
}

int runReportProgram(const std::string& programPath, const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
  ReportCommandLine line;
  const auto app = reportCommandLine(line);
  if (const auto status = parseArguments(*app, arguments, out, err)) {
    return *status;
  }
  line.programPath = programPath;
  return runReport(line, out, err);
}

}  // namespace marlowen
