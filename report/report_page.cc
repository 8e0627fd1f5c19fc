/*
 * Builds a test report as HTML text by appending fragments to strings, from the project's records,
 * fitted parameters and a page context. Small helpers make cells, links and figures; section
 * builders combine them, and reportPage and itemPage set the sections between pageStart, which
 * leaves the body open, and pageEnd, which closes it. Project text is escaped where it enters the
 * HTML, while the helpers insert ready HTML unchanged. Labels and the item report are resolved
 * first, with fallbacks when the context has none, and then passed by reference to the sections.
 * The fragment functions reuse the same section builders without the page frame.
 */
#include "report/report_page.h"

#include <string_view>

#include "analysis/item_names.h"
#include "number_text/number_writing.h"
#include "project/project_items.h"
#include "report/base64.h"
#include "report/html_text.h"
#include "report/item_statistics_html.h"
#include "report/report_layout.h"

namespace marlowen {
namespace {

// The row and cell builders below write the class names used here (number, key, flagged,
// reference, sortable, item), so rename them in both places. As a raw string it hands the
// backslashes of the arrow escapes to CSS unchanged.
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
tr.flagged td:first-child { border-left: 4px solid #d55e00; }
td.reference { color: #666; font-style: italic; }
table.sortable { font-size: 0.85em; display: block; overflow-x: auto; }
table.sortable th { cursor: pointer; }
table.sortable th[aria-sort=ascending]::after { content: " \25B2"; }
table.sortable th[aria-sort=descending]::after { content: " \25BC"; }
figure { margin: 1em 0 1.6em; }
figure img { max-width: 100%; height: auto; border: 1px solid #ddd; }
figcaption { font-size: 0.9em; color: #444; }
section.item { border-top: 2px solid #ccc; margin-top: 2em; }
footer { margin-top: 3em; font-size: 0.85em; color: #666; }
)";

// A number as the main result file prints it: 6 significant digits; for
// settings, which are given, not estimated.
std::string number(double value) { return realText(value); }

// Estimates rounded for reading (the CSV tables keep every digit): a
// probability or correlation to 3 decimals, a coefficient or a value on a
// scale to 3 significant digits.
std::string probability(double value) { return fixedText(value, 3); }
std::string coefficient(double value) { return significantText(value, 3); }

// The argument goes in as HTML, not as text: callers escape project text first, as itemsTable does
// with the key's name. The same holds for numberCell and headerRow.
std::string cell(const std::string& html) { return "<td>" + html + "</td>"; }
std::string numberCell(const std::string& text) { return "<td class=\"number\">" + text + "</td>"; }
std::string headerRow(std::initializer_list<std::string_view> names) {
  std::string row = "<tr>";
  for (const std::string_view name : names) row += "<th>" + std::string(name) + "</th>";
  return row + "</tr>\n";
}
// The target is escaped here for its attribute, but `html` is inserted as given, so the caller has
// to escape a plain name.
std::string link(const std::string& target, const std::string& html) {
  return "<a href=\"" + escapedHtml(target) + "\">" + html + "</a>";
}

// Not zero-padded, unlike itemStem: item 6 gives "item-7". The section's id and the links to it
// both come from here, which keeps them matching.
std::string itemAnchor(std::size_t item) { return "item-" + std::to_string(item + 1); }

// Requires a key that is a valid index from 0 into the item's options, so call it for multiple
// choice items. The name comes back unescaped.
std::string keyName(const ItemView& item, std::size_t index, const ShownLabels& labels) {
  const auto key = static_cast<std::size_t>(item.key());
  return shownOptionName(labels, index, key, item.options[key].code);
}

// `path`, a file's path relative to the page, as a URL: every byte but
// letters, digits, "-._~" and "/" percent-encoded, so that no name can
// read as a query, a fragment or another scheme.
std::string relativeUrl(std::string_view path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : path) {
    // Unsigned, because a plain char may be negative for bytes above 127, and the shift below
    // would then give a negative index into `hex`.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        std::string_view("-._~/").find(c) != std::string_view::npos) {
      url += c;
    } else {
      // The high four bits and then the low four pick the two digits: a space, 0x20, becomes
      // "%20", and a colon, 0x3A, becomes "%3A". A UTF-8 letter of two bytes becomes two such
      // groups.
      url += {'%', hex[byte >> 4], hex[byte & 15]};
    }
  }
  return url;
}

// Takes a raw path, not a URL: an already encoded "%20" would be encoded again to "%2520".
std::string fileLink(const std::string& path, const std::string& html) { return link(relativeUrl(path), html); }

// A plot with its caption and links to its files. Embedded, its SVG is in
// the page as a data URI; otherwise the page shows the SVG file beside it,
// loaded when it nears the view.
std::string figureHtml(const PageFigure& figure, bool embedded) {
  // Base64 text has no quotes, ampersands or angle brackets, so the embedded form needs no
  // escaping inside the attribute. The file path is percent-encoded first and then escaped.
  const std::string image = embedded ? "src=\"data:image/svg+xml;base64," + base64Encode(figure.svg) + "\""
                                     : "src=\"" + escapedHtml(relativeUrl(figure.svgFile)) + "\" loading=\"lazy\"";
  // Stating width and height lets the browser reserve the plot's space before a lazily loaded
  // image arrives, so the text does not jump.
  return "<figure>\n<img " + image + " alt=\"" + escapedHtml(figure.title) + "\" width=\"" +
         std::to_string(figure.width) + "\" height=\"" + std::to_string(figure.height) + "\">\n<figcaption>" +
         escapedHtml(figure.title) + " &middot; " + fileLink(figure.svgFile, "SVG") +
         (figure.pngFile.empty() ? "" : " &middot; " + fileLink(figure.pngFile, "PNG")) + "</figcaption>\n</figure>\n";
}

// Compares optionals: std::nullopt equals just another empty one and so selects the plots of the
// whole test, while item 0 is a value and is not confused with it. Plots keep their order in the
// context.
std::string figuresOf(const PageContext& context, std::optional<std::size_t> item, bool embedded) {
  std::string html;
  for (const PageFigure& figure : context.figures) {
    if (figure.item == item) html += figureHtml(figure, embedded);
  }
  return html;
}

std::string tableLink(const std::string& name) {
  return fileLink(std::string(tablesFolder) + "/" + name, escapedHtml(name));
}

std::string settingsSection(const ProjectRecords& records, const PageContext& context) {
  const QVScale& header = records.header;
  int multipleChoice = 0;
  for (const QVItems& item : records.items) multipleChoice += item.isMultipleChoice() ? 1 : 0;
  // Relies on displayCount being at least 1: the last display value is read at count - 1, and the
  // unsigned subtraction would wrap around at 0.
  const auto count = static_cast<std::size_t>(header.displayCount);
  std::string html = "<h2>Analysis</h2>\n<table>\n";
  // Appends straight to `html`, with the value as ready HTML, which is why the project name is
  // escaped before it is passed.
  const auto row = [&html](std::string_view name, const std::string& value) {
    html += "<tr><th>" + std::string(name) + "</th><td>" + value + "</td></tr>\n";
  };
  row("Project file", escapedHtml(context.projectName));
  row("Examinees", std::to_string(header.subjectCount));
  row("Items", std::to_string(header.itemCount) + " (" + std::to_string(multipleChoice) + " multiple choice, " +
                   std::to_string(header.itemCount - multipleChoice) + " scale)");
  row("Options", std::to_string(header.optionTotal));
  row("Display values", std::to_string(header.displayCount) + ", standard normal scores from " +
                            number(header.normalPoints[0]) + " to " + number(header.normalPoints[count - 1]));
  row("Smoothing parameter", number(header.smoothing));
  row("Horizontal axis of the plots", std::string(scaleTitle(context.scale)));
  html += "</table>\n<h3>Reference values</h3>\n";
  html += "<p>The dotted lines of the plots, named as their legends name them.</p>\n<table>\n";
  // One label column and five percentages: the loop below writes the scale's name and then its
  // references in stored order, so headings and references must change together.
  html += headerRow({"Reference values", "5%", "25%", "50%", "75%", "95%"});
  for (const DisplayScale scale : allDisplayScales) {
    html += "<tr>" + cell(std::string(referenceName(scale)) + " " + std::string(referencePercents));
    for (const float value : scaleArrays(header, scale).references) html += numberCell(coefficient(value));
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// Where the items table links item `i` to: its own page, or its section
// further down the same page.
std::string itemTarget(std::size_t i, std::size_t itemCount, bool itemPages) {
  // For item 0 of 12 this is "item-001.html" or "#item-1". The flag must agree with whether the
  // page holds the item sections, or the fragment has no target.
  return itemPages ? itemPageName(i, itemCount) : "#" + itemAnchor(i);
}

// `logistics` and `labels` are read by item index and must cover the items. The row's cells have
// to follow the order of the headings, since nothing else ties them together.
std::string itemsTable(const ProjectItems& items, const ShownLabels& labels,
                       std::span<const ItemLogistic> logistics, const ItemReport& report, bool itemPages) {
  std::string html = "<h2>Items</h2>\n";
  if (report.analysis) {
    html += "<p>Flagged items are marked at the left; a heading sorts the table by its column.</p>\n";
  }
  html += "<table class=\"sortable\">\n<thead><tr>";
  std::vector<std::string_view> headings = {"Item", "Type", "Options", "Right answer"};
  // These columns are filled by itemStatisticsCells below, which gets the same report so that
  // headings and cells agree.
  for (const std::string_view heading : itemStatisticsHeadings(report)) headings.push_back(heading);
  for (const std::string_view heading : {"3PL a", "3PL b", "3PL c"}) headings.push_back(heading);
  for (const std::string_view heading : headings) html += "<th>" + std::string(heading) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    html += itemFlagged(report, i) ? "<tr class=\"flagged\">" : "<tr>";
    // The cell shows the item's name but carries its place from 1 in data-sort, so the project's
    // order can be told from the row whatever the names are.
    html += "<td data-sort=\"" + std::to_string(i + 1) + "\">" +
            link(itemTarget(i, items.size(), itemPages), escapedHtml(shownItemName(labels, i))) + "</td>";
    html += cell(item.multipleChoice() ? "multiple choice" : "scale");
    html += numberCell(std::to_string(item.optionCount()));
    // A scale item has no right answer to look up; its empty cell keeps the later columns in line.
    html += cell(item.multipleChoice()
                     ? escapedHtml(keyName(item, i, labels))
                     : "");
    html += itemStatisticsCells(report, i);
    for (std::size_t k = 0; k < 3; ++k) {
      // Picks one of two functions with the same signature. As k runs over a, b and c, 1.2345 for
      // a reads 1.23, while 0.2134 for c reads 0.213.
      const auto text = k == 2 ? probability : coefficient;  // c is the guessing probability
      // An item without fitted parameters still gets its three cells, left empty.
      html += numberCell(logistics[i] ? text((*logistics[i])[k]) : "");
    }
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

// `labels` needs an entry for each option of the item, empty where the option has no label.
std::string optionsTable(const ItemView& item, const std::vector<std::string>& labels) {
  if (item.options.empty()) return "<p>This item has no options.</p>\n";
  std::string html = "<table>\n";
  // The coefficient loop below writes the values in the order quadCoefficients stores them, so
  // these last six headings must keep that order.
  html += headerRow({"Option", "Code", "Weight", "Normal a", "Normal b", "Normal c", "Expected score a",
                     "Expected score b", "Expected score c"});
  for (int o = 0; o < item.optionCount(); ++o) {
    const QVOptions& option = item.options[static_cast<std::size_t>(o)];
    // The key is compared just for multiple choice items, so no option of a scale item is marked
    // as right.
    const bool key = item.multipleChoice() && o == item.key();
    const std::string& label = labels[static_cast<std::size_t>(o)];
    html += key ? "<tr class=\"key\">" : "<tr>";
    // Option 1 labelled "Paris" reads "2 Paris (right answer)" when it is the key; without a label
    // it reads "2 (right answer)".
    html += cell(std::to_string(o + 1) + (label.empty() ? "" : " " + escapedHtml(label)) +
                 (key ? " (right answer)" : ""));
    html += cell(escapedHtml(codeText(option.code)));
    html += numberCell(number(option.weight));
    // The fit holds the right answer's coefficients fixed; the others are
    // log-odds against it.
    for (const float value : option.quadCoefficients) {
      html += key ? "<td class=\"number reference\" title=\"fixed reference of the fit\">" + coefficient(value) + "</td>"
                  : numberCell(coefficient(value));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// Item `i`'s section, its plots embedded or shown from their files.
std::string itemSection(const ProjectItems& items, std::size_t i, const ShownLabels& labels,
                        const PageContext& context, const ItemReport& report, bool embedded) {
  const ItemView& item = items[i];
  // The id is what "#item-N" links from the items table jump to.
  std::string html = "<section class=\"item\" id=\"" + itemAnchor(i) + "\">\n<h3>" +
                     escapedHtml(shownItemName(labels, i)) + "</h3>\n";
  html += figuresOf(context, i, embedded);
  html += itemAnswersHtml(report, item, i, &labels);
  // The item's table is linked by its stem: item 6 of 40 gives "tables/item-007.csv". The file has
  // to be written with the same item count, because the count sets the padding.
  html += "<p>Logistic-quadratic coefficients of the option curves on the standard-normal and the "
          "expected-score scale, rounded to 3 significant digits; every digit, the curves and the standard errors "
          "in " +
          tableLink(itemStem(i, items.size()) + ".csv") + " and " + tableLink("parameters.csv") + ".";
  // Said just where optionsTable can mark a key row; a scale item has no fixed reference to
  // explain.
  if (item.multipleChoice() && item.optionCount() > 0) {
    html += " The right answer's coefficients (in italics) are not estimated: the fit holds them fixed as the "
            "reference the other options' log-odds are measured against.";
  }
  html += "</p>\n";
  return html + optionsTable(item, labels.options[i]) + "</section>\n";
}

// The page's title: the test's first title line, or the project's name.
std::string pageTitle(const ProjectRecords& records, const PageContext& context) {
  // Returns plain text; pageStart does the escaping, so escaping here would show entities to the
  // reader.
  const std::string title1 = displayText(records.header.titleLine1);
  return title1.empty() ? context.projectName : title1;
}

// A page up to its first heading, `heading`, under the title `title`. Its
// images are data URIs, or with `imageFiles` files beside the page: nothing
// else may load.
std::string pageStart(const std::string& title, const std::string& heading, bool imageFiles) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // A policy in a meta element governs what follows it, so it stands ahead of the icon, the style
  // and the body. The inline permissions are needed because the page's style and script are
  // written into it.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src " +
          std::string(imageFiles ? "'self' data:" : "data:") +
          "; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // An empty data icon keeps the browser from requesting a favicon of its own accord.
  html += "<link rel=\"icon\" href=\"data:,\">\n";
  // The style goes in unescaped, since browsers do not decode entities inside a style element.
  html += "<title>" + escapedHtml(title) + "</title>\n<style>" + std::string(style) + "</style>\n</head>\n<body>\n";
  return html + "<h1>" + escapedHtml(heading) + "</h1>\n";
}

// A page's end; `script` is the page's own script, if any.
std::string pageEnd(const PageContext& context, std::string_view script) {
  // The script is inserted unescaped and so must not contain a closing script tag. An empty one
  // leaves the element out.
  return "<footer>Made by " + escapedHtml(context.generator) + " from " + escapedHtml(context.projectName) +
         ".</footer>\n" + (script.empty() ? "" : "<script>" + std::string(script) + "</script>\n") +
         "</body>\n</html>\n";
}

}  // namespace

std::string itemPageName(std::size_t item, std::size_t itemCount) { return itemStem(item, itemCount) + ".html"; }

const ItemReport& shownItemReport(const PageContext& context) {
  // Built on the first call and kept until the program ends, so the fallback can be returned by
  // reference. Both branches below are const objects of one type, so nothing is copied.
  static const ItemReport noStatistics = [] {
    ItemReport none;
    none.missing = "the report was made without the answers";
    return none;
  }();
  return context.itemReport ? *context.itemReport : noStatistics;
}

std::string settingsHtml(const ProjectRecords& records, const PageContext& context) {
  return settingsSection(records, context);
}

// The result may refer to `own`, so the caller must keep `own` alive as long as it uses the
// labels. `own` is left untouched when the context has labels.
const ShownLabels& pageLabels(const ProjectItems& items, const PageContext& context, ShownLabels& own) {
  if (context.labels) return *context.labels;
  own = shownLabels(items, nullptr);
  return own;
}

std::string itemsHtml(const ProjectRecords& records, const ShownLabels& labels,
                      std::span<const ItemLogistic> logistics, const ItemReport& report) {
  // The temporary ProjectItems lives until the string is complete. With false for item pages, the
  // names link to "#item-N", so the document that takes this fragment has to supply those ids.
  return itemsTable(ProjectItems(records.items, records.options), labels, logistics, report, false);
}

// `item` must be below the number of items; it indexes both the items and their labels unchecked.
std::string optionsHtml(const ProjectItems& items, const ShownLabels& labels, std::size_t item) {
  return optionsTable(items[item], labels.options[item]);
}

std::string reportPage(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                       const PageContext& context) {
  const QVScale& header = records.header;
  const ProjectItems items(records.items, records.options);
  ShownLabels own;
  const ShownLabels& labels = pageLabels(items, context, own);
  const std::string title = pageTitle(records, context);

  // False, because the plots on this page are embedded, so the policy can refuse image files.
  std::string html = pageStart(title, title, false);
  const std::string title2 = displayText(header.titleLine2);
  if (!title2.empty()) html += "<p class=\"subtitle\">" + escapedHtml(title2) + "</p>\n";

  const ItemReport& report = shownItemReport(context);
  html += settingsSection(records, context);
  // The score plot comes from its own context field, not from `figures`; without it an empty
  // string is passed.
  html += testSummaryHtml(report, context.scoreDistribution ? figureHtml(*context.scoreDistribution, true) : "");
  html += flagRulesHtml(report);
  html += itemsTable(items, labels, logistics, report, context.itemPages);
  // The two statistics tables are linked just when there is an analysis to fill them.
  html += "<p>Tables: " + tableLink("parameters.csv") + " (every item and option), " + tableLink("curves.csv") +
          " (every option curve, one row per option and display value), " +
          (report.analysis ? tableLink("item-statistics.csv") + " and " + tableLink("option-statistics.csv") +
                                 " (the item analysis), "
                           : "") +
          tableLink("scales.csv") + ", " + tableLink("references.csv") + ", " +
          tableLink("test-information.csv") + ".</p>\n";
  if (context.groups) {
    // The group section gets its links from itemTarget too, so they lead to the same place as
    // those of the items table.
    html += groupReportHtml(*context.groups, labels,
                            [&](std::size_t i) { return itemTarget(i, items.size(), context.itemPages); });
  }

  html += "<h2>The whole test</h2>\n" + figuresOf(context, std::nullopt, true);
  // Tests the same flag that itemTarget received above: sections are written exactly when the
  // links are fragments of this page.
  if (!context.itemPages) {
    html += "<h2>Items one by one</h2>\n";
    for (std::size_t i = 0; i < items.size(); ++i) html += itemSection(items, i, labels, context, report, true);
  }
  return html + pageEnd(context, tableSortingScript());
}

std::string itemPage(const ProjectRecords& records, const PageContext& context, std::size_t item) {
  const ProjectItems items(records.items, records.options);
  ShownLabels own;
  const ShownLabels& labels = pageLabels(items, context, own);
  const std::string title = pageTitle(records, context);
  // True goes together with the false passed to itemSection below: its plots are files, which the
  // policy would block otherwise. The dash is written as an escape and must come out as UTF-8, the
  // charset the page declares.
  std::string html = pageStart(shownItemName(labels, item) + " \u2013 " + title, title, true);
  // A bare file name, so the page must lie in the same folder as the report's main page.
  html += "<p>" + link(std::string(reportPageName), "All items and the whole test") + "</p>\n";
  return html + itemSection(items, item, labels, context, shownItemReport(context), false) + pageEnd(context, {});
}

}  // namespace marlowen
