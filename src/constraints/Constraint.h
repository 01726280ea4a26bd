#pragma once
/// The record of one user-made link, kept in the starting object's Properties.constraints. The
/// tool that makes links, removes them and writes them into saves comes with the constraints
/// subsystem.
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"

struct Constraint {
  /// The kind of link (2 rope ... 13 wire).
  int constraintId = 0;
  /// In the first object's local frame (z = 0).
  eng::Vec3 startPoint;
  eng::Vec3 endPoint;
  /// The joint added to the first object (none for wires); live only, empty in saves.
  eng::Ref<eng::Joint> joint;
  /// The far object; live only, empty in saves.
  eng::Ref<eng::GameObject> endObject;
  float distance = 0;
  int startObjectId = 0;
  int endObjectId = 0;
};

namespace eng {
template <>
struct FieldTraits<Constraint> {
  static Json write(const Constraint& c, FieldWriter& w) {
    return Json{{"constraintId", c.constraintId},
                {"startPoint", FieldTraits<Vec3>::write(c.startPoint, w)},
                {"endPoint", FieldTraits<Vec3>::write(c.endPoint, w)},
                {"joint", FieldTraits<Ref<Joint>>::write(c.joint, w)},
                {"endObject", FieldTraits<Ref<GameObject>>::write(c.endObject, w)},
                {"distance", c.distance},
                {"startObjectId", c.startObjectId},
                {"endObjectId", c.endObjectId}};
  }
  static bool read(Constraint& c, const Json& j, FieldReader& r) {
    if (!j.is_object()) return false;
    if (j.contains("constraintId")) FieldTraits<int>::read(c.constraintId, j["constraintId"], r);
    if (j.contains("startPoint")) FieldTraits<Vec3>::read(c.startPoint, j["startPoint"], r);
    if (j.contains("endPoint")) FieldTraits<Vec3>::read(c.endPoint, j["endPoint"], r);
    if (j.contains("joint")) FieldTraits<Ref<Joint>>::read(c.joint, j["joint"], r);
    if (j.contains("endObject")) FieldTraits<Ref<GameObject>>::read(c.endObject, j["endObject"], r);
    if (j.contains("distance")) FieldTraits<float>::read(c.distance, j["distance"], r);
    if (j.contains("startObjectId")) FieldTraits<int>::read(c.startObjectId, j["startObjectId"], r);
    if (j.contains("endObjectId")) FieldTraits<int>::read(c.endObjectId, j["endObjectId"], r);
    return true;
  }
  static void remap(Constraint& c, const CloneMap& m) {
    FieldTraits<Ref<Joint>>::remap(c.joint, m);
    FieldTraits<Ref<GameObject>>::remap(c.endObject, m);
  }
};
}  // namespace eng
