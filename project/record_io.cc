/*
 * Encodes and decodes the single fields that the project's records are built from. Integers and
 * floats share one path through a 32-bit word, and failures are left in the stream's state for the
 * caller to check.
 */
#include "project/record_io.h"

#include <bit>
#include <cstring>

namespace marlowen::record_io {
namespace {

std::uint32_t readWord(std::istream& in) {
  // Bytes that a short read doesn't deliver stay zero, so the result is defined even when the
  // stream fails.
  unsigned char bytes[4] = {0, 0, 0, 0};
  in.read(reinterpret_cast<char*>(bytes), 4);
  // Shifting makes the result independent of the host's byte order: the bytes 3C 01 00 00 give
  // 316.
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
         std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
}

void writeWord(std::ostream& out, std::uint32_t word) {
  const char bytes[4] = {static_cast<char>(word & 0xff), static_cast<char>(word >> 8 & 0xff),
                         static_cast<char>(word >> 16 & 0xff),
                         static_cast<char>(word >> 24 & 0xff)};
  out.write(bytes, 4);
}

}  // namespace

std::int32_t readInt(std::istream& in) { return std::bit_cast<std::int32_t>(readWord(in)); }

float readFloat(std::istream& in) { return std::bit_cast<float>(readWord(in)); }

char readByte(std::istream& in) {
  char byte = 0;
  in.get(byte);
  return byte;
}

std::string readText(std::istream& in, std::size_t capacity) {
  std::string text;
  char byte = 0;
  // Characters beyond the capacity are still consumed, or the next field would start in the middle
  // of this text.
  while (in.get(byte) && byte != '\0') {
    if (text.size() < capacity) text.push_back(byte);
  }
  return text;
}

void writeInt(std::ostream& out, std::int32_t value) {
  writeWord(out, std::bit_cast<std::uint32_t>(value));
}

void writeFloat(std::ostream& out, float value) {
  writeWord(out, std::bit_cast<std::uint32_t>(value));
}

void writeByte(std::ostream& out, char value) { out.put(value); }

void writeText(std::ostream& out, const std::string& text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\0');
}

}  // namespace marlowen::record_io
