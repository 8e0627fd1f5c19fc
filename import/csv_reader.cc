/*
 * Splits delimited text into records and cells over a BlockBuffer. The first call of next()
 * settles the delimiter, from the caller, a `sep=` line or the first record, and fills the table
 * of byte kinds. Each call then finds one record: a line without quotes and carriage returns is
 * only measured, and cells() splits it on demand, while any other goes through parseRecord() at
 * once. The cells point into the buffer or into unquoted_, so they hold only until next() is
 * called again.
 */
#include "import/csv_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "import/text_fields.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace marlowen {
namespace {

// The first line feed among the `size` bytes at `data`, or null; `quoted`
// tells whether a quote or a carriage return comes before it (among all
// the bytes when there is none), when the line needs the general parse.
const char* findLineEnd(const char* data, std::size_t size, bool& quoted) {
#ifdef __SSE2__
  // One pass for the three bytes, sixteen at a time.
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i quotes = _mm_set1_epi8('"');
  const __m128i returns = _mm_set1_epi8('\r');
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeeds)));
    const auto special = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, returns))));
    if (ends != 0) {
      // ends ^ (ends - 1) sets the bits up to and including the lowest line feed, so that a quote
      // in a later line does not count. With line feeds at 2 and 5, ends is 36, and 36 ^ 35 = 7
      // covers bytes 0 to 2.
      quoted = quoted || (special & (ends ^ (ends - 1))) != 0;
      return data + at + std::countr_zero(ends);
    }
    quoted = quoted || special != 0;
  }
  // Fewer than 16 bytes are left, and another load would read past them.
  for (; at < size; ++at) {
    if (data[at] == '\n') return data + at;
    quoted = quoted || data[at] == '"' || data[at] == '\r';
  }
  return nullptr;
#else
  const char* end = static_cast<const char*>(std::memchr(data, '\n', size));
  const std::size_t length = end ? static_cast<std::size_t>(end - data) : size;
  quoted = std::memchr(data, '"', length) || std::memchr(data, '\r', length);
  return end;
#endif
}

// Asks for the bytes some lines ahead of `at`, which a mapped file has in
// memory but not yet at hand: two cache lines a line keep ahead of lines up
// to 128 bytes long. A look past the end does no harm.
void prefetchAhead(const char* at) {
  constexpr std::uintptr_t ahead = 1024;
  // The address is worked out as an integer because it may lie past the buffer, where pointer
  // arithmetic is not allowed.
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(at) + ahead;
  __builtin_prefetch(reinterpret_cast<const void*>(from));
  __builtin_prefetch(reinterpret_cast<const void*>(from + 64));
}

}  // namespace

CsvReader::CsvReader(std::istream& in, std::string fileName, char delimiter, ImportProblems& problems,
                     std::size_t blockSize, std::size_t maxUnit)
    : buffer_(in, blockSize, maxUnit), fileName_(std::move(fileName)), delimiter_(delimiter), problems_(problems) {
  // 0 leaves the delimiter to be found by next().
  assert(delimiter == 0 || delimiter == ',' || delimiter == ';' || delimiter == '\t');
}

// Sets the kinds that steer parseRecord(), and so needs delimiter_ settled. Quotes and blanks are
// `other`, which sends their cells to the path that unquotes and trims. A tab is a blank only
// where it does not delimit; otherwise the last line would overwrite its entry as the delimiter.
void CsvReader::classifyBytes() {
  kind_.fill(plain);
  kind_[static_cast<unsigned char>(delimiter_)] = delimiterByte;
  kind_['\n'] = lineEnd;
  kind_['\r'] = lineEnd;
  kind_['"'] = other;
  kind_[' '] = other;
  if (delimiter_ != '\t') kind_['\t'] = other;
}

