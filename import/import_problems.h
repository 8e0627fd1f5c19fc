#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What went wrong, or needs saying, while raw answers were read, and where:
// a file (or an option such as "--key") with a line and a column, both counted
// from 1. Columns count bytes.
namespace marlowen {

struct TextPlace {
  std::string file;
  std::int64_t line = 1;
  std::int64_t column = 1;
};

struct ImportProblem {
  TextPlace place;
  std::string message;
  bool warning = false;
};

// The problems of one import, in the order they were found. Keeps at most
// `limit` errors and `limit` warnings and counts the rest, so that memory
// stays bounded however broken the input is; once the errors reach the
// limit, full() tells the readers to stop.
class ImportProblems {
 public:
  explicit ImportProblems(std::size_t limit = 50) : limit_(limit) {}

  void error(const TextPlace& place, std::string message);
  void warning(const TextPlace& place, std::string message);

  bool hasErrors() const { return errorCount_ > 0; }
  bool full() const { return errorCount_ >= limit_; }
  std::size_t errorCount() const { return errorCount_; }
  std::size_t warningCount() const { return warningCount_; }
  const std::vector<ImportProblem>& kept() const { return kept_; }

  // Every kept problem as "FILE:LINE:COLUMN: message" (warnings as
  // "FILE:LINE:COLUMN: warning: message"), one per line, then a line saying
  // that reading stopped when the errors reached the limit, and one saying
  // how many warnings were left out.
  std::string text() const;

 private:
  std::size_t limit_;
  std::size_t errorCount_ = 0;
  std::size_t warningCount_ = 0;
  std::vector<ImportProblem> kept_;
};

// "FILE:LINE:COLUMN: message", or "FILE:LINE:COLUMN: warning: message".
std::string problemLine(const ImportProblem& problem);

}  // namespace marlowen
