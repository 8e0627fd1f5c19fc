#pragma once

#include <cstdint>
#include <istream>
#include <string_view>

// The fixed facts of the project file format, shared by every reader and
// writer of project files.
namespace marlowen {

// Every project file begins with this text and one NUL byte.
inline constexpr std::string_view magicLine = "Quivarel .qv file";
inline constexpr int magicLength = 17;

// Offset of the header record, behind the identification text and its NUL
// byte, which no record writer ever touches.
inline constexpr std::int32_t firstRecordOffset = magicLength + 1;

// Length of every per-display-value array in the file, and so the most
// display values an analysis can use.
inline constexpr int maxDisplayCount = 101;

// The most options one item can have: the item record holds one extra
// integer per option in a buffer of this size.
inline constexpr int maxOptionsPerItem = 20;

// Reads the first `firstRecordOffset` bytes of `in` and returns whether the
// first `magicLength` of them are `magicLine` (case matters; the byte after
// it is not looked at). Leaves `in` behind the bytes read.
bool hasIdentificationText(std::istream& in);

}  // namespace marlowen
