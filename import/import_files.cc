#include "import/import_files.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "import/answer_key.h"
#include "import/item_table.h"
#include "import/mapped_text.h"
#include "import/raw_format.h"
#include "import/raw_import.h"
#include "import/statistical_import.h"
#include "project/atomic_file.h"
#include "project/file_set.h"
#include "project/project_lock.h"
#include "project/system_cause.h"
#include "project/project_write.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Opens the input file `path` for reading; reports at its first line why
// it cannot be.
std::optional<std::ifstream> openInput(const std::string& path, ImportProblems& problems) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    problems.error({path, 1, 1}, "this is a folder, not a file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    problems.error({path, 1, 1}, std::string("the file cannot be opened: ") + std::strerror(errno));
    return std::nullopt;
  }
  return in;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// Why the targets may not be written, or nothing.
std::string targetFailure(const ImportJob& job, const std::vector<std::string>& targets) {
  std::string existing;
  for (const std::string& target : targets) {
    for (const std::string* input : {&job.rawPath, &job.keyFilePath, &job.itemTablePath}) {
      if (!input->empty() && sameFile(target, *input)) {
        return target + " is the input file " + *input + "; choose another BASE";
      }
    }
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (!fs::exists(status)) continue;
    if (!fs::is_regular_file(status)) return target + " exists and is not a file";
    existing += (existing.empty() ? "" : ", ") + target;
  }
  if (!existing.empty() && !job.force) return existing + " already exist; give --force to replace them";
  return {};
}

std::string cannotWrite(const std::string& target) {
  const int cause = errno;
  const fs::path folder = fs::path(target).parent_path();
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    return "cannot write " + target + ": the folder " + folder.string() + " does not exist";
  }
  return "cannot write " + target + "\n" + fileCauseLine(target, cause);
}

}  // namespace

std::string baseProblem(const std::string& base) {
  if (base.empty() || base.back() == '/') return "must end with a file name";
  if (base.find(' ') != std::string::npos) {
    return "must not hold blanks, since a list file ends a path at its first blank";
  }
  if (std::any_of(base.begin(), base.end(), [](char c) { return (c >= 0 && c < ' ') || c == '\x7f'; })) {
    return "must not hold control characters such as a tab or a line feed, since a list file names the "
           "project on one line";
  }
  if (base.size() > QVScale::titleCapacity) {
    return "has " + std::to_string(base.size()) + " characters; a project stores at most " +
           std::to_string(QVScale::titleCapacity);
  }
  for (const char* extension : {".qv", ".exo", ".txt", ".abi"}) {
    if (base.ends_with(extension)) {
      return "must be a name without extension, since the import adds .qv, .exo and .txt (give " +
             base.substr(0, base.size() - std::string_view(extension).size()) + ", not " + base + ")";
    }
  }
  return {};
}

