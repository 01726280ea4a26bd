#pragma once
/// A device's state in a save: its activation input and, for the motors, the values of their
/// `input` record. The save system stores one record per saved top-level object.
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/core/Record.h"

struct MechanicData : eng::Record {
  float activationInput = 0;
  /// The device's number parameters in the order of its `input` record (ints stored as floats).
  std::vector<float> floatParameters;
  /// Filled by no device; kept for the file layout.
  std::vector<bool> boolParameters;
  void visit(eng::FieldVisitor& v) override {
    v("activationInput", activationInput);
    v("floatParameters", floatParameters);
    v("boolParameters", boolParameters);
  }
};

namespace mechanics {

/// The save record of one device (logs "Invalid type" for a device without saved parameters
/// other than the range finder and the push button).
MechanicData GetMechanicData(Mechanic& mechanic);
/// Appends the values of a record's fields, in declaration order, to `data`: floats and ints to
/// floatParameters, bools to boolParameters, other fields skipped.
void GetMechanicsData(eng::Record& record, MechanicData& data);
/// Writes a saved record back into a device: the number fields of its saved record in order (as
/// many as the list holds; an int is truncated toward zero), then its activation input.
void SetMechanicData(const MechanicData& data, Mechanic& mechanic);

}  // namespace mechanics
