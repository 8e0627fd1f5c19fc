#pragma once

#include <string>
#include <vector>

namespace marlowen {

// One entry of a PDF document's outline (its bookmarks): a title and the page
// it leads to, from 0.
struct PdfBookmark {
  std::string title;  // UTF-8
  int page = 0;
};

// `pdf`, a whole PDF document, with `bookmarks` as its outline, in the given
// order and all on one level, and set to open with the outline shown.
// Bookmarks whose page the document lacks are left out. Empty when `pdf`
// cannot be read as a PDF document.
std::string withOutline(const std::string& pdf, const std::vector<PdfBookmark>& bookmarks);

}  // namespace marlowen
