#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "import/import_request.h"

namespace marlowen {

// What a raw file holds, as far as its first bytes tell.
enum class RawFormat {
  text,         // CSV or fixed-width text
  statistical,  // see StatisticalFormat
  workbook,     // a spreadsheet workbook (zip or compound document), not text
};

struct RawKind {
  RawFormat format = RawFormat::text;
  StatisticalFormat statistical = StatisticalFormat::none;
};

// The kind of the file named `path` whose first bytes are `head` (at least
// the first 1,024 when the file is that long): told by the signatures of
// the formats, and for a portable SPSS file or an old Stata file without
// a sure signature by the name's extension too (.por, .dta).
RawKind rawKindOf(std::string_view head, const std::string& path);

// The extension of `path` when it names a statistical data file (".sav",
// ".zsav", ".por", ".dta", ".sas7bdat", in any case); empty otherwise.
std::string statisticalExtension(const std::string& path);

// Reads the first bytes of `in` for rawKindOf and puts it back at its start.
std::string headOf(std::istream& in);

}  // namespace marlowen
