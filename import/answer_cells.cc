#include "import/answer_cells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "import/import_request.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace marlowen {
namespace {

constexpr std::size_t chunk = 16;

// Where a scan of the cells stands between two chunks.
struct Scan {
  std::size_t taken = 0;      // answers written
  unsigned wrong = 0;         // not 0: the line has another shape
  bool lastWasOther = false;  // whether the byte before the chunk is in a cell
  char before;                // the byte before the chunk
};

// Checks a chunk's masks: `ends` marks the delimiters and the line feed,
// `codes` the bytes of the code range, `inLine` the bytes of the line.
// Every other byte must be a code and the last of its cell: the next byte
// ends the cell.
inline void check(Scan& scan, unsigned ends, unsigned codes, unsigned inLine) {
  const unsigned others = ~ends & inLine;
  scan.wrong |= others & ~codes;
  scan.wrong |= others & (others >> 1);
  if (scan.lastWasOther) scan.wrong |= others & 1;
  scan.lastWasOther = (others >> (chunk - 1)) != 0;
}

// The cells, 16 bytes at a time up to the line feed; near `readableEnd`
// in a copy.
class Chunks {
 public:
  Chunks(const char* cells, const char* lineEnd, const char* readableEnd)
      : cells_(cells), length_(static_cast<std::size_t>(lineEnd - cells) + 1), readableEnd_(readableEnd) {}

  // Goes on to the next chunk; false past the line feed.
  bool next() {
    start_ = bytes_ ? start_ + chunk : 0;
    if (start_ >= length_) return false;
    bytes_ = cells_ + start_;
    const std::size_t held = std::min(chunk, length_ - start_);
    inLine_ = held == chunk ? 0xFFFFu : (1u << held) - 1;
    if (static_cast<std::size_t>(readableEnd_ - bytes_) < chunk) {
      std::memcpy(copy_, bytes_, held);
      std::memset(copy_ + held, 0, chunk - held);
      bytes_ = copy_;
    }
    return true;
  }
  const char* bytes() const { return bytes_; }
  // A bit for each byte of the chunk that is in the line.
  unsigned inLine() const { return inLine_; }

 private:
  const char* cells_;
  std::size_t length_;  // with the line feed, which ends the last cell
  const char* readableEnd_;
  std::size_t start_ = 0;
  const char* bytes_ = nullptr;
  unsigned inLine_ = 0;
  char copy_[chunk];
};

// Whether a scan that has taken its chunks found the line's shape: the room
// behind `out` takes one chunk's cells too many, so a scan stops once more
// are taken than `count`.
inline bool fits(const Scan& scan, std::size_t count) { return scan.wrong == 0 && scan.taken == count; }

#ifdef __SSE2__
// What 16 bytes of cells hold: per byte a bit of `ends` (a delimiter or the
// line feed) and of `codes` (in the code range), and at each place the
// answer of a cell ending there: the byte before it, or an omitted answer
// where that byte ends a cell itself.
struct ChunkLook {
  unsigned ends;
  unsigned codes;
  __m128i answers;
};

[[gnu::always_inline]] inline ChunkLook lookAt(const char* bytes, char before, char delimiter, CodeRange codes,
                                               unsigned inLine) {
  const __m128i delimiters = _mm_set1_epi8(delimiter);
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i endsHere = _mm_or_si128(_mm_cmpeq_epi8(v, delimiters), _mm_cmpeq_epi8(v, lineFeeds));
  // In the range: (byte - first) does not exceed last - first, unsigned.
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(codes.first)));
  const __m128i beyond = _mm_subs_epu8(offset, _mm_set1_epi8(static_cast<char>(codes.last - codes.first)));
  const __m128i previous = _mm_or_si128(_mm_slli_si128(v, 1), _mm_cvtsi32_si128(static_cast<unsigned char>(before)));
  const __m128i previousEnds =
      _mm_or_si128(_mm_cmpeq_epi8(previous, delimiters), _mm_cmpeq_epi8(previous, lineFeeds));
  return {static_cast<unsigned>(_mm_movemask_epi8(endsHere)) & inLine,
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128()))),
          _mm_or_si128(_mm_and_si128(previousEnds, _mm_set1_epi8(omittedAnswer)),
                       _mm_andnot_si128(previousEnds, previous))};
}

