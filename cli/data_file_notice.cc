/*
 * Recognises a data file given where a list of projects belongs and words the way out. The kind
 * found by rawKindOf decides first and the extension .csv or .tsv only after it, so a recognised
 * statistical file is described as such even when it is named like a CSV file.
 */
#include "cli/data_file_notice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/program_style.h"
#include "import/raw_format.h"
#include "import/statistical_import.h"

namespace marlowen {

std::optional<std::string> dataFileNotice(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Opening a directory as a stream can succeed on some systems, hence the second test.
  if (!in.is_open() || std::filesystem::is_directory(path)) return std::nullopt;
  const RawKind kind = rawKindOf(headOf(in), path);
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string what;
  if (kind.format == RawFormat::statistical) {
    const bool spss = kind.statistical == StatisticalFormat::spss || kind.statistical == StatisticalFormat::spssPortable;
    what = (spss ? "an " : "a ") + statisticalFormatName(kind.statistical);
  } else if (kind.format == RawFormat::workbook) {
    return path + " is a spreadsheet workbook, not a list of projects or a project file: save the sheet as CSV, "
                  "then import it with marlowen-import\n";
  } else if (extension == ".csv" || extension == ".tsv") {
    what = "a CSV file of answers";
  } else {
    return std::nullopt;
  }
  // For data/exam.sav the base is data/exam, so the import is told to write there and the analysis
  // to read data/exam.txt.
  const std::string base = std::filesystem::path(path).replace_extension().string();
  return path + " is " + what + ", not a list of projects or a project file; make a project of it first:\n  " +
         "marlowen-import " + shellQuoted(path) + " " + shellQuoted(base) + "\nthen analyse it:\n  marlowen-batch " +
         shellQuoted(base + ".txt") + "\n";
}

}  // namespace marlowen
