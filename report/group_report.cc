/*
 * Reads a group comparison back from its CSV files, checks that it belongs to the analysis at hand
 * and renders it as an HTML section. The files are parsed into one shared GroupTables, curves
 * first, because the later readers rely on the groups and display values found there. Only when
 * every requested file has been accepted are the tables copied into the GroupReport, reordered by
 * item and with cells as text. The page and the row order then work from that report alone.
 */
#include "report/group_report.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "report/html_text.h"
#include "result_files/group_tables.h"
#include "number_text/number_writing.h"

namespace marlowen {
namespace {

// The text of the file at `path`; nullopt, with the problem, when it cannot be opened.
std::optional<std::string> fileText(const std::string& path, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    problem = path + " cannot be opened";
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Why the comparison's scale `scale` does not fit the analysis stored in
// `header`: each setting that differs with both values; empty when they fit.
std::string scaleMismatch(const GroupTableSettings& scale, const std::string& path, const QVScale& header) {
  // Must be at least 1, since the upper limit is read at d - 1.
  const auto d = static_cast<std::size_t>(header.displayCount);
  // An empty grid has no limits; its empty texts then differ from the header's and are reported.
  const std::string first = scale.grid.empty() ? "" : shortestText(scale.grid.front());
  const std::string last = scale.grid.empty() ? "" : shortestText(scale.grid.back());
  const std::pair<const char*, std::pair<std::string, std::string>> settings[] = {
      {"smoothing", {shortestText(scale.smoothing), shortestText(header.smoothing)}},
      {"display_values", {std::to_string(scale.grid.size()), std::to_string(d)}},
      {"lower_limit", {first, shortestText(header.normalPoints[0])}},
      {"upper_limit", {last, shortestText(header.normalPoints[d - 1])}}};
  std::string differences;
  for (const auto& [name, values] : settings) {
    // The texts are compared, not the numbers, so whatever counts as a difference is also visible
    // in the message, as in "smoothing 0.4 where the analysis has 0.2".
    if (values.first != values.second) {
      differences += (differences.empty() ? "" : ", ") + std::string(name) + " " + values.first +
                     " where the analysis has " + values.second;
    }
  }
  return differences.empty() ? "" : path + " does not fit the project's analysis: " + differences;
}

// A missing value becomes an empty cell, which a reader can tell from a measured zero.
std::string real(const std::optional<double>& value) { return value ? fixedText(*value, 6) : ""; }

// A row of the items table as the page shows it.
GroupDifferenceRow shownRow(const GroupTables& tables, const ItemDifference& row) {
  // Both numbers index the names and sizes of the groups, so the groups must have been read before
  // a row is built.
  const auto f = static_cast<std::size_t>(row.focal);
  const auto r = static_cast<std::size_t>(tables.settings.reference);
  const auto& mh = row.mantelHaenszel;
  // The values follow the member order of GroupDifferenceRow; most neighbours are strings, so a
  // swapped pair would still compile. A check that was not made leaves its cells empty.
  return {row.item,
          tables.groups.names[f],
          tables.groups.names[r],
          std::to_string(tables.groups.sizes[f]),
          std::to_string(tables.groups.sizes[r]),
          row.signedArea,
          row.unsignedArea,
          real(row.signedAreaError),
          areaClassText(row),
          mh ? real(mh->delta) : "",
          mh ? real(mh->deltaError) : "",
          mh ? differenceClassText(*mh) : "",
          row.logistic ? logisticClassText(*row.logistic) : "",
          row.ordered ? orderedClassText(*row.ordered) : ""};
}

}  // namespace

GroupReport readGroupReport(const std::string& base, const QVScale& header, const ProjectItems& items,
                            bool withOptions) {
  GroupReport report;
  if (!std::ifstream(base + "-groups-items.csv", std::ios::binary).is_open()) return report;
  // The items file exists, so from here on every early return means refused; only the end of the
  // function sets read.
  report.status = CompanionStatus::refused;
  GroupTables tables;
  using Reader = std::string (*)(std::string_view, const std::string&, const ProjectItems&, GroupTables&);
  // Reads the file `suffix` into `tables`; false, with the problem, when it
  // cannot be opened or is refused.
  const auto read = [&](const char* suffix, Reader reader) {
    const std::string path = base + suffix;
    const std::optional<std::string> text = fileText(path, report.problem);
    if (text) report.problem = reader(*text, path, items, tables);
    // A reader returns an empty text on success. As reading stops at the first failure, the
    // problem is still empty when the next file is tried, and the first message is never
    // overwritten.
    return report.problem.empty();
  };
  // The curves name the groups and the display values the others are read against.
  if (!read("-groups-curves.csv", readGroupCurvesCsv) || !read("-groups-settings.csv", readGroupSettingsCsv)) {
    return report;
  }
  // Needs the tables read so far and comes before the items, so a comparison on another scale is
  // refused for that reason first.
  report.problem = scaleMismatch(tables.scale, base + "-groups-settings.csv", header);
  if (!report.problem.empty() || !read("-groups-items.csv", readGroupItemsCsv) ||
      (withOptions && !read("-groups-options.csv", readGroupOptionsCsv))) {
    return report;
  }

  // The report is filled only after the last check, so a refused one carries its problem but no
  // rows or curves.
  for (const ItemDifference& row : tables.comparison.differences) report.rows.push_back(shownRow(tables, row));
  report.groups = tables.groups.names;
  report.displayValues.assign(tables.scale.grid.begin(), tables.scale.grid.end());
  report.curves.assign(items.size(), {});
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The tables are one per group with a row per item; the report puts the item first, so each
    // item gathers its row from every table.
    for (const CurveTable<float>& scores : tables.comparison.expectedScores) {
      const std::span<const float> values = scores.row(i);
      report.curves[i].emplace_back(values.begin(), values.end());
    }
  }
  if (withOptions) {
    report.optionCurves.assign(items.size(), {});
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (const CurveTable<int>& curves : tables.comparison.curves) {
        std::vector<std::vector<double>>& options = report.optionCurves[i].emplace_back();
        for (int o = 0; o < items[i].optionCount(); ++o) {
          std::vector<double>& proportions = options.emplace_back();
          // The rows run through the options of all items: with two options per item, option 1 of
          // the second item is row 2 + 1 = 3. A stored 250 becomes 0.25.
          for (const int thousandths : curves.row(items[i].firstOption + static_cast<std::size_t>(o))) {
            proportions.push_back(thousandths / 1000.0);
          }
        }
      }
    }
  }
  report.status = CompanionStatus::read;
  return report;
}