bool takeBasic(const char* cells, const char* lineEnd, const char* readableEnd, std::size_t count, char delimiter,
               CodeRange codes, char* out) {
  Scan scan{.before = delimiter};
  for (Chunks chunks(cells, lineEnd, readableEnd); chunks.next();) {
    const ChunkLook look = lookAt(chunks.bytes(), scan.before, delimiter, codes, chunks.inLine());
    check(scan, look.ends, look.codes, chunks.inLine());
    if (look.ends == 0xAAAA || look.ends == 0x5555) {
      // Eight cells of one byte each, as most chunks hold: their answers
      // are every other byte.
      const __m128i picked = look.ends == 0xAAAA ? _mm_srli_epi16(look.answers, 8)
                                                 : _mm_and_si128(look.answers, _mm_set1_epi16(0x00FF));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + scan.taken), _mm_packus_epi16(picked, picked));
      scan.taken += 8;
    } else {
      alignas(16) char answerAt[chunk];
      _mm_store_si128(reinterpret_cast<__m128i*>(answerAt), look.answers);
      for (unsigned rest = look.ends; rest != 0; rest &= rest - 1) {
        out[scan.taken++] = answerAt[std::countr_zero(rest)];
      }
    }
    if (scan.taken > count) return false;
    scan.before = chunks.bytes()[chunk - 1];
  }
  return fits(scan, count);
}

// For each set of places among 8 (a byte of bits), the places in order: a
// byte shuffle that gathers them at the front, the rest made 0.
constexpr std::array<std::uint64_t, 256> gatherOrders = [] {
  std::array<std::uint64_t, 256> orders{};
  for (unsigned set = 0; set < 256; ++set) {
    std::uint64_t order = 0x8080808080808080ull;  // 0x80 (also with 8 added): a byte of 0
    unsigned next = 0;
    for (unsigned place = 0; place < 8; ++place) {
      if (set >> place & 1) {
        order &= ~(std::uint64_t{0xFF} << (8 * next));  // (the place, below 8)
        order |= std::uint64_t{place} << (8 * next);
        ++next;
      }
    }
    orders[set] = order;
  }
  return orders;
}();

// How many places each set of places among 8 holds (a table, since not
// every processor with a byte shuffle counts bits in one step).
constexpr std::array<unsigned char, 256> placeCounts = [] {
  std::array<unsigned char, 256> counts{};
  for (unsigned set = 0; set < 256; ++set) counts[set] = static_cast<unsigned char>(std::popcount(set));
  return counts;
}();

// Gathers the answers at the ends of cells with a byte shuffle, eight
// places at a time, without a branch.
[[gnu::target("ssse3")]] bool takeShuffled(const char* cells, const char* lineEnd, const char* readableEnd,
                                           std::size_t count, char delimiter, CodeRange codes, char* out) {
  Scan scan{.before = delimiter};
  const __m128i eight = _mm_set1_epi8(8);
  for (Chunks chunks(cells, lineEnd, readableEnd); chunks.next();) {
    const ChunkLook look = lookAt(chunks.bytes(), scan.before, delimiter, codes, chunks.inLine());
    check(scan, look.ends, look.codes, chunks.inLine());
    const unsigned low = look.ends & 0xFF;
    const unsigned high = look.ends >> 8;
    const __m128i lowOrder = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&gatherOrders[low]));
    const __m128i highOrder =
        _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&gatherOrders[high])), eight);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + scan.taken), _mm_shuffle_epi8(look.answers, lowOrder));
    scan.taken += placeCounts[low];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + scan.taken), _mm_shuffle_epi8(look.answers, highOrder));
    scan.taken += placeCounts[high];
    if (scan.taken > count) return false;
    scan.before = chunks.bytes()[chunk - 1];
  }
  return fits(scan, count);
}

