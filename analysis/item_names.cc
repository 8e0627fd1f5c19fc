/*
 * Turns the label bytes and answer codes of a project into the UTF-8 names shown to users. Bytes
 * that are not valid UTF-8 are read as Windows-1252, control characters become blanks and
 * surrounding blanks are dropped from labels. shownLabels prepares the labels of a project's items
 * and options once for later naming, while itemName and optionName start from a raw label; both
 * ways give options the same form through namedOption.
 */
#include "analysis/item_names.h"

#include <array>
#include <cstdint>

#include "project/utf8_text.h"

namespace marlowen {
namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones map to the C1 control of
// the same number, as web browsers decode them.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one to three bytes, which covers code points up to 0xFFFF; the callers pass single bytes
// or entries of the 16-bit table. 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | point >> 6));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | point >> 12));
    out.push_back(static_cast<char>(0x80 | (point >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

// A UTF-8 label as shown: control characters as blanks, no blanks around it.
std::string trimmed(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast matters where char is signed: the bytes of multibyte characters would be negative,
    // pass the test for below 0x20 and turn into blanks.
    if (static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

}  // namespace

std::string utf8FromProjectText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  if (isUtf8(bytes)) {
    for (const char c : bytes) out.push_back(static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F ? ' ' : c);
    return out;
  }
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out.push_back(' ');
    } else if (byte >= 0x80 && byte < 0xA0) {
      appendUtf8(out, upperControls[byte - 0x80]);
    } else {
      // Bytes from 0xA0 have the same number in Unicode: 0xE9 becomes C3 A9.
      appendUtf8(out, byte);
    }
  }
  return out;
}

std::string displayText(std::string_view bytes) {
  const std::string text = utf8FromProjectText(bytes);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::string codeText(char code) {
  const auto byte = static_cast<std::uint8_t>(code);
  // Blanks, control characters and bytes from 0x7F are written in hex, so a blank reads 0x20
  // instead of vanishing in the text.
  if (byte > 0x20 && byte < 0x7F) return std::string(1, code);
  constexpr char digits[] = "0123456789ABCDEF";
  return {'0', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

namespace {

// An option named by its shown label and its code, the code said once when
// the label is the code alone.
std::string namedOption(const std::string& text, char code, std::size_t index) {
  const std::string codeName = codeText(code);
  if (text == codeName) return text;
  // A third option with code C and no label becomes "Option 3 (C)"; with the label "no" it is "no
  // (C)".
  return (text.empty() ? "Option " + std::to_string(index + 1) : text) + " (" + codeName + ")";
}

}  // namespace

std::string itemName(std::string_view label, std::size_t index) {
  const std::string text = displayText(label);
  return "Item " + std::to_string(index + 1) + (text.empty() ? "" : ": " + text);
}

std::string optionName(std::string_view label, char code, std::size_t index) {
  return namedOption(displayText(label), code, index);
}

ShownLabels shownLabels(const ProjectItems& items, const std::vector<ItemText>* full) {
  ShownLabels labels;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemView& item = items[i];
    // `names` comes from the project record even when `full` is given, so it can differ from
    // `items`.
    labels.names.push_back(displayText(item.record->label));
    // `full`, when given, needs an entry for each item and option in project order.
    labels.items.push_back(full ? trimmed((*full)[i].label) : displayText(item.record->label));
    std::vector<std::string>& options = labels.options.emplace_back();
    for (std::size_t k = 0; k < item.options.size(); ++k) {
      options.push_back(full ? trimmed((*full)[i].options[k].label) : displayText(item.options[k].label));
    }
  }
  return labels;
}

std::string shownItemName(const ShownLabels& labels, std::size_t item) {
  const std::string& text = labels.items[item];
  return "Item " + std::to_string(item + 1) + (text.empty() ? "" : ": " + text);
}

std::string shownOptionName(const ShownLabels& labels, std::size_t item, std::size_t option, char code) {
  return namedOption(labels.options[item][option], code, option);
}

}  // namespace marlowen
