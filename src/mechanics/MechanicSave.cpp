#include "mechanics/MechanicSave.h"

#include <climits>
#include <cmath>

#include "mechanics/ButtonM.h"
#include "mechanics/Ranger.h"
#include "platform/core/Log.h"

using namespace eng;

namespace mechanics {

namespace {

/// Truncation toward zero of a value that may not fit an int (NaN gives 0).
int truncToInt(float v) {
  if (!std::isfinite(v)) return v > 0 ? INT_MAX : (v < 0 ? INT_MIN : 0);
  if (v >= 2147483520.f) return INT_MAX;  // the largest float below 2^31
  if (v <= -2147483648.f) return INT_MIN;
  return static_cast<int>(v);
}

/// Reads the numbers and flags out of a record, in declaration order.
struct ParameterReader : FieldVisitor {
  explicit ParameterReader(MechanicData& d) : data(d) {}
  void field(const char*, void* p, const FieldOps& ops) override {
    if (&ops == &fieldOps<float>()) data.floatParameters.push_back(*static_cast<float*>(p));
    else if (&ops == &fieldOps<int>()) data.floatParameters.push_back(float(*static_cast<int*>(p)));
    else if (&ops == &fieldOps<bool>()) data.boolParameters.push_back(*static_cast<bool*>(p));
  }
  MechanicData& data;
};

/// Writes saved numbers back into a record's number fields, in declaration order.
struct ParameterWriter : FieldVisitor {
  explicit ParameterWriter(const std::vector<float>& v) : values(v) {}
  void field(const char*, void* p, const FieldOps& ops) override {
    bool isFloat = &ops == &fieldOps<float>(), isInt = &ops == &fieldOps<int>();
    if (!isFloat && !isInt) return;
    // A damaged file may hold fewer numbers than the record has: those present are applied.
    if (next < values.size()) {
      if (isFloat) *static_cast<float*>(p) = values[next];
      else *static_cast<int*>(p) = truncToInt(values[next]);
    }
    ++next;
  }
  const std::vector<float>& values;
  size_t next = 0;
};

}  // namespace

void GetMechanicsData(Record& record, MechanicData& data) {
  ParameterReader r(data);
  record.visit(r);
}

MechanicData GetMechanicData(Mechanic& mechanic) {
  MechanicData data;
  data.activationInput = mechanic.activationInput;
  if (Record* rec = mechanic.savedInput()) GetMechanicsData(*rec, data);
  else if (!dynamic_cast<Ranger*>(&mechanic) && !dynamic_cast<ButtonM*>(&mechanic)) Log::info("Invalid type");
  return data;
}

void SetMechanicData(const MechanicData& data, Mechanic& mechanic) {
  if (Record* rec = mechanic.savedInput()) {
    ParameterWriter w(data.floatParameters);
    rec->visit(w);
  }
  mechanic.activationInput = data.activationInput;
}

}  // namespace mechanics
