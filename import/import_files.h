#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_problems.h"
#include "import/import_request.h"

namespace marlowen {

// An import as a program is asked for it, with its files named.
struct ImportJob {
  std::string rawPath;
  // The base of the new project's files, as written: BASE.qv (the project),
  // BASE.exo (the answers), BASE.txt (a list file naming BASE.qv),
  // BASE-labels.csv (the full labels and the answers' codes), with columns
  // that identify examinees BASE-ids.csv, with a group column
  // BASE-groups.csv, and with a score column BASE.abi.
  // The project stores it as its data file base.
  std::string base;
  std::string keyFilePath;    // empty: none
  std::string itemTablePath;  // empty: none
  bool force = false;         // replace existing files
  // Everything else; the raw file's name in problems, the data file base,
  // the key file's key and the item table are filled in from the above.
  ImportRequest request;
};

// What an import did.
struct ImportOutcome {
  bool written = false;
  // Why nothing was written when it is not a problem of the input files:
  // an existing file without `force`, or a file that could not be written.
  std::string failure;
  std::vector<std::string> files;  // the files put in place, in that order
  std::int32_t examinees = 0;
  std::int32_t items = 0;
  std::int32_t options = 0;
};

// Why `base` cannot name a new project's files (a text that follows "BASE"
// in a message), or an empty text: it must
// be a path of at most 80 bytes (what a project can store), without blanks
// (a list file ends a path at its first blank), and without one of the
// extensions the import adds.
std::string baseProblem(const std::string& base);

// Runs `job`: reads the key file and the item table, then the raw file once
// (a statistical data file, told by its content, through ReadStat; a
// spreadsheet workbook is refused),
// writing the answers (and scores) beside their targets as it goes, and puts
// every file in its target's place only once all of it has succeeded. On any
// problem (reported to `problems`) or failure nothing is written: new files
// are not created and existing ones keep their contents. Existing files are
// replaced only with `force`, never when one of them is an input file.
// Memory that runs out (a line longer than memory holds) is a failure too,
// "not enough memory to import RAW". Requires a base without problem.
ImportOutcome runImport(const ImportJob& job, ImportProblems& problems);

}  // namespace marlowen
