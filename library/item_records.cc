/*
 * Converts a list of items into the records of a project and back. Options lie in one flat list in
 * item order, and the optionCount of an item record tells how many of them belong to it. On the
 * way in, each item is checked before its records are added, and the weights are checked last,
 * over all items together. The records may be used only if the returned message is empty, since a
 * refusal can leave them part filled.
 */
#include "library/item_records.h"

#include "project/problem_texts.h"
#include "project/project_checks.h"
#include "project/project_items.h"


namespace marlowen::library {
namespace {

// Indexes count from 0, messages from 1: index 0 is "Item 1".
std::string itemName(std::size_t index) { return "Item " + std::to_string(index + 1); }

std::string withoutTrailingBlanks(const std::string& text) {
  // A text of nothing but blanks has no such position and becomes empty.
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string recordProblem(ProjectProblem problem, std::size_t index) {
  return projectProblemText({problem, RecordStatus::ok, static_cast<int>(index)});
}

}  // namespace

std::string itemRecords(const std::vector<Item>& items, std::size_t examinees, int displayCount,
                        ProjectRecords& records) {
  records = {};
  std::size_t optionTotal = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::size_t count = item.codes.size();
    if (item.weights.size() != count) {
      return itemName(i) + " has " + std::to_string(count) + " option codes but " +
             std::to_string(item.weights.size()) + " weights";
    }
    if (!item.optionLabels.empty() && item.optionLabels.size() != count) {
      return itemName(i) + " has " + std::to_string(count) + " option codes but " +
             std::to_string(item.optionLabels.size()) + " option labels";
    }
    QVItems record;
    record.label = item.label;
    record.itemType = item.multipleChoice ? 'M' : 'S';
    // Capping at one above the limit keeps an excessive count excessive while making the narrowing
    // harmless: with a limit of 20, any larger count is stored as 21, which checkItem refuses.
    record.optionCount = static_cast<std::int32_t>(std::min<std::size_t>(count, maxOptionsPerItem + 1));
    // A scale item gets 0 whatever its key field holds; itemsOf does the same on the way back.
    record.keyOption = item.multipleChoice ? item.key : 0;
    if (const ProjectProblem problem = checkItem(record); problem != ProjectProblem::none) {
      return recordProblem(problem, i);
    }
    records.items.push_back(record);
    for (std::size_t k = 0; k < count; ++k) {
      QVOptions option;
      option.code = item.codes[k];
      option.weight = item.weights[k];
      // Without labels, the code serves as the label: '1' becomes "1".
      option.label = item.optionLabels.empty() ? std::string(1, item.codes[k]) : item.optionLabels[k];
      records.options.push_back(option);
    }
    optionTotal += count;
  }
  QVScale& header = records.header;
  header.versionMajor = QVScale::requiredMajor;
  header.versionMinor = QVScale::requiredMinor;
  header.subjectCount = static_cast<std::int32_t>(examinees);
  header.itemCount = static_cast<std::int32_t>(items.size());
  header.optionTotal = static_cast<std::int32_t>(optionTotal);
  header.displayCount = displayCount;
  int item = 0;
  // On a problem, item receives the index of the item to name in the message.
  if (const ProjectProblem problem = checkWeights(ProjectItems(records.items, records.options), item);
      problem != ProjectProblem::none) {
    return recordProblem(problem, static_cast<std::size_t>(item));
  }
  return {};
}

std::vector<Item> itemsOf(const ProjectRecords& records) {
  std::vector<Item> items;
  for (const ItemView& view : ProjectItems(records.items, records.options)) {
    Item item;
    item.label = withoutTrailingBlanks(view.record->label);
    item.multipleChoice = view.multipleChoice();
    item.key = item.multipleChoice ? view.key() : 0;
    for (const QVOptions& option : view.options) {
      item.codes += option.code;
      item.weights.push_back(option.weight);
      item.optionLabels.push_back(withoutTrailingBlanks(option.label));
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace marlowen::library
