/*
 * Converts the project file's header record to and from its stream form with the record_io
 * helpers. Reading settles the version before it touches the rest of the record, while writing
 * puts out whatever version the object holds. Both methods must list the fields in the same order,
 * since nothing in the stream names them.
 */
#include "project/qv_scale.h"

#include "project/record_io.h"

namespace marlowen {

using namespace record_io;

RecordStatus QVScale::fileget(std::istream& file) {
  versionMajor = readInt(file);
  versionMinor = readInt(file);
  // A failed read yields zero bytes, so without this check an empty file would pass for version
  // 0.0 and be reported as too old.
  if (!file.good()) return RecordStatus::endsEarly;
  // The minor number counts only when the major one is equal: 98.315 is refused, while 98.316 and
  // 99.0 pass.
  if (versionMajor < requiredMajor ||
      (versionMajor == requiredMajor && versionMinor < requiredMinor)) {
    return RecordStatus::versionTooOld;
  }
  resultsPresent = readByte(file) != '\0';
  // Texts end at their NUL and so vary in length; the fields behind them can be reached only by
  // reading through them.
  titleLine1 = readText(file, titleCapacity);
  titleLine2 = readText(file, titleCapacity);
  subjectCount = readInt(file);
  itemCount = readInt(file);
  auxiliaryCount = readInt(file);
  optionTotal = readInt(file);
  displayCount = readInt(file);
  extraText = readText(file, extraTextCapacity);
  dataFileBase = readText(file, titleCapacity);
  smoothing = readFloat(file);
  readFloats(file, expectedTotalMilli);
  readFloats(file, totalVarianceMilli);
  readFloats(file, normalDensityValues);
  readFloats(file, expectedScoreDensity);
  readFloats(file, arcLengthDensity);
  readFloats(file, normalPoints);
  readFloats(file, expectedScorePoints);
  readFloats(file, arcLengthPoints);
  readFloats(file, normalReference);
  readFloats(file, expectedScoreReference);
  readFloats(file, arcLengthReference);
  readFloats(file, testInformation);
  return file.good() ? RecordStatus::ok : RecordStatus::endsEarly;
}

bool QVScale::fileput(std::ostream& file) const {
  writeInt(file, versionMajor);
  writeInt(file, versionMinor);
  writeByte(file, resultsPresent ? 1 : 0);
  writeText(file, titleLine1);
  writeText(file, titleLine2);
  writeInt(file, subjectCount);
  writeInt(file, itemCount);
  writeInt(file, auxiliaryCount);
  writeInt(file, optionTotal);
  writeInt(file, displayCount);
  writeText(file, extraText);
  writeText(file, dataFileBase);
  writeFloat(file, smoothing);
  writeFloats(file, expectedTotalMilli);
  writeFloats(file, totalVarianceMilli);
  writeFloats(file, normalDensityValues);
  writeFloats(file, expectedScoreDensity);
  writeFloats(file, arcLengthDensity);
  writeFloats(file, normalPoints);
  writeFloats(file, expectedScorePoints);
  writeFloats(file, arcLengthPoints);
  writeFloats(file, normalReference);
  writeFloats(file, expectedScoreReference);
  writeFloats(file, arcLengthReference);
  writeFloats(file, testInformation);
  return file.good();
}

}  // namespace marlowen