namespace {

// runImport, but for the memory running out.
ImportOutcome importFiles(const ImportJob& job, ImportProblems& problems) {
  assert(baseProblem(job.base).empty());
  ImportOutcome outcome;
  auto failed = [&outcome](std::string why) {
    outcome.failure = std::move(why);
    return outcome;
  };
  ImportRequest request = job.request;
  request.rawName = job.rawPath;
  request.dataFileBase = job.base;
  const bool withScores = !request.scoreColumn.empty();
  const std::string projectPath = job.base + ".qv";
  const std::string answersPath = job.base + ".exo";
  const std::string listPath = job.base + ".txt";
  const std::string scoresPath = job.base + ".abi";
  const std::string labelsPath = labelsTablePath(job.base);
  const std::string idsPath = examineeIdsPath(job.base);
  const std::string groupsPath = examineeGroupsPath(job.base);
  std::vector<std::string> targets = {projectPath, answersPath, listPath, labelsPath, idsPath, groupsPath};
  if (withScores) targets.push_back(scoresPath);

  if (!job.keyFilePath.empty()) {
    if (auto in = openInput(job.keyFilePath, problems)) request.key = readKeyFile(*in, job.keyFilePath, problems);
  }
  if (!job.itemTablePath.empty()) {
    if (auto in = openInput(job.itemTablePath, problems)) {
      request.itemTable = readItemTable(*in, job.itemTablePath, problems);
    }
  }
  std::optional<std::ifstream> raw = openInput(job.rawPath, problems);
  if (problems.hasErrors()) return outcome;
  const RawKind kind = rawKindOf(headOf(*raw), job.rawPath);
  if (kind.format == RawFormat::workbook) {
    problems.error({job.rawPath, 1, 1},
                   "this is a spreadsheet workbook, not text: save the sheet as CSV (or use the SPSS file)");
    return outcome;
  }
  if (kind.format == RawFormat::statistical) {
    request.layout = RawLayout::statistical;
    request.statisticalFormat = kind.statistical;
  } else if (const std::string extension = statisticalExtension(job.rawPath); !extension.empty()) {
    problems.error({job.rawPath, 1, 1}, "the name ends in " + extension +
                                            ", but the file does not begin as such a data file does");
    return outcome;
  }
  // No batch run, report or other import works on this project while its
  // files are replaced.
  const ProjectLock lock(projectPath);
  if (lock.taken() != LockTaken::held) return failed(lock.refusal(projectPath));
  mendInterruptedFileSet(fileSetJournalOf(projectPath));
  if (std::string why = targetFailure(job, targets); !why.empty()) return failed(why);

  // Every file is written beside its target and takes its place only at the end.
  AtomicFile answers(answersPath, /*startFromTarget=*/false);
  std::unique_ptr<AtomicFile> scores =
      withScores ? std::make_unique<AtomicFile>(scoresPath, /*startFromTarget=*/false) : nullptr;
  AtomicFile ids(idsPath, /*startFromTarget=*/false);
  AtomicFile groups(groupsPath, /*startFromTarget=*/false);
  if (!answers.ok()) return failed(cannotWrite(answersPath));
  if (scores && !scores->ok()) return failed(cannotWrite(scoresPath));
  if (!ids.ok()) return failed(cannotWrite(idsPath));
  if (!groups.ok()) return failed(cannotWrite(groupsPath));

  std::ostream* scoreSink = scores ? &scores->stream() : nullptr;
  if (request.layout == RawLayout::statistical) raw.reset();  // ReadStat opens the file itself
  // A text file is read where the system maps it, without copying it; a
  // pipe or anything else that cannot be mapped is read from its stream.
  const std::unique_ptr<MappedText> mapped = raw ? MappedText::open(job.rawPath) : nullptr;
  std::istream mappedRaw(mapped.get());
  const ImportProblems beforeReading = problems;
  const NewProject made =
      request.layout == RawLayout::statistical
          ? importStatisticalFile(job.rawPath, request, answers.stream(), scoreSink, &ids.stream(), &groups.stream(),
                                  problems)
          : importRawAnswers(mapped ? mappedRaw : *raw, request, answers.stream(), scoreSink, &ids.stream(),
                             &groups.stream(), problems);
  // What was read of a file cut short meanwhile is not the file: whatever
  // it showed is no problem of the file's.
  if (mapped && mapped->cutShort()) {
    problems = beforeReading;
    problems.error({job.rawPath, 1, 1},
                   "the file was cut short while it was read: import it again once no other program writes it");
    return outcome;
  }
  if (problems.hasErrors()) return outcome;
  const ProjectRecords& records = made.records;

  AtomicFile project(projectPath, /*startFromTarget=*/false);
  AtomicFile list(listPath, /*startFromTarget=*/false);
  AtomicFile labels(labelsPath, /*startFromTarget=*/false);
  if (!project.ok() || !writeNewProject(project.stream(), records)) return failed(cannotWrite(projectPath));
  list.stream() << projectPath << "\n";
  writeLabelsTable(labels.stream(), made.texts);
  AtomicFile* idsFile = made.withIds ? &ids : nullptr;
  AtomicFile* groupsFile = made.withGroups ? &groups : nullptr;
  const std::pair<AtomicFile*, const std::string*> files[] = {
      {&answers, &answersPath}, {scores.get(), &scoresPath},   {idsFile, &idsPath}, {groupsFile, &groupsPath},
      {&labels, &labelsPath},   {&project, &projectPath},      {&list, &listPath}};
  for (const auto& [file, path] : files) {
    if (file && !file->ok()) return failed(cannotWrite(*path));
  }
  std::vector<AtomicFile*> together;
  std::vector<std::string> placedPaths;
  for (const auto& [file, path] : files) {
    if (!file) continue;
    together.push_back(file);
    placedPaths.push_back(*path);
  }
  // An ids or groups file of an earlier import (replaced with --force)
  // would give this project's examinees the ids or groups of others: it
  // goes with the earlier set. The answers and the companion files come
  // first and the project and the list last, so that a project never names
  // files that are not there yet; a failure on the way puts every earlier
  // file back.
  std::vector<fs::path> stale;
  if (!made.withIds) stale.emplace_back(idsPath);
  if (!made.withGroups) stale.emplace_back(groupsPath);
  std::string failure;
  if (!commitFileSet(together, stale, fileSetJournalOf(projectPath), failure)) {
    return failed("cannot write the new files; the earlier files stay as they were\n" + failure);
  }
  outcome.files = std::move(placedPaths);
  outcome.written = true;
  outcome.examinees = records.header.subjectCount;
  outcome.items = records.header.itemCount;
  outcome.options = records.header.optionTotal;
  return outcome;
}

}  // namespace

ImportOutcome runImport(const ImportJob& job, ImportProblems& problems) {
  try {
    return importFiles(job, problems);
  } catch (const std::bad_alloc&) {
    // The new files were removed as the import unwound.
    ImportOutcome outcome;
    outcome.failure = "not enough memory to import " + job.rawPath + "; nothing was written";
    return outcome;
  }
}

}  // namespace marlowen
