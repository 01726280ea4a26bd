#include "mechanics/MechanicSave.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"

using namespace eng;

bool FieldTraits<MechanicData>::read(MechanicData& d, const Json& j, FieldReader&) {
  if (!j.is_object()) return false;
  d.activationInput = readFloat(j, "activationInput", 0);
  d.floatParameters = readFloatArray(j, "floatParameters", mechanics::kMaxSavedParameters);
  d.boolParameters.clear();
  if (const Json* b = readArray(j, "boolParameters"))
    for (const Json& e : *b) {
      if (d.boolParameters.size() >= mechanics::kMaxSavedParameters) break;
      if (auto v = asBool(e)) d.boolParameters.push_back(*v);
    }
  return true;
}

namespace mechanics {

namespace {

/// Finds one declared field of a component by name.
struct FieldFinder : FieldVisitor {
  explicit FieldFinder(const char* want) : want(want) {}
  void field(const char* name, void* p, const FieldOps& o) override {
    if (!ptr && std::string_view(name) == want) {
      ptr = p;
      ops = &o;
    }
  }
  std::string_view want;
  void* ptr = nullptr;
  const FieldOps* ops = nullptr;
};

struct QuietReader : FieldReader {
  void resolveObject(Ref<GameObject>&, const std::string&) override {}
  void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
  void problem(const std::string& m) override { Log::warn("Device record: " + m); }
};

/// Truncation toward zero of a value that may not fit an int (NaN gives 0).
int truncToInt(float v) {
  if (!std::isfinite(v)) return v > 0 ? INT_MAX : (v < 0 ? INT_MIN : 0);
  if (v >= 2147483520.f) return INT_MAX;  // the largest float below 2^31
  if (v <= -2147483648.f) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

const std::vector<const char*>* savedParameterNames(const std::string& className) {
  static const std::map<std::string, std::vector<const char*>> names = {
      {"Piston", {"speed"}},
      {"Propeller", {"force", "speed"}},
      {"Thruster", {"force"}},
      {"MotorWheel", {"maxTorque", "torque", "isReversed", "useBrake"}},
      {"Gyroscope", {"targetRotation"}},
  };
  auto it = names.find(className);
  return it == names.end() ? nullptr : &it->second;
}

void GetMechanicsData(const Json& record, MechanicData& data) {
  if (!record.is_object()) return;
  for (auto& [name, v] : record.items()) {
    (void)name;
    if (v.is_number_float()) data.floatParameters.push_back(v.get<float>());
    else if (v.is_number_integer()) data.floatParameters.push_back(float(v.get<std::int64_t>()));
    else if (v.is_boolean()) data.boolParameters.push_back(v.get<bool>());
  }
}

MechanicData GetMechanicData(Mechanic& mechanic) {
  MechanicData data;
  data.activationInput = mechanic.activationInput;
  const std::string& cls = mechanic.type().name;
  if (savedParameterNames(cls)) {
    FieldFinder f("input");
    mechanic.visit(f);
    if (f.ptr) {
      FieldWriter w;
      GetMechanicsData(f.ops->write(f.ptr, w), data);
    }
  } else if (cls != "Ranger" && cls != "ButtonM") {
    Log::info("Invalid type");
  }
  return data;
}

void SetMechanicData(const MechanicData& data, Mechanic& mechanic) {
  if (const auto* names = savedParameterNames(mechanic.type().name)) {
    FieldFinder f("input");
    mechanic.visit(f);
    if (f.ptr) {
      FieldWriter w;
      Json rec = f.ops->write(f.ptr, w);
      // A damaged file may hold fewer numbers than the class has: those present are applied.
      for (size_t i = 0; i < names->size() && i < data.floatParameters.size(); ++i) {
        auto it = rec.find((*names)[i]);
        if (it == rec.end()) continue;
        float v = data.floatParameters[i];
        if (it->is_number_integer()) *it = truncToInt(v);
        else if (it->is_number_float()) *it = v;
      }
      QuietReader rd;
      f.ops->read(f.ptr, rec, rd);
    }
  }
  mechanic.activationInput = data.activationInput;
}

}  // namespace mechanics
