/*
 * Builds the HTML report of one analysed project as a single string. reportPage writes the head
 * and titles, then appends the settings, the table of items, the plots of the whole test and a
 * section per item, each from a helper that returns finished markup. Plots are embedded as base64
 * data, while tables and plot files are linked by path. Texts of the project are escaped once,
 * where they enter the markup, because the small helpers for cells and links insert their markup
 * as it comes.
 */
#include "project_report/report_page.h"

#include <string_view>

#include "project/project_items.h"
#include "project_report/base64.h"
#include "reports/project_text.h"
#include "project_report/report_layout.h"
#include "reports/number_text.h"

namespace marlowen {
namespace {

// Goes into the style element unescaped. The class names subtitle, number, key and item must match
// the class attributes written by the functions below.
constexpr std::string_view style = R"(
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; margin: 2em auto;
       max-width: 1000px; padding: 0 1em; color: #222; line-height: 1.4; }
h1 { margin-bottom: 0.1em; }
.subtitle { margin-top: 0; color: #555; font-size: 1.15em; }
table { border-collapse: collapse; margin: 0.8em 0 1.2em; font-size: 0.92em; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.55em; text-align: left; vertical-align: top; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
th { background: #f2f2f2; }
tr.key td { font-weight: bold; }
figure { margin: 1em 0 1.6em; }
figure img { max-width: 100%; height: auto; border: 1px solid #ddd; }
figcaption { font-size: 0.9em; color: #444; }
section.item { border-top: 2px solid #ccc; margin-top: 2em; }
footer { margin-top: 3em; font-size: 0.85em; color: #666; }
)";

// Fits element text as well as quoted attribute values. Working byte by byte keeps UTF-8 intact,
// since the five characters are ASCII and cannot occur inside a longer sequence. Not to be applied
// twice: "<" gives "&lt;", and a second pass would give "&amp;lt;".
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A number as the main result file prints it: 6 significant digits.
std::string number(double value) { return realText(value); }

// Inserts its argument as markup, so the caller escapes any project text first.
std::string cell(const std::string& html) { return "<td>" + html + "</td>"; }
std::string numberCell(const std::string& text) { return "<td class=\"number\">" + text + "</td>"; }
std::string headerRow(std::initializer_list<std::string_view> names) {
  std::string row = "<tr>";
  for (const std::string_view name : names) row += "<th>" + std::string(name) + "</th>";
  return row + "</tr>\n";
}
// Escapes the target but not the html, so a caller passes a raw path and text that is already
// escaped.
std::string link(const std::string& target, const std::string& html) {
  return "<a href=\"" + escaped(target) + "\">" + html + "</a>";
}

// Shared by the links in itemsTable and the ids in itemSection, which must agree for the links to
// work. Counts from one: index 0 gives "item-1".
std::string itemAnchor(std::size_t item) { return "item-" + std::to_string(item + 1); }

// Needs a key that is a valid index into the item's options; itemsTable calls this for
// multiple-choice items alone.
std::string keyName(const ItemView& item) {
  const auto key = static_cast<std::size_t>(item.key());
  return optionName(item.options[key].label, item.options[key].code, key);
}

// As base64 in an img, the SVG needs no escaping and its styles and ids cannot mix with those of
// the page.
std::string figureHtml(const PageFigure& figure) {
  return "<figure>\n<img src=\"data:image/svg+xml;base64," + base64Encode(figure.svg) + "\" alt=\"" +
         escaped(figure.title) + "\" width=\"" + std::to_string(figure.width) + "\" height=\"" +
         std::to_string(figure.height) + "\">\n<figcaption>" + escaped(figure.title) + " &middot; " +
         link(figure.svgFile, "SVG") + " &middot; " + link(figure.pngFile, "PNG") + "</figcaption>\n</figure>\n";
}

std::string figuresOf(const PageContext& context, std::optional<std::size_t> item) {
  std::string html;
  for (const PageFigure& figure : context.figures) {
    // Two optionals are equal when both are empty or both hold the same index, so std::nullopt
    // selects the plots of the whole test. The order of the figures is kept, and an item without
    // plots gives an empty string.
    if (figure.item == item) html += figureHtml(figure);
  }
  return html;
}

std::string tableLink(const std::string& name) {
  // The path goes in unescaped because link escapes it; only the visible text is escaped here.
  return link(std::string(tablesFolder) + "/" + name, escaped(name));
}

std::string settingsSection(const ProjectRecords& records, const PageContext& context) {
  const QVScale& header = records.header;
  int multipleChoice = 0;
  for (const QVItems& item : records.items) multipleChoice += item.isMultipleChoice() ? 1 : 0;
  // Must be at least 1, as count - 1 picks the last display value: with 11 values, index 10.
  const auto count = static_cast<std::size_t>(header.displayCount);
  std::string html = "<h2>Analysis</h2>\n<table>\n";
  // The value is inserted as markup, which is why the project's name is escaped in the call.
  const auto row = [&html](std::string_view name, const std::string& value) {
    html += "<tr><th>" + std::string(name) + "</th><td>" + value + "</td></tr>\n";
  };
  row("Project file", escaped(context.projectName));
  row("Examinees", std::to_string(header.subjectCount));
  // Scale items are the remainder, so header.itemCount has to agree with records.items: 3 items
  // with 1 multiple choice leave 2 scale.
  row("Items", std::to_string(header.itemCount) + " (" + std::to_string(multipleChoice) + " multiple choice, " +
                   std::to_string(header.itemCount - multipleChoice) + " scale)");
  row("Options", std::to_string(header.optionTotal));
  row("Display values", std::to_string(header.displayCount) + ", standard normal scores from " +
                            number(header.normalPoints[0]) + " to " + number(header.normalPoints[count - 1]));
  row("Smoothing parameter", number(header.smoothing));
  row("Horizontal axis of the plots", std::string(scaleTitle(context.scale)));
  html += "</table>\n<h3>Reference values</h3>\n<table>\n";
  // Five numbered columns, so the rows line up only if each scale has five reference values.
  html += headerRow({"Scale", "1", "2", "3", "4", "5"});
  for (const DisplayScale scale : allDisplayScales) {
    html += "<tr>" + cell(std::string(scaleTitle(scale)));
    for (const float value : scaleArrays(header, scale).references) html += numberCell(number(value));
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// Takes logistics in parallel with items: entry i belongs to item i, so there must be at least one
// entry per item.
std::string itemsTable(const ProjectItems& items, std::span<const ItemLogistic> logistics) {
  std::string html = "<h2>Items</h2>\n<table>\n";
  html += headerRow({"Item", "Type", "Options", "Right answer", "Biserial", "3PL a", "3PL b", "3PL c"});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    html += "<tr>" + cell(link("#" + itemAnchor(i), escaped(itemName(item.record->label, i))));
    html += cell(item.multipleChoice() ? "multiple choice" : "scale");
    html += numberCell(std::to_string(item.optionCount()));
    // A scale item gets a blank cell and its key is not looked up; the cell itself is needed to
    // keep the columns aligned.
    html += cell(item.multipleChoice()
                     ? escaped(keyName(item))
                     : "");
    html += numberCell(number(item.record->biserial));
    // An item without fitted parameters gets three blank cells, so its row still has eight
    // columns.
    for (std::size_t k = 0; k < 3; ++k) html += numberCell(logistics[i] ? number((*logistics[i])[k]) : "");
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string optionsTable(const ItemView& item) {
  if (item.options.empty()) return "<p>This item has no options.</p>\n";
  std::string html = "<table>\n";
  html += headerRow({"Option", "Code", "Weight", "Normal a", "Normal b", "Normal c", "Expected score a",
                     "Expected score b", "Expected score c"});
  for (int o = 0; o < item.optionCount(); ++o) {
    const QVOptions& option = item.options[static_cast<std::size_t>(o)];
    // The key counts only for multiple choice, so no option of a scale item is marked as right.
    // Both numbers count from zero, while the row shows o + 1: key 1 marks the option shown as 2.
    const bool key = item.multipleChoice() && o == item.key();
    const std::string label = displayText(option.label);
    html += key ? "<tr class=\"key\">" : "<tr>";
    html += cell(std::to_string(o + 1) + (label.empty() ? "" : " " + escaped(label)) +
                 (key ? " (right answer)" : ""));
    html += cell(escaped(codeText(option.code)));
    html += numberCell(number(option.weight));
    // The coefficients follow the header's order, the three of the normal scale before the three
    // of the expected score.
    for (const float coefficient : option.quadCoefficients) html += numberCell(number(coefficient));
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string itemSection(const ProjectItems& items, std::size_t i, const PageContext& context) {
  const ItemView& item = items[i];
  std::string html = "<section class=\"item\" id=\"" + itemAnchor(i) + "\">\n<h3>" +
                     escaped(itemName(item.record->label, i)) + "</h3>\n";
  html += figuresOf(context, i);
  html += "<p>Logistic-quadratic coefficients of the option curves on the standard-normal and the "
          "expected-score scale; curves and standard errors in " +
          tableLink(itemStem(i, items.size()) + ".csv") + ".</p>\n";
  return html + optionsTable(item) + "</section>\n";
}

}  // namespace

std::string reportPage(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                       const PageContext& context) {
  const QVScale& header = records.header;
  const ProjectItems items(records.items, records.options);
  const std::string title1 = displayText(header.titleLine1);
  // Falls back to the project's name when the first title line shows no text, so that the title
  // and the main heading are not blank.
  const std::string title = title1.empty() ? context.projectName : title1;

  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Blocks loading anything but data: images and inline styles. The embedded plots and the style
  // element depend on these two exceptions; a new kind of resource would need its own.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
          "style-src 'unsafe-inline'\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // An empty icon keeps browsers from asking for a favicon next to the page.
  html += "<link rel=\"icon\" href=\"data:,\">\n";
  html += "<title>" + escaped(title) + "</title>\n<style>" + std::string(style) + "</style>\n</head>\n<body>\n";
  html += "<h1>" + escaped(title) + "</h1>\n";
  const std::string title2 = displayText(header.titleLine2);
  if (!title2.empty()) html += "<p class=\"subtitle\">" + escaped(title2) + "</p>\n";

  html += settingsSection(records, context);
  html += itemsTable(items, logistics);
  html += "<p>Tables: " + tableLink("parameters.csv") + " (every item and option), " +
          tableLink("scales.csv") + ", " + tableLink("references.csv") + ", " +
          tableLink("test-information.csv") + ".</p>\n";

  html += "<h2>The whole test</h2>\n" + figuresOf(context, std::nullopt);
  html += "<h2>Items one by one</h2>\n";
  // Goes through the items in the order of itemsTable, so index i gives the same anchor in both.
  for (std::size_t i = 0; i < items.size(); ++i) html += itemSection(items, i, context);

  html += "<footer>Made by " + escaped(context.generator) + " from " + escaped(context.projectName) +
          ".</footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace marlowen
