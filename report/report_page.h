#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/item_names.h"
#include "analysis/analysis_results.h"
#include "project/project_file.h"
#include "project/project_items.h"
#include "report/display_scale.h"
#include "report/group_report.h"
#include "report/item_report.h"

namespace marlowen {

// One plot as the report page shows it.
struct PageFigure {
  std::string title;
  std::string svg;                  // the whole SVG document, for a page that embeds it
  int width = 0;                    // its size in CSS pixels
  int height = 0;
  std::string svgFile;              // the plot's files, relative to the page
  std::string pngFile;              // empty: the plot has no PNG file
  std::optional<std::size_t> item;  // the item it shows (from 0); none for the whole test
};

// What the report page says besides the project's records.
struct PageContext {
  std::string projectName;  // the project file's name
  DisplayScale scale = DisplayScale::normal;  // the horizontal axis of the item plots
  std::string generator;    // the program and version that made the report
  std::span<const PageFigure> figures;
  const ItemReport* itemReport = nullptr;        // the item analysis; none: the page has no statistics
  const PageFigure* scoreDistribution = nullptr; // the plot of the observed test scores, if any
  const ShownLabels* labels = nullptr;           // the labels to show; none: the project's own
  bool itemPages = false;   // each item on a page of its own (see itemPage), not on this one
  const GroupReport* groups = nullptr;           // a group comparison: its section after the items table
};

// The report's HTML page (UTF-8), complete in itself: the test's titles, the
// analysis settings the project stores, the test score's statistics with the
// plot of the observed scores, a table of the items with their statistics,
// flags and fitted parameters that links to each item's section (sortable by
// any column with the page's own few lines of script, readable without), the
// plots of the whole test, then per item its plots, a table of its answers'
// statistics with its flags in words, and a table of its options' fitted
// coefficients, the right answer's marked as the fit's fixed reference. Every
// plot is embedded as a data URI, and a content security policy forbids
// loading anything else, so the page shows in full from a lone file without
// a network. Links to the plots' and tables' own files are plain links.
// The items' logistic parameters are `logistics` (storedResultsOf,
// one per item). With `context.itemPages` the items' sections are left out
// and the items table links to each item's own page instead, which keeps the
// page small for a project of many items. Requires `records` as reading a
// project file accepts them.
std::string reportPage(const ProjectRecords& records, std::span<const ItemLogistic> logistics,
                       const PageContext& context);

// The page of item `item` (from 0) alone, as a page beside reportPage's:
// the test's title, a link back to that page, then the item's plots (those
// of `context.figures` that show it), its answers' statistics and flags from
// `context.itemReport`, and the table of its options. Its plots are not
// embedded: each shows its SVG file (`PageFigure::svgFile`), which the
// browser loads when the plot nears the view, so the many item pages do not
// hold the plots a second time; the content security policy allows images
// from the page's own place and loads nothing else.
// Requires `records` as reportPage does and `item` < its number of items.
std::string itemPage(const ProjectRecords& records, const PageContext& context, std::size_t item);

// The name of item `item`'s own page among `itemCount` items, beside the
// report's page: "item-NNN.html" (see itemStem).
std::string itemPageName(std::size_t item, std::size_t itemCount);

// The labels the page shows: those of `context`, or without them the
// project's own, which are made into `own`. `items` are the project's.
const ShownLabels& pageLabels(const ProjectItems& items, const PageContext& context, ShownLabels& own);

// The item analysis the page shows: `context.itemReport`, or, without one,
// a report of none that says the answers were not given. Lives as long as
// `context.itemReport` does.
const ItemReport& shownItemReport(const PageContext& context);

// Pieces of the page as HTML fragments, for a report laid out on pages of
// its own (the PDF): the analysis settings with the reference values, the
// items table with the item analysis of `report`, and the options table of
// item `item` (from 0), items and options named by `labels` (pageLabels).
// Requires `records` as reading a project file accepts them.
std::string settingsHtml(const ProjectRecords& records, const PageContext& context);
std::string itemsHtml(const ProjectRecords& records, const ShownLabels& labels,
                      std::span<const ItemLogistic> logistics, const ItemReport& report);
std::string optionsHtml(const ProjectItems& items, const ShownLabels& labels, std::size_t item);

}  // namespace marlowen