// Drops a first line such as `sep=;` and takes its delimiter unless the caller gave one. Nothing
// but a line end may follow the named character, so a header such as `sep=a,b` stays a record.
void CsvReader::skipSeparatorLine() {
  // The longest form, `sep=;` with a carriage return and a line feed, has 7 bytes.
  const std::string_view start(buffer_.data(), std::min<std::size_t>(buffer_.size(), 7));
  if (start.size() < 5 || !start.starts_with("sep=")) return;
  const char named = start[4];
  std::size_t length = 5;
  if (start.size() > 5 && start[5] == '\r') ++length;
  if (start.size() > length && start[length] != '\n') return;
  if (start.size() > length) ++length;
  if (named != ',' && named != ';' && named != '\t') {
    problems_.error({fileName_, 1, 5}, "the first line names the delimiter " + shownText(std::string_view(&named, 1)) +
                                           "; a CSV file takes a comma, a semicolon or a tab");
    return;
  }
  if (delimiter_ == 0) delimiter_ = named;
  buffer_.consume(length);
  // The dropped line still counts, so that problems name the lines of the file.
  line_ = 2;
}

// Takes the candidate found most often outside quotes in the first record, or the comma when none
// occurs. `a;b;"c,d"` counts 0 commas, 2 semicolons and 0 tabs, which gives the semicolon.
void CsvReader::detectDelimiter() {
  constexpr std::array<char, 3> candidates = {',', ';', '\t'};
  std::array<std::size_t, 3> counts{};
  // The whole first record is read first, however many blocks it takes.
  for (;;) {
    // Each round counts from the start of the held bytes again, since they stay held and may have
    // moved.
    counts = {};
    bool inQuotes = false;
    bool complete = false;
    for (const char* p = buffer_.data(); p < buffer_.data() + buffer_.size(); ++p) {
      // A doubled quote flips this twice and so leaves the cell quoted.
      if (*p == '"') inQuotes = !inQuotes;
      if (inQuotes) continue;
      if (*p == '\n' || *p == '\r') {
        complete = true;
        break;
      }
      for (std::size_t k = 0; k < candidates.size(); ++k) counts[k] += *p == candidates[k];
    }
    if (complete || !buffer_.readMore()) break;
  }
  const auto most = std::max_element(counts.begin(), counts.end());  // the first of equals
  delimiter_ = *most > 0 ? candidates[most - counts.begin()] : ',';
}

bool CsvReader::next() {
  // The record before is dropped only now, which keeps its cells valid between two calls.
  buffer_.consume(parsed_);
  parsed_ = 0;
  // The order matters: the `sep=` line must be gone before the delimiter is looked for in the
  // first record, and the byte kinds depend on the delimiter found.
  if (!started_) {
    started_ = true;
    buffer_.readMore();
    skipSeparatorLine();
    if (delimiter_ == 0) detectDelimiter();
    classifyBytes();
  }
  for (;;) {
    if (problems_.full()) return false;
    if (buffer_.size() == 0 && !buffer_.readMore()) {
      if (buffer_.readFailed()) problems_.error(textEnd(), "the file cannot be read to its end");
      return false;
    }
    recordLine_ = line_;
    // A whole line without quotes and carriage returns is taken as it is;
    // its cells are split from it only when asked for.
    const char* data = buffer_.data();
    prefetchAhead(data);
    bool quoted = false;
    const char* lineEnd = findLineEnd(data, buffer_.size(), quoted);
    // The line may go on in the next block. Reading it may move the held bytes, so the search
    // starts over with a new data pointer.
    if (lineEnd == nullptr && !buffer_.exhausted()) {
      buffer_.readMore();
      continue;
    }
    if (buffer_.overlong()) return stopOverlong();
    const std::size_t length = lineEnd ? static_cast<std::size_t>(lineEnd - data) : buffer_.size();
    const std::string_view line(data, length);
    if (!quoted) {
      parsed_ = length + (lineEnd ? 1 : 0);
      line_ = recordLine_ + (lineEnd ? 1 : 0);
      endLine_ = recordLine_;
      endColumn_ = static_cast<std::int64_t>(length) + 1;
      plain_ = line;
      readableEnd_ = data + buffer_.size();
      // A line taken from the buffer has its line feed right behind plain_. A last line without
      // one is copied to get the same: for `1,2` the copy holds 4 bytes, of which plain_ shows 3.
      if (!lineEnd) {
        lastLine_.assign(line);
        lastLine_ += '\n';
        plain_ = std::string_view(lastLine_.data(), length);
        readableEnd_ = lastLine_.data() + lastLine_.size();
      }
      cellsSplit_ = false;
      // Without quotes, only a line that is empty or begins with a blank can be a blank line, so
      // the others need not be split to find out.
      if (line.empty() || (kind_[static_cast<unsigned char>(line[0])] == other && isBlankLine())) {
        buffer_.consume(parsed_);
        parsed_ = 0;
        continue;
      }
    } else {
      plain_ = {};
      while (parseRecord() == Parse::needMore) buffer_.readMore();
      // This comes before the problems are passed on, since a record cut off at the limit inside
      // quotes would also be reported as a quote never closed.
      if (buffer_.overlong()) return stopOverlong();
      cellsSplit_ = true;
      // parseRecord() starts over after every new block, so reporting its problems from within
      // would repeat them.
      for (ImportProblem& problem : pending_) problems_.error(problem.place, std::move(problem.message));
      pending_.clear();
      if (isBlankLine()) {
        buffer_.consume(parsed_);
        parsed_ = 0;
        continue;
      }
    }
    if (buffer_.readFailed()) {
      problems_.error(recordEnd(), "the file cannot be read to its end");
      return false;
    }
    return true;
  }
}

