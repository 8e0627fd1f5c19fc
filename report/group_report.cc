#include "report/group_report.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "number_text/number_reading.h"
#include "report/html_text.h"
#include "result_files/group_tables.h"
#include "number_text/number_writing.h"

namespace marlowen {
namespace {

using Records = std::vector<std::vector<std::string>>;

// The columns of the items table that the report shows, found by name.
enum ItemsColumn {
  itemColumn,
  focalColumn,
  referenceColumn,
  focalCountColumn,
  referenceCountColumn,
  signedAreaColumn,
  unsignedAreaColumn,
  signedAreaErrorColumn,
  areaClassColumn,
  deltaColumn,
  deltaErrorColumn,
  mantelHaenszelClassColumn,
  logisticClassColumn,
  orderedClassColumn,
  itemsColumnCount
};
const std::array<std::string, itemsColumnCount> itemsColumns = {
    "item",     "focal_group", "reference_group", "focal_n",  "reference_n", "signed_area", "unsigned_area",
    "signed_area_se", "area_class", "mh_delta",   "mh_delta_se", "mh_class", "lr_class",    "smd_class"};

// Where each of itemsColumns stands in `header`; nullopt when one is missing.
std::optional<std::array<std::size_t, itemsColumnCount>> itemsColumnsOf(const std::vector<std::string>& header) {
  std::array<std::size_t, itemsColumnCount> at{};
  for (std::size_t c = 0; c < itemsColumnCount; ++c) {
    const auto found = std::find(header.begin(), header.end(), itemsColumns[c]);
    if (found == header.end()) return std::nullopt;
    at[c] = static_cast<std::size_t>(found - header.begin());
  }
  return at;
}
const std::vector<std::string> curvesHeader = {"item", "group", "display_value", "expected_score"};
const std::vector<std::string> optionsHeader = {"item", "option", "group", "display_value", "probability"};

// The columns `names` that the batch writes behind an item's number (its
// name and label, which the report takes from the project instead): left out
// of `records` when its header has them, so that files written before they
// were there read the same.
void dropNameColumns(Records& records, const std::vector<std::string>& names) {
  if (records.empty() || records[0].size() < 1 + names.size() ||
      !std::equal(names.begin(), names.end(), records[0].begin() + 1)) {
    return;
  }
  const auto count = static_cast<std::ptrdiff_t>(names.size());
  for (std::vector<std::string>& cells : records) {
    if (cells.size() > names.size()) cells.erase(cells.begin() + 1, cells.begin() + 1 + count);
  }
}

std::optional<Records> readRecords(const std::string& path, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    problem = path + " cannot be opened";
    return std::nullopt;
  }
  auto records = readCompanionRecords(in);
  if (!records) problem = path + " ends inside a quoted field";
  return records;
}

std::optional<double> real(const std::string& text) {
  const NumberRead<double> read = readDecimal(text);
  if (!read.ok()) return std::nullopt;
  return read.value;
}

// The item number `text` (from 1) as an index below `itemCount`.
std::optional<std::size_t> itemOf(const std::string& text, std::size_t itemCount) {
  const std::optional<double> number = real(text);
  if (!number || *number < 1 || *number > static_cast<double>(itemCount) || *number != static_cast<std::size_t>(*number)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(*number) - 1;
}

std::string refusal(const std::string& path, std::size_t record) {
  return path + " line " + std::to_string(record + 1) + " does not fit the project";
}

// Why the settings table at `path` does not fit the analysis stored in
// `header`: each setting that differs with both values; empty when they fit.
std::string settingsMismatch(const Records& settings, const std::string& path, const QVScale& header) {
  if (settings.empty() || settings[0] != std::vector<std::string>{"setting", "value"}) {
    return path + " does not begin with its header row";
  }
  const auto d = static_cast<std::size_t>(header.displayCount);
  const std::pair<const char*, std::string> analysed[] = {
      {"smoothing", shortestText(header.smoothing)},
      {"display_values", std::to_string(d)},
      {"lower_limit", shortestText(header.normalPoints[0])},
      {"upper_limit", shortestText(header.normalPoints[d - 1])}};
  std::string differences;
  for (const auto& [name, value] : analysed) {
    const auto row = std::find_if(settings.begin() + 1, settings.end(), [name](const std::vector<std::string>& cells) {
      return cells.size() == 2 && cells[0] == name;
    });
    const std::string stated = row == settings.end() ? "missing" : (*row)[1];
    if (stated != value) {
      differences += (differences.empty() ? "" : ", ") + std::string(name) + " " + stated + " where the analysis has " +
                     value;
    }
  }
  return differences.empty() ? "" : path + " does not fit the project's analysis: " + differences;
}

}  // namespace

GroupReport readGroupReport(const std::string& base, const QVScale& header, const ProjectItems& projectItems,
                            bool withOptions) {
  const std::size_t itemCount = projectItems.size();
  GroupReport report;
  const std::string itemsPath = base + "-groups-items.csv";
  const std::string curvesPath = base + "-groups-curves.csv";
  if (!std::ifstream(itemsPath, std::ios::binary).is_open()) return report;
  report.status = CompanionStatus::refused;
  const auto refused = [&report](std::string problem) {
    report.problem = std::move(problem);
    report.rows.clear();
    report.curves.clear();
    report.optionCurves.clear();
    return report;
  };

  const std::string settingsPath = base + "-groups-settings.csv";
  const std::optional<Records> settings = readRecords(settingsPath, report.problem);
  if (!settings) return report;
  if (std::string mismatch = settingsMismatch(*settings, settingsPath, header); !mismatch.empty()) {
    return refused(std::move(mismatch));
  }

  const std::optional<Records> items = readRecords(itemsPath, report.problem);
  if (!items) return report;
  const auto at = items->empty() ? std::nullopt : itemsColumnsOf((*items)[0]);
  if (!at) return refused(itemsPath + " does not begin with its header row");
  for (std::size_t r = 1; r < items->size(); ++r) {
    const std::vector<std::string>& cells = (*items)[r];
    const auto cell = [&cells, &at](ItemsColumn column) -> const std::string& { return cells[(*at)[column]]; };
    const std::optional<std::size_t> item =
        cells.size() == (*items)[0].size() ? itemOf(cell(itemColumn), itemCount) : std::nullopt;
    const std::optional<double> signedArea = item ? real(cell(signedAreaColumn)) : std::nullopt;
    const std::optional<double> unsignedArea = item ? real(cell(unsignedAreaColumn)) : std::nullopt;
    if (!signedArea || !unsignedArea) return refused(refusal(itemsPath, r));
    report.rows.push_back({*item, cell(focalColumn), cell(referenceColumn), cell(focalCountColumn),
                           cell(referenceCountColumn), *signedArea, *unsignedArea, cell(signedAreaErrorColumn),
                           cell(areaClassColumn), cell(deltaColumn), cell(deltaErrorColumn),
                           cell(mantelHaenszelClassColumn), cell(logisticClassColumn), cell(orderedClassColumn)});
  }

  std::optional<Records> curves = readRecords(curvesPath, report.problem);
  if (!curves) return report;
  dropNameColumns(*curves, {"item_name", "item_label"});
  if (curves->empty() || (*curves)[0] != curvesHeader) {
    return refused(curvesPath + " does not begin with its header row");
  }
  // Item after item, group after group, display value after display value.
  report.curves.assign(itemCount, {});
  for (std::size_t r = 1; r < curves->size(); ++r) {
    const std::vector<std::string>& cells = (*curves)[r];
    const std::optional<std::size_t> item = cells.size() == curvesHeader.size() ? itemOf(cells[0], itemCount)
                                                                                 : std::nullopt;
    const std::optional<double> x = item ? real(cells[2]) : std::nullopt;
    const std::optional<double> y = item ? real(cells[3]) : std::nullopt;
    if (!x || !y) return refused(refusal(curvesPath, r));
    auto& groupsOfItem = report.curves[*item];
    // The first item names the groups.
    if (*item == 0 && std::find(report.groups.begin(), report.groups.end(), cells[1]) == report.groups.end()) {
      report.groups.push_back(cells[1]);
    }
    const auto group = std::find(report.groups.begin(), report.groups.end(), cells[1]);
    if (group == report.groups.end()) return refused(refusal(curvesPath, r));
    const auto g = static_cast<std::size_t>(group - report.groups.begin());
    if (groupsOfItem.size() <= g) groupsOfItem.resize(g + 1);
    std::vector<double>& values = groupsOfItem[g];
    if (*item == 0 && g == 0) {
      report.displayValues.push_back(*x);
    } else if (values.size() >= report.displayValues.size() || report.displayValues[values.size()] != *x) {
      return refused(refusal(curvesPath, r));
    }
    values.push_back(*y);
  }
  for (const auto& groupsOfItem : report.curves) {
    if (groupsOfItem.size() != report.groups.size()) return refused(curvesPath + " does not hold every item's curves");
    for (const auto& values : groupsOfItem) {
      if (values.size() != report.displayValues.size()) {
        return refused(curvesPath + " does not hold every item's curves");
      }
    }
  }
  if (withOptions) {
    const std::string optionsPath = base + "-groups-options.csv";
    std::optional<Records> options = readRecords(optionsPath, report.problem);
    if (!options) return report;
    dropNameColumns(*options, {"item_name", "item_label"});
    if (options->empty() || (*options)[0] != optionsHeader) {
      return refused(optionsPath + " does not begin with its header row");
    }
    report.optionCurves.assign(itemCount, std::vector<std::vector<std::vector<double>>>(report.groups.size()));
    for (std::size_t r = 1; r < options->size(); ++r) {
      const std::vector<std::string>& cells = (*options)[r];
      const std::optional<std::size_t> item = cells.size() == optionsHeader.size() ? itemOf(cells[0], itemCount)
                                                                                    : std::nullopt;
      const std::optional<std::size_t> option =
          item ? itemOf(cells[1], static_cast<std::size_t>(projectItems[*item].optionCount())) : std::nullopt;
      const auto group = std::find(report.groups.begin(), report.groups.end(), option ? cells[2] : std::string());
      const std::optional<double> x = option ? real(cells[3]) : std::nullopt;
      const std::optional<double> y = option ? real(cells[4]) : std::nullopt;
      if (!x || !y || group == report.groups.end()) return refused(refusal(optionsPath, r));
      auto& optionsOfGroup = report.optionCurves[*item][static_cast<std::size_t>(group - report.groups.begin())];
      if (optionsOfGroup.size() <= *option) optionsOfGroup.resize(*option + 1);
      std::vector<double>& values = optionsOfGroup[*option];
      if (values.size() >= report.displayValues.size() || report.displayValues[values.size()] != *x) {
        return refused(refusal(optionsPath, r));
      }
      values.push_back(*y);
    }
    for (std::size_t i = 0; i < itemCount; ++i) {
      for (const auto& optionsOfGroup : report.optionCurves[i]) {
        const bool whole = optionsOfGroup.size() == static_cast<std::size_t>(projectItems[i].optionCount()) &&
                           std::all_of(optionsOfGroup.begin(), optionsOfGroup.end(), [&](const auto& values) {
                             return values.size() == report.displayValues.size();
                           });
        if (!whole) return refused(optionsPath + " does not hold every option's curves");
      }
    }
  }
  report.status = CompanionStatus::read;
  return report;
}

GroupReport readProjectGroupReport(const ProjectRecords& records, const std::string& projectPath, bool withOptions) {
  const ProjectItems items(records.items, records.options);
  GroupReport report = readGroupReport(records.header.dataFileBase, records.header, items, withOptions);
  if (report.status != CompanionStatus::absent) return report;
  return readGroupReport(std::filesystem::path(projectPath).replace_extension().string(), records.header, items,
                         withOptions);
}

bool groupRowFlagged(const GroupDifferenceRow& row) {
  const auto above = [](const std::string& text) { return text.starts_with('B') || text.starts_with('C'); };
  return above(row.areaClass) || above(row.differenceClass) || above(row.logisticClass) ||
         above(row.orderedClass);
}

std::string groupReportHtml(const GroupReport& report, const ShownLabels& labels,
                            const std::function<std::string(std::size_t item)>& itemLink) {
  std::vector<const GroupDifferenceRow*> rows;
  for (const GroupDifferenceRow& row : report.rows) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](const GroupDifferenceRow* a, const GroupDifferenceRow* b) {
    const bool aFlagged = groupRowFlagged(*a);
    if (aFlagged != groupRowFlagged(*b)) return aFlagged;
    return a->unsignedArea > b->unsignedArea;
  });
  std::string html = "<section id=\"groups\">\n<h2>Groups compared</h2>\n<p>Groups:";
  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    html += (g == 0 ? " " : ", ") + escapedHtml(report.groups[g]);
  }
  if (!report.rows.empty()) html += "; reference group: " + escapedHtml(report.rows.front().reference);
  html += ".</p>\n<p>";
  std::string rules = groupRulesText();
  for (std::size_t at; (at = rules.find('\n')) != std::string::npos;) {
    html += escapedHtml(rules.substr(0, at)) + "<br>\n";
    rules.erase(0, at + 1);
  }
  html += "</p>\n<table class=\"sortable\">\n<thead><tr><th>Item</th><th>Focal group</th><th>n</th>"
          "<th>Signed area</th><th>Unsigned area</th><th>SE (signed)</th><th>Area class</th>"
          "<th>MH delta</th><th>SE</th><th>MH class</th><th>LR class</th><th>SMD class</th></tr></thead>\n"
          "<tbody>\n";
  for (const GroupDifferenceRow* row : rows) {
    html += std::string(groupRowFlagged(*row) ? "<tr class=\"flagged\">" : "<tr>") + "<td><a href=\"" +
            escapedHtml(itemLink(row->item)) + "\">" + escapedHtml(shownItemName(labels, row->item)) + "</a></td><td>" +
            escapedHtml(row->focal) + "</td><td>" + escapedHtml(row->focalCount) + "</td><td>" +
            fixedText(row->signedArea, 4) + "</td><td>" + fixedText(row->unsignedArea, 4) + "</td><td>" +
            escapedHtml(row->signedAreaError) + "</td><td>" + escapedHtml(row->areaClass) + "</td><td>" +
            escapedHtml(row->delta) + "</td><td>" + escapedHtml(row->deltaError) + "</td><td>" +
            escapedHtml(row->differenceClass) + "</td><td>" + escapedHtml(row->logisticClass) + "</td><td>" +
            escapedHtml(row->orderedClass) + "</td></tr>\n";
  }
  return html + "</tbody>\n</table>\n</section>\n";
}

}  // namespace marlowen
