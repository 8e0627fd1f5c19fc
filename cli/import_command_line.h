#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "import/import_files.h"

namespace marlowen {

// What the command line of marlowen-import asks for, as written.
struct ImportCommandLine {
  ImportJob job;  // paths, flags and the options taken as they are
  std::optional<std::string> key;
  std::optional<std::string> omit;
  std::optional<std::string> title;
  std::string delimiter;  // empty: found from the header row
  std::string type = "mc";
  bool fixedWidth = false;
  std::int64_t labelChars = 0;
  std::int64_t linesPerExaminee = 1;
  std::int64_t itemCount = 0;
  // --items: with --fixed-width the number of items (itemCount), otherwise
  // the columns that become items.
  std::optional<std::string> items;
};

// The parser of marlowen-import's command line; parsing fills `line`, which
// must outlive the parser.
std::unique_ptr<CLI::App> importCommandLine(ImportCommandLine& line);

// The import a parsed command line asks for: the layout, the key given with
// --key, the characters or cells that mean omitted (by default "NA" and "."
// besides an empty cell in CSV, a blank in fixed-width text), the item type,
// and the title (by default the raw file's name).
ImportJob importJobOf(const ImportCommandLine& line);

// The command that analyses the project listed in `listPath`: marlowen-batch
// from the folder of `programPath` (the import program as it was called;
// from the search path when it names no folder), the path quoted for a
// shell where needed.
std::string analysisCommand(const std::string& programPath, const std::string& listPath);

}  // namespace marlowen