GroupReport readProjectGroupReport(const ProjectRecords& records, const std::string& projectPath, bool withOptions) {
  const ProjectItems items(records.items, records.options);
  GroupReport report = readGroupReport(records.header.dataFileBase, records.header, items, withOptions);
  // Only an absent comparison leads to the second place. A refused one is returned, so that its
  // problem is shown and not hidden by other files.
  if (report.status != CompanionStatus::absent) return report;
  return readGroupReport(std::filesystem::path(projectPath).replace_extension().string(), records.header, items,
                         withOptions);
}

bool groupRowFlagged(const GroupDifferenceRow& row) {
  // The first letter decides, which covers "B-", "C+" and "BB-" alike; "A", "AA" and the empty
  // text of a check not made do not count.
  const auto above = [](const std::string& text) { return text.starts_with('B') || text.starts_with('C'); };
  return above(row.areaClass) || above(row.differenceClass) || above(row.logisticClass) ||
         above(row.orderedClass);
}

std::string groupReportHtml(const GroupReport& report, const ShownLabels& labels,
                            const std::function<std::string(std::size_t item)>& itemLink) {
  std::vector<const GroupDifferenceRow*> rows;
  for (const GroupDifferenceRow& row : report.rows) rows.push_back(&row);
  // Pointers are sorted, so the report keeps the file's order. A flagged row with area 0.1 comes
  // before an unflagged one with 0.3, and rows that tie stay as in the file.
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
  // Each line is escaped before its break tag is added, since escaping afterwards would turn the
  // tag into visible text. Erasing the line with its newline lets the loop end.
  for (std::size_t at; (at = rules.find('\n')) != std::string::npos;) {
    html += escapedHtml(rules.substr(0, at)) + "<br>\n";
    rules.erase(0, at + 1);
  }
  html += "</p>\n<table class=\"sortable\">\n<thead><tr><th>Item</th><th>Focal group</th><th>n</th>"
          "<th>Signed area</th><th>Unsigned area</th><th>SE (signed)</th><th>Area class</th>"
          "<th>MH delta</th><th>SE</th><th>MH class</th><th>LR class</th><th>SMD class</th></tr></thead>\n"
          "<tbody>\n";
  for (const GroupDifferenceRow* row : rows) {
    // The twelve cells must keep the order of the column heads above. Texts are escaped, as group
    // and item names may hold markup characters; the two areas are numbers and are formatted here.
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
