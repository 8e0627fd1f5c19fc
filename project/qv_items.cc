/*
 * Reads and writes one item record, with both directions going through the fields in the same
 * order. The option count comes before the per-option integers because it decides how many of them
 * the record holds.
 */
#include "project/qv_items.h"

#include <cassert>

#include "project/record_io.h"

namespace marlowen {

using namespace record_io;

RecordStatus QVItems::fileget(std::istream& file) {
  label = readText(file, labelCapacity);
  itemType = readByte(file);
  const std::int32_t count = readInt(file);
  // Tested before the count is used, so a record cut off here is reported as ending early and not
  // as a bad count.
  if (!file.good()) return RecordStatus::endsEarly;
  optionCount = count;
  // The range must hold before the loop below, which fills one element of `optionExtra` per
  // option.
  if (optionCount < 0 || optionCount > maxOptionsPerItem) return RecordStatus::optionCountOutOfRange;
  keyOption = readInt(file);
  itemExtra = readInt(file);
  biserial = readFloat(file);
  for (std::int32_t k = 0; k < optionCount; ++k) optionExtra[k] = readInt(file);
  readFloats(file, expectedItemScore);
  readInts(file, expectedScoreError);
  return file.good() ? RecordStatus::ok : RecordStatus::endsEarly;
}

bool QVItems::fileput(std::ostream& file) const {
  assert(optionCount >= 0 && optionCount <= maxOptionsPerItem);
  writeText(file, label);
  writeByte(file, itemType);
  writeInt(file, optionCount);
  writeInt(file, keyOption);
  writeInt(file, itemExtra);
  writeFloat(file, biserial);
  for (std::int32_t k = 0; k < optionCount; ++k) writeInt(file, optionExtra[k]);
  writeFloats(file, expectedItemScore);
  writeInts(file, expectedScoreError);
  return file.good();
}

}  // namespace marlowen
