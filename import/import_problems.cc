/*
 * Collects the errors and warnings of an import up to a limit for each and renders them as text.
 * Errors and warnings share one list, so the text keeps the order in which they were found.
 */
#include "import/import_problems.h"

namespace marlowen {

void ImportProblems::error(const TextPlace& place, std::string message) {
  // The count rises even when nothing is kept: with a limit of 50, error 51 only counts.
  if (errorCount_++ < limit_) kept_.push_back({place, std::move(message), false});
}

void ImportProblems::warning(const TextPlace& place, std::string message) {
  if (warningCount_++ < limit_) kept_.push_back({place, std::move(message), true});
}

std::string problemLine(const ImportProblem& problem) {
  return problem.place.file + ":" + std::to_string(problem.place.line) + ":" + std::to_string(problem.place.column) +
         ": " + (problem.warning ? "warning: " : "") + problem.message;
}

std::string ImportProblems::text() const {
  std::string text;
  for (const ImportProblem& problem : kept_) text += problemLine(problem) + "\n";
  if (full()) text += "(stopped after the first " + std::to_string(limit_) + " errors)\n";
  // With a limit of 50, 53 warnings give "3 more".
  if (warningCount_ > limit_) {
    text += "(" + std::to_string(warningCount_ - limit_) + " more warnings not shown)\n";
  }
  return text;
}

}  // namespace marlowen
