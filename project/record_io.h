#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// Field encodings shared by the project file's records: little-endian 32-bit
// integers and IEEE-754 single-precision reals, one-byte letters and booleans,
// and texts ended by one NUL byte. Reads leave the stream failed when the file
// ends inside a field; callers check the stream once after a record.
namespace marlowen::record_io {

std::int32_t readInt(std::istream& in);
float readFloat(std::istream& in);
char readByte(std::istream& in);

// Reads bytes up to and including the NUL terminator, or up to the end of the
// file. Keeps the first `capacity` characters; the rest of the text is consumed.
std::string readText(std::istream& in, std::size_t capacity);

template <std::size_t N>
void readFloats(std::istream& in, std::array<float, N>& values) {
  for (float& value : values) value = readFloat(in);
}
template <std::size_t N>
void readInts(std::istream& in, std::array<std::int32_t, N>& values) {
  for (std::int32_t& value : values) value = readInt(in);
}

void writeInt(std::ostream& out, std::int32_t value);
void writeFloat(std::ostream& out, float value);
void writeByte(std::ostream& out, char value);
// Writes the characters of `text`, then one NUL byte.
void writeText(std::ostream& out, const std::string& text);

template <std::size_t N>
void writeFloats(std::ostream& out, const std::array<float, N>& values) {
  for (float value : values) writeFloat(out, value);
}
template <std::size_t N>
void writeInts(std::ostream& out, const std::array<std::int32_t, N>& values) {
  for (std::int32_t value : values) writeInt(out, value);
}

}  // namespace marlowen::record_io
