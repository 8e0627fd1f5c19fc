#include "import/answer_cells.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "import/import_request.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace marlowen {
namespace {

constexpr std::size_t chunk = 16;

// What a look at 16 bytes of a line finds: per byte, a bit.
struct ChunkMasks {
  unsigned ends = 0;   // a delimiter or the line feed: the end of a cell
  unsigned codes = 0;  // a byte of the code range
};

#ifdef __SSE2__
// Looks at the 16 bytes at `bytes` (`before` is the byte before them) and
// writes the answers of the cells that end among them to `out`; returns
// the masks and adds the number of answers to `taken`.
ChunkMasks takeChunk(const char* bytes, char before, char delimiter, CodeRange codes, unsigned inLine, char* out,
                     std::size_t& taken) {
  const __m128i delimiters = _mm_set1_epi8(delimiter);
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i endsHere = _mm_or_si128(_mm_cmpeq_epi8(v, delimiters), _mm_cmpeq_epi8(v, lineFeeds));
  // In the range: (byte - first) does not exceed last - first, unsigned.
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(codes.first)));
  const __m128i beyond = _mm_subs_epu8(offset, _mm_set1_epi8(static_cast<char>(codes.last - codes.first)));
  ChunkMasks masks;
  masks.ends = static_cast<unsigned>(_mm_movemask_epi8(endsHere)) & inLine;
  masks.codes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())));
  // At each place, the answer of a cell ending there: the byte before it,
  // or an omitted answer where that byte ends a cell itself.
  const __m128i previous = _mm_or_si128(_mm_slli_si128(v, 1), _mm_cvtsi32_si128(static_cast<unsigned char>(before)));
  const __m128i previousEnds = _mm_or_si128(_mm_cmpeq_epi8(previous, delimiters), _mm_cmpeq_epi8(previous, lineFeeds));
  const __m128i answers = _mm_or_si128(_mm_and_si128(previousEnds, _mm_set1_epi8(omittedAnswer)),
                                       _mm_andnot_si128(previousEnds, previous));
  // Most chunks hold eight cells of one byte each: their answers are every
  // other byte.
  if (masks.ends == 0xAAAA || masks.ends == 0x5555) {
    const __m128i picked = masks.ends == 0xAAAA ? _mm_srli_epi16(answers, 8)
                                                : _mm_and_si128(answers, _mm_set1_epi16(0x00FF));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + taken), _mm_packus_epi16(picked, picked));
    taken += 8;
    return masks;
  }
  alignas(16) char answerAt[chunk];
  _mm_store_si128(reinterpret_cast<__m128i*>(answerAt), answers);
  for (unsigned rest = masks.ends; rest != 0; rest &= rest - 1) out[taken++] = answerAt[std::countr_zero(rest)];
  return masks;
}
#else
bool endsCell(char byte, char delimiter) { return byte == delimiter || byte == '\n'; }

ChunkMasks takeChunk(const char* bytes, char before, char delimiter, CodeRange codes, unsigned inLine, char* out,
                     std::size_t& taken) {
  ChunkMasks masks;
  for (std::size_t at = 0; at < chunk; ++at) {
    const char byte = bytes[at];
    const auto offset = static_cast<unsigned char>(static_cast<unsigned char>(byte) - codes.first);
    masks.codes |= static_cast<unsigned>(offset <= codes.last - codes.first) << at;
    if (endsCell(byte, delimiter) && (inLine >> at & 1)) {
      masks.ends |= 1u << at;
      out[taken++] = endsCell(before, delimiter) ? omittedAnswer : before;
    }
    before = byte;
  }
  return masks;
}
#endif

}  // namespace

bool takeAnswerCells(const char* cells, const char* lineEnd, const char* readableEnd, std::size_t count,
                     char delimiter, CodeRange codes, char* out) {
  const auto length = static_cast<std::size_t>(lineEnd - cells) + 1;  // the line feed ends the last cell
  char copy[chunk];
  std::size_t taken = 0;
  unsigned wrong = 0;
  bool lastWasOther = false;  // whether the byte before the chunk is in a cell
  char before = delimiter;    // the first cell starts after a delimiter (or at the line's start)
  for (std::size_t start = 0; start < length; start += chunk) {
    const char* bytes = cells + start;
    const std::size_t held = std::min(chunk, length - start);
    if (static_cast<std::size_t>(readableEnd - bytes) < chunk) {
      // The end of what may be read: the chunk is looked at in a copy.
      std::memcpy(copy, bytes, held);
      std::memset(copy + held, 0, chunk - held);
      bytes = copy;
    }
    const unsigned inLine = held == chunk ? 0xFFFFu : (1u << held) - 1;
    const ChunkMasks masks = takeChunk(bytes, before, delimiter, codes, inLine, out, taken);
    // Every byte of a cell is a code and the cell's last: the next byte ends it.
    const unsigned others = ~masks.ends & inLine;
    wrong |= others & ~masks.codes;
    wrong |= others & (others >> 1);
    if (lastWasOther) wrong |= others & 1;
    // The room behind `out` takes one chunk's cells too many.
    if (taken > count) return false;
    lastWasOther = (others >> (chunk - 1)) != 0;
    before = bytes[chunk - 1];
  }
  return wrong == 0 && taken == count;
}

}  // namespace marlowen
