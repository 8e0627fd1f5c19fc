#include "import/raw_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace marlowen {
namespace {

constexpr std::size_t headSize = 1024;

std::string extensionOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

RawKind statistical(StatisticalFormat format) { return {RawFormat::statistical, format}; }

}  // namespace

RawKind rawKindOf(std::string_view head, const std::string& path) {
  // SAS data sets begin with 32 fixed bytes, 12 zeros first.
  static constexpr std::string_view sasMagic(
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xc2\xea\x81\x60\xb3\x14\x11\xcf\xbd\x92\x08\x00\x09\xc7\x31"
      "\x8c\x18\x1f\x10\x11",
      32);
  if (head.starts_with("$FL2") || head.starts_with("$FL3")) return statistical(StatisticalFormat::spss);
  if (head.starts_with("<stata_dta>")) return statistical(StatisticalFormat::stata);
  if (head.starts_with(sasMagic)) return statistical(StatisticalFormat::sas);
  if (head.starts_with("PK\x03\x04") || head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    return {RawFormat::workbook, StatisticalFormat::none};
  }
  const std::string extension = extensionOf(path);
  // A portable file names itself after 464 bytes of its character set,
  // give or take its line ends.
  if (head.substr(0, 600).find("SPSSPORT") != std::string_view::npos && extension == ".por") {
    return statistical(StatisticalFormat::spssPortable);
  }
  // Stata before version 13: the format's number (104 to 115), the byte
  // order (1 or 2), the file type 1 and a zero.
  if (head.size() >= 4 && head[0] >= 104 && head[0] <= 115 && (head[1] == 1 || head[1] == 2) && head[2] == 1 &&
      head[3] == 0 && extension == ".dta") {
    return statistical(StatisticalFormat::stata);
  }
  return {};
}

std::string statisticalExtension(const std::string& path) {
  const std::string extension = extensionOf(path);
  for (const char* known : {".sav", ".zsav", ".por", ".dta", ".sas7bdat"}) {
    if (extension == known) return extension;
  }
  return {};
}

std::string headOf(std::istream& in) {
  std::string head(headSize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  in.clear();
  in.seekg(0);
  return head;
}

}  // namespace marlowen
