#pragma once
/// The record of one user-made link, kept in the starting object's Properties.constraints and
/// written into saves. The link kinds and which of them make a record live here too, so that
/// every reader of a kind from outside the tool (a save, a console line) checks it the same way.
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"
#include "platform/physics/Joints.h"

/// The tool's kinds (the link templates are indexed separately, see linkTemplateIndex).
namespace constraint_kind {
inline constexpr int Off = 0, Delete = 1, Rope = 2, BreakableRope = 3, Rod = 4, BreakableRod = 5, Weld = 6,
                     BreakableWeld = 7, Activate = 8, Spring = 9, Pin = 10, BreakablePin = 11, Levitate = 12,
                     Wire = 13;
/// Kinds the tool knows (0 to 13).
inline constexpr int Count = 14;
}  // namespace constraint_kind

/// True for the kinds that make a link and a record (ropes, rods, welds, springs, pins, wires):
/// the only kinds a save may ask for. Delete, activate and levitate act on whatever the tool last
/// touched, so a file or a typed line must never choose them.
constexpr bool makesLink(int kind) {
  using namespace constraint_kind;
  return (kind >= Rope && kind <= BreakableWeld) || kind == Spring || kind == Pin || kind == BreakablePin ||
         kind == Wire;
}
/// True for a kind the tool knows at all (0 to 13).
constexpr bool isToolKind(int kind) { return kind >= 0 && kind < constraint_kind::Count; }
/// The index into the tool's ten link templates for a link kind; -1 for the others.
constexpr int linkTemplateIndex(int kind) {
  using namespace constraint_kind;
  if (kind >= Rope && kind <= BreakableWeld) return kind - Rope;
  if (kind == Spring) return 6;
  if (kind == Pin || kind == BreakablePin) return kind - Pin + 7;
  if (kind == Wire) return 9;
  return -1;
}

struct Constraint : eng::Record {
  /// The kind of link (2 rope ... 13 wire).
  int constraintId = 0;
  /// In the first object's local frame (z = 0).
  eng::Vec3 startPoint;
  /// In the far object's frame; for a link drawn into empty space the release point in the first
  /// object's frame; for pins the hinge anchor in the first object's frame.
  eng::Vec3 endPoint;
  /// The joint added to the first object (none for wires); live only, empty in saves.
  eng::Ref<eng::Joint> joint;
  /// The far object (the default constraint body for empty space); live only, empty in saves.
  eng::Ref<eng::GameObject> endObject;
  /// Rest length of ropes, rods and springs; 0 for the others.
  float distance = 0;
  /// Positions in a save's object list (0 in memory; -2 for the default constraint body).
  int startObjectId = 0;
  int endObjectId = 0;

  Constraint() = default;
  Constraint(int id, eng::Vec3 start, eng::Vec3 end, eng::Joint* j, eng::GameObject* far, float dist)
      : constraintId(id), startPoint(start), endPoint(end), joint(j), endObject(far), distance(dist) {}

  void visit(eng::FieldVisitor& v) override {
    v("constraintId", constraintId);
    v("startPoint", startPoint);
    v("endPoint", endPoint);
    v("joint", joint);
    v("endObject", endObject);
    v("distance", distance);
    v("startObjectId", startObjectId);
    v("endObjectId", endObjectId);
  }
};
