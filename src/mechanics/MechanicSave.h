#pragma once
/// A device's state in a save: its activation input and, for the motors, the values of their
/// `input` record. The save system stores one record per saved top-level object.
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/core/Fields.h"

struct MechanicData {
  float activationInput = 0;
  /// The device's number parameters in the order of its `input` record (ints stored as floats).
  std::vector<float> floatParameters;
  /// Filled by no device; kept for the file layout.
  std::vector<bool> boolParameters;
};

namespace eng {
template <>
struct FieldTraits<MechanicData> {
  static Json write(const MechanicData& d, FieldWriter&) {
    Json f = Json::array(), b = Json::array();
    for (float x : d.floatParameters) f.push_back(x);
    for (bool x : d.boolParameters) b.push_back(x);
    return Json{{"activationInput", d.activationInput}, {"floatParameters", f}, {"boolParameters", b}};
  }
  static bool read(MechanicData& d, const Json& j, FieldReader&);
};
}  // namespace eng

namespace mechanics {

/// Longest parameter list read from a file; a device has at most four.
inline constexpr size_t kMaxSavedParameters = 16;

/// The save record of one device (logs "Invalid type" for a device without saved parameters
/// other than the range finder and the push button).
MechanicData GetMechanicData(Mechanic& mechanic);
/// Appends the values of a record, given as its JSON object (members in declaration order), to
/// `data`: floats and ints to floatParameters, bools to boolParameters, the rest skipped.
void GetMechanicsData(const eng::Json& record, MechanicData& data);
/// Writes a saved record back into a device: its input record's parameters by class (as many as
/// the list holds; an int parameter is truncated toward zero), then its activation input.
void SetMechanicData(const MechanicData& data, Mechanic& mechanic);
/// The names of a device class's saved parameters in order, or null for a class that saves none.
const std::vector<const char*>* savedParameterNames(const std::string& className);

}  // namespace mechanics