// As takeShuffled, 32 bytes at a time.
[[gnu::target("avx2")]] bool takeWide(const char* cells, const char* lineEnd, const char* readableEnd,
                                      std::size_t count, char delimiter, CodeRange codes, char* out) {
  const auto length = static_cast<std::size_t>(lineEnd - cells) + 1;  // the line feed ends the last cell
  const __m256i delimiters = _mm256_set1_epi8(delimiter);
  const __m256i lineFeeds = _mm256_set1_epi8('\n');
  const __m256i first = _mm256_set1_epi8(static_cast<char>(codes.first));
  const __m256i span = _mm256_set1_epi8(static_cast<char>(codes.last - codes.first));
  const __m256i omitted = _mm256_set1_epi8(omittedAnswer);
  const __m256i eights = _mm256_set1_epi64x(0x0808080808080808ll);
  constexpr std::size_t wide = 32;
  char copy[wide];
  std::size_t taken = 0;
  std::uint32_t wrong = 0;
  bool lastWasOther = false;
  char before = delimiter;
  for (std::size_t start = 0; start < length; start += wide) {
    const char* bytes = cells + start;
    const std::size_t held = std::min(wide, length - start);
    if (static_cast<std::size_t>(readableEnd - bytes) < wide) {
      std::memcpy(copy, bytes, held);
      std::memset(copy + held, 0, wide - held);
      bytes = copy;
    }
    const std::uint32_t inLine = held == wide ? ~std::uint32_t{0} : (std::uint32_t{1} << held) - 1;
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const std::uint32_t ends =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, delimiters), _mm256_cmpeq_epi8(v, lineFeeds)))) &
        inLine;
    const __m256i beyond = _mm256_subs_epu8(_mm256_sub_epi8(v, first), span);
    const auto inRange =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(beyond, _mm256_setzero_si256())));
    // Every byte one place on, `before` first: its last byte comes in
    // through the lane the permutation puts below the bytes.
    const __m256i below = _mm256_permute2x128_si256(_mm256_set1_epi8(before), v, 0x21);
    const __m256i previous = _mm256_alignr_epi8(v, below, 15);
    const __m256i previousEnds =
        _mm256_or_si256(_mm256_cmpeq_epi8(previous, delimiters), _mm256_cmpeq_epi8(previous, lineFeeds));
    const __m256i answers = _mm256_blendv_epi8(previous, omitted, previousEnds);
    const std::uint32_t others = ~ends & inLine;
    wrong |= others & ~inRange;
    wrong |= others & (others >> 1);
    if (lastWasOther) wrong |= others & 1;
    lastWasOther = (others >> (wide - 1)) != 0;
    const unsigned sets[4] = {ends & 0xFF, ends >> 8 & 0xFF, ends >> 16 & 0xFF, ends >> 24};
    const __m256i orders = _mm256_add_epi8(
        _mm256_set_epi64x(static_cast<long long>(gatherOrders[sets[3]]), static_cast<long long>(gatherOrders[sets[2]]),
                          static_cast<long long>(gatherOrders[sets[1]]), static_cast<long long>(gatherOrders[sets[0]])),
        _mm256_and_si256(eights, _mm256_set_epi64x(-1, 0, -1, 0)));
    const __m256i gathered = _mm256_shuffle_epi8(answers, orders);
    const __m128i low = _mm256_castsi256_si128(gathered);
    const __m128i high = _mm256_extracti128_si256(gathered, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + taken), low);
    taken += placeCounts[sets[0]];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + taken), _mm_unpackhi_epi64(low, low));
    taken += placeCounts[sets[1]];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + taken), high);
    taken += placeCounts[sets[2]];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + taken), _mm_unpackhi_epi64(high, high));
    taken += placeCounts[sets[3]];
    if (taken > count) return false;
    before = bytes[wide - 1];
  }
  return wrong == 0 && taken == count;
}
#else
bool takeBasic(const char* cells, const char* lineEnd, const char* readableEnd, std::size_t count, char delimiter,
               CodeRange codes, char* out) {
  Scan scan{.before = delimiter};
  auto endsCell = [delimiter](char byte) { return byte == delimiter || byte == '\n'; };
  for (Chunks chunks(cells, lineEnd, readableEnd); chunks.next();) {
    unsigned ends = 0;
    unsigned inRange = 0;
    char before = scan.before;
    for (std::size_t at = 0; at < chunk; ++at) {
      const char byte = chunks.bytes()[at];
      const auto offset = static_cast<unsigned char>(static_cast<unsigned char>(byte) - codes.first);
      inRange |= static_cast<unsigned>(offset <= codes.last - codes.first) << at;
      if (endsCell(byte) && (chunks.inLine() >> at & 1)) {
        ends |= 1u << at;
        out[scan.taken++] = endsCell(before) ? omittedAnswer : before;
      }
      before = byte;
    }
    check(scan, ends, inRange, chunks.inLine());
    if (scan.taken > count) return false;
    scan.before = before;
  }
  return fits(scan, count);
}
#endif

}  // namespace

bool takeAnswerCells(const char* cells, const char* lineEnd, const char* readableEnd, std::size_t count,
                     char delimiter, CodeRange codes, char* out, CellGathering gathering) {
#ifdef __SSE2__
  static const bool canWiden = __builtin_cpu_supports("avx2");
  static const bool canShuffle = __builtin_cpu_supports("ssse3");
  if (gathering == CellGathering::widest && canWiden) {
    return takeWide(cells, lineEnd, readableEnd, count, delimiter, codes, out);
  }
  if (gathering != CellGathering::basic && canShuffle) {
    return takeShuffled(cells, lineEnd, readableEnd, count, delimiter, codes, out);
  }
#endif
  (void)gathering;
  return takeBasic(cells, lineEnd, readableEnd, count, delimiter, codes, out);
}

}  // namespace marlowen
