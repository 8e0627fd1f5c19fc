/*
 * Turns one option record into its fields and back, both methods going through record_io in the
 * same order because position alone tells the fields apart.
 */
#include "project/qv_options.h"

#include "project/record_io.h"

namespace marlowen {

using namespace record_io;

RecordStatus QVOptions::fileget(std::istream& file) {
  label = readText(file, labelCapacity);
  code = readByte(file);
  optionAux = readInt(file);
  weight = readFloat(file);
  readInts(file, curve);
  readInts(file, binnedCurve);
  readFloats(file, quadCoefficients);
  // A failed stream stays failed, so this one check covers each read above it.
  return file.good() ? RecordStatus::ok : RecordStatus::endsEarly;
}

bool QVOptions::fileput(std::ostream& file) const {
  writeText(file, label);
  writeByte(file, code);
  writeInt(file, optionAux);
  writeFloat(file, weight);
  writeInts(file, curve);
  writeInts(file, binnedCurve);
  writeFloats(file, quadCoefficients);
  return file.good();
}

}  // namespace marlowen