bool CsvReader::stopOverlong() {
  problems_.error({fileName_, recordLine_, 1}, overlongText(buffer_.maxUnit(), "record"));
  return false;
}

const std::vector<CsvCell>& CsvReader::cells() {
  // Parsing a plain line late gives line_ and parsed_ the same values that next() has set, so it
  // does not disturb the reading.
  if (!cellsSplit_) {
    // The line is whole in the buffer, so this never needs more.
    [[maybe_unused]] const Parse parse = parseRecord();
    assert(parse == Parse::complete);
    cellsSplit_ = true;
  }
  return cells_;
}

// An empty or blank line is no record.
bool CsvReader::isBlankLine() {
  const std::vector<CsvCell>& split = cells();
  // A quoted empty cell, `""`, makes a record, and so does a lone delimiter, which gives two
  // cells.
  return split.size() == 1 && !split[0].quoted && split[0].text.empty();
}

// Splits the record at the front of the buffer in one pass. It returns needMore when the held
// bytes do not settle where the record ends, and the caller reads on and calls it again from the
// first byte. Once the buffer is exhausted it always completes, which ends that loop. line_ and
// parsed_ change only on completion.
CsvReader::Parse CsvReader::parseRecord() {
  cells_.clear();
  pending_.clear();
  doubledQuoteCells_.clear();
  const char* const base = buffer_.data();
  const char* const end = base + buffer_.size();
  const bool final = buffer_.exhausted();
  const char delimiter = delimiter_;
  const bool tabIsBlank = delimiter != '\t';
  auto isBlank = [tabIsBlank](char c) { return c == ' ' || (c == '\t' && tabIsBlank); };
  auto isRecordEnd = [delimiter](char c) { return c == delimiter || c == '\n' || c == '\r'; };

  std::int64_t line = recordLine_;
  const char* lineStart = base;
  const char* p = base;
  auto column = [&lineStart](const char* at) { return static_cast<std::int64_t>(at - lineStart) + 1; };

  for (;;) {
    // Most cells hold plain text with nothing around it: take them at a
    // glance, and leave blanks, quotes and the end of a block to the rest.
    const char* const plainStart = p;
    while (p < end && kind_[static_cast<unsigned char>(*p)] == plain) ++p;
    // Plain bytes are ruled out here, so this lets through delimiters and line ends but not
    // `other`; it rests on the order of the kinds' values.
    if (p < end && kind_[static_cast<unsigned char>(*p)] <= lineEnd) {
      cells_.push_back(
          {std::string_view(plainStart, static_cast<std::size_t>(p - plainStart)), line, column(plainStart), false});
      if (*p == delimiter) {
        ++p;
        continue;
      }
      endLine_ = line;
      endColumn_ = column(p);
      // The line feed of this carriage return may be the first byte of the next block; left
      // behind, it would count as a further line.
      if (*p == '\r' && p + 1 == end && !final) return Parse::needMore;
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      ++p;
      ++line;
      break;
    }
    // The general path takes the cell from its start again. `New York` stops the quick scan at the
    // blank, which is then kept, as only the blanks around a text are trimmed.
    p = plainStart;

    while (p < end && isBlank(*p)) ++p;
    CsvCell cell;
    // A quote is special only at the start of a cell; in `5"x` it stays part of the text.
    if (p < end && *p == '"') {
      const std::int64_t quoteLine = line;
      const std::int64_t quoteColumn = column(p);
      ++p;
      cell = {std::string_view(), line, column(p), true};
      const char* textStart = p;
      bool closed = false;
      bool doubled = false;
      while (p < end) {
        if (*p == '"') {
          // A quote at the end of the held bytes may be the first half of a doubled one.
          if (p + 1 == end && !final) return Parse::needMore;
          if (p + 1 < end && p[1] == '"') {
            doubled = true;
            p += 2;
            continue;
          }
          closed = true;
          break;
        }
        if (*p == '\n' || *p == '\r') {
          if (*p == '\r' && p + 1 == end && !final) return Parse::needMore;
          if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
          ++p;
          // A line end within quotes belongs to the cell's text, but lines and columns are counted
          // on from it, so later places are right.
          ++line;
          lineStart = p;
          continue;
        }
        ++p;
      }
      if (!closed && !final) return Parse::needMore;
      cell.text = std::string_view(textStart, static_cast<std::size_t>(p - textStart));
      // The index is noted instead of a pointer, because cells_ may move its cells as it grows.
      if (doubled) doubledQuoteCells_.push_back(cells_.size());
      if (!closed) {
        pending_.push_back(
            {{fileName_, quoteLine, quoteColumn}, "the quote that opens this cell is never closed", false});
      } else {
        ++p;
        while (p < end && isBlank(*p)) ++p;
        if (p < end && !isRecordEnd(*p)) {
          // The stray text is reported and skipped up to the next delimiter or line end, so the
          // cells behind it keep their columns.
          pending_.push_back({{fileName_, line, column(p)}, "text after the closing quote of a cell", false});
          while (p < end && !isRecordEnd(*p)) ++p;
        }
        if (p == end && !final) return Parse::needMore;
      }
    } else {
      const char* textStart = p;
      while (p < end && !isRecordEnd(*p)) ++p;
      if (p == end && !final) return Parse::needMore;
      const char* textEnd = p;
      while (textEnd > textStart && isBlank(textEnd[-1])) --textEnd;
      cell = {std::string_view(textStart, static_cast<std::size_t>(textEnd - textStart)), line, column(textStart),
              false};
    }
    cells_.push_back(cell);
    if (p < end && *p == delimiter) {
      ++p;
      continue;
    }
    endLine_ = line;
    endColumn_ = column(p);
    if (p < end) {  // a line end
      if (*p == '\r' && p + 1 == end && !final) return Parse::needMore;
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      ++p;
      ++line;
    }
    break;
  }

  // A doubled quote stands for one: such cells are copied without the
  // doubles, into room made for all of them at once (their texts must not move).
  std::size_t room = 0;
  // The sizes include the doubles, so the room is always enough: `a""b` counts 4 bytes and fills
  // 3.
  for (std::size_t index : doubledQuoteCells_) room += cells_[index].text.size();
  unquoted_.resize(room);
  char* out = unquoted_.data();
  for (std::size_t index : doubledQuoteCells_) {
    CsvCell& cell = cells_[index];
    char* const first = out;
    for (const char* in = cell.text.data(); in < cell.text.data() + cell.text.size(); ++in) {
      *out++ = *in;
      // Quotes stand only in pairs within such a text, as a single one would have closed the cell;
      // the second of each pair is passed over.
      if (*in == '"') ++in;
    }
    cell.text = std::string_view(first, static_cast<std::size_t>(out - first));
  }
  line_ = line;
  parsed_ = static_cast<std::size_t>(p - base);
  return Parse::complete;
}

}  // namespace marlowen
