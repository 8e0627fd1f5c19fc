/*
 * Turns the outcome of reading a project or its response data into the sentence a user sees. The
 * caller passes the ProjectRead it got back, and the text follows from its problem alone. Its
 * index is used just where the sentence names an item, and its record status plays no part.
 */
#include "project/problem_texts.h"

#include "project/score_limits.h"

namespace marlowen {
namespace {

// Indexes count from 0 and items are shown from 1, so index 4 reads "Item 5".
std::string itemName(int index) { return "Item " + std::to_string(index + 1); }

// The cast to a whole number keeps std::to_string from printing decimals.
std::string limitText() { return std::to_string(static_cast<long>(largestScoreValue)); }

}  // namespace

std::string projectProblemText(const ProjectRead& read) {
  // With no default label, a compiler that warns about unhandled enumerators points here when a
  // problem is added without its text.
  switch (read.problem) {
    case ProjectProblem::none:
      break;
    case ProjectProblem::notProjectFile:
      return "File is not a .qv file";
    case ProjectProblem::cannotOpen:
    case ProjectProblem::headerUnreadable:
      return "Unable to open file in QVScale::fileget";
    case ProjectProblem::negativeSubjectCount:
      return "Number of examinees in the project header is negative";
    case ProjectProblem::negativeItemCount:
      return "Number of items in the project header is negative";
    case ProjectProblem::negativeOptionTotal:
      return "Number of options in the project header is negative";
    case ProjectProblem::displayCountOutOfRange:
      return "Number of display values in the project header is not between 1 and 101";
    case ProjectProblem::itemUnreadable:
      return "Unable to open inpfile in QVItems::fileget";
    case ProjectProblem::negativeOptionCount:
      return itemName(read.index) + " has a negative number of options";
    case ProjectProblem::tooManyOptions:
      return itemName(read.index) + " has more than 20 options";
    case ProjectProblem::keyNotAnOption:
      return itemName(read.index) + " has a right answer that is not one of its options";
    case ProjectProblem::optionTotalMismatch:
      return "Number of options in the project header differs from the sum over its items";
    // The index here counts options across all items, so itemName would name the wrong item.
    case ProjectProblem::optionUnreadable:
      return "Unable to open inpfile in QVOptions::fileget";
    case ProjectProblem::weightNotFinite:
      return itemName(read.index) + " has an option whose weight is not a finite number";
    case ProjectProblem::totalScoresTooFarApart:
      return "The option weights allow total scores more than " + limitText() +
             " apart, more than the analysis can hold";
  }
  // A read without a problem ends here and gives an empty string.
  return {};
}

std::string dataProblemText(DataStatus status, const std::string& dataPath) {
  if (status == DataStatus::tooShort) {
    return "Data file " + dataPath + " holds fewer answers than the project header says";
  }
  return "Unable to read file " + dataPath;
}

}  // namespace marlowen
