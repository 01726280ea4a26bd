#pragma once
/// Save file records. The layout is shared between players' copies of the game: member names,
/// their order and their JSON forms are fixed, so every record lists its members once in visit()
/// in file order and the one record mechanism writes and reads them. Vectors and colours are
/// objects with named members here ({"x":..,"y":..}), unlike template files, so the save records
/// carry their own small vector records.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "constraints/Constraint.h"
#include "mechanics/MechanicSave.h"
#include "platform/core/Math.h"
#include "platform/core/Record.h"
#include "platform/io/Json.h"
#include "platform/io/Result.h"

namespace eng {
struct Sprite;
}

struct SaveVec2 : eng::Record {
  float x = 0, y = 0;
  SaveVec2() = default;
  SaveVec2(float x_, float y_) : x(x_), y(y_) {}
  SaveVec2(eng::Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: a save vector is the vector
  eng::Vec2 vec() const { return {x, y}; }
  void visit(eng::FieldVisitor& v) override {
    v("x", x);
    v("y", y);
  }
};
struct SaveVec3 : eng::Record {
  float x = 0, y = 0, z = 0;
  SaveVec3() = default;
  SaveVec3(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
  eng::Vec3 vec() const { return {x, y, z}; }
  void visit(eng::FieldVisitor& v) override {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};
struct SaveVec4 : eng::Record {
  float x = 0, y = 0, z = 0, w = 0;
  void visit(eng::FieldVisitor& v) override {
    v("x", x);
    v("y", y);
    v("z", z);
    v("w", w);
  }
};
struct SaveColor : eng::Record {
  float r = 0, g = 0, b = 0, a = 0;
  SaveColor() = default;
  SaveColor(eng::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}  // NOLINT
  eng::Color color() const { return {r, g, b, a}; }
  void visit(eng::FieldVisitor& v) override {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};
/// A reference to a live object as files hold it: always instance 0, ignored when read.
struct InstanceRef : eng::Record {
  int instanceID = 0;
  void visit(eng::FieldVisitor& v) override { v("instanceID", instanceID); }
};

/// One link as a save holds it (the `Constraint` record in file form).
struct ConstraintSaveData : eng::Record {
  int constraintId = 0;
  SaveVec3 startPoint, endPoint;
  InstanceRef joint, endObject;
  float distance = 0;
  int startObjectId = 0;
  int endObjectId = 0;

  ConstraintSaveData() = default;
  explicit ConstraintSaveData(const Constraint& c)
      : constraintId(c.constraintId),
        startPoint(c.startPoint),
        endPoint(c.endPoint),
        distance(c.distance),
        startObjectId(c.startObjectId),
        endObjectId(c.endObjectId) {}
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

struct HingeJointSaveData : eng::Record {
  int index = 0;
  SaveVec2 limits;
  bool useLimits = false;
  void visit(eng::FieldVisitor& v) override {
    v("index", index);
    v("limits", limits);
    v("useLimits", useLimits);
  }
};

struct DistJointSaveData : eng::Record {
  int index = 0;
  float dist = 0;
  void visit(eng::FieldVisitor& v) override {
    v("index", index);
    v("dist", dist);
  }
};

struct CollisionIgnore : eng::Record {
  int thisColliderIndex = 0;
  int otherColliderIndex = 0;
  std::vector<int> otherTransformIndex;
  void visit(eng::FieldVisitor& v) override {
    v("thisColliderIndex", thisColliderIndex);
    v("otherColliderIndex", otherColliderIndex);
    v("otherTransformIndex", otherTransformIndex);
  }
};

/// One saved limb.
struct HumanData : eng::Record {
  /// Older files only: the damage picture's PNG bytes.
  std::vector<std::uint8_t> texture;
  /// The damage picture's PNG bytes in nibble text.
  std::string textureOPT;
  SaveVec2 textureSize;
  std::vector<int> clothesIds;
  float integrity = 0;
  float health = 0;
  float blood = 0;
  bool infected = false;
  bool isFireProof = false;
  bool immortal = false;
  int takenObjectId = -1;
  int anId = 0;
  SaveColor bloodColor;
  void visit(eng::FieldVisitor& v) override {
    v("texture", texture);
    v("textureOPT", textureOPT);
    v("textureSize", textureSize);
    v("clothesIds", clothesIds);
    v("integrity", integrity);
    v("health", health);
    v("blood", blood);
    v("infected", infected);
    v("isFireProof", isFireProof);
    v("immortal", immortal);
    v("takenObjectId", takenObjectId);
    v("anId", anId);
    v("bloodColor", bloodColor);
  }
};

/// One saved object: a top-level entry, or (as the base of SaveObjectChild) a template part.
struct SaveObject : eng::Record {
  int objectId = 0;
  std::string modedObjectId;
  int localId = 0;
  int parentId = -1;
  SaveVec3 position, rotation, scale;
  SaveVec4 color;
  int layer = 0;
  bool gravity = false;
  bool freezed = false;
  bool notBreakable = false;
  bool isHuman = false;
  std::vector<HumanData> humanData;
  std::vector<MechanicData> mechanicData;
  std::vector<int> brokenJoints;
  std::vector<HingeJointSaveData> hingeJoints;
  std::vector<DistJointSaveData> distJoints;
  std::vector<ConstraintSaveData> constraints;
  std::vector<CollisionIgnore> collisionIgnores;
  void visit(eng::FieldVisitor& v) override {
    v("objectId", objectId);
    v("modedObjectId", modedObjectId);
    v("localId", localId);
    v("parentId", parentId);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("color", color);
    v("layer", layer);
    v("gravity", gravity);
    v("freezed", freezed);
    v("notBreakable", notBreakable);
    v("isHuman", isHuman);
    v("humanData", humanData);
    v("mechanicData", mechanicData);
    v("brokenJoints", brokenJoints);
    v("hingeJoints", hingeJoints);
    v("distJoints", distJoints);
    v("constraints", constraints);
    v("collisionIgnores", collisionIgnores);
  }
};

struct SaveObjectChild : SaveObject {
  std::string childName;
  std::vector<int> childIndex;
  void visit(eng::FieldVisitor& v) override {
    SaveObject::visit(v);
    v("childName", childName);
    v("childIndex", childIndex);
  }
};

struct SaveObjectsContainer : eng::Record {
  /// Written with the members of SaveObject only, also for a glued object's child record.
  SaveObject saveObjects;
  std::vector<SaveObjectChild> saveObjectChildren;
  void visit(eng::FieldVisitor& v) override {
    v("saveObjects", saveObjects);
    v("saveObjectChildren", saveObjectChildren);
  }
};

/// The root record of a save file.
struct SaveObjectDataContainer : eng::Record {
  /// PNG bytes of the 64 x 64 icon.
  std::vector<std::uint8_t> icon;
  int versionId = 0;
  SaveVec2 iconSize{64, 64};
  std::vector<SaveObjectsContainer> saveObjectContainers;
  void visit(eng::FieldVisitor& v) override {
    v("icon", icon);
    v("versionId", versionId);
    v("iconSize", iconSize);
    v("saveObjectContainers", saveObjectContainers);
  }
};

namespace saves {

/// Extension of save files, with its dot.
inline constexpr std::string_view kSaveExtension = ".vyxsave";
/// The copy buffer's name and file name; it never gets a menu button.
inline constexpr std::string_view kCopyName = "Copy";
inline constexpr std::string_view kCopyFile = "Copy.vyxsave";
/// Saves folder under the data folder.
inline constexpr std::string_view kSavesFolder = "/Saves/";
/// The version this game writes.
inline constexpr int kVersion = 1;
/// Largest icon side accepted from a file (icons are written 64 x 64).
inline constexpr int kMaxIconSide = 256;
/// Most icon bytes read from a file.
inline constexpr std::size_t kMaxIconBytes = 1u << 20;
/// Limits on what a file may ask the loader to build (far above anything a player saves).
inline constexpr std::size_t kMaxEntries = 4096, kMaxChildren = 1024, kMaxPathLength = 64, kMaxLinks = 256,
                             kMaxClothes = 16, kMaxLimbTextureText = 4u << 20;
/// Largest limb picture side taken from a file.
inline constexpr int kMaxLimbTextureSide = 1024;

/// Reads a whole save file. Never throws; a file that is not JSON, has a member of the wrong
/// type, a number that is not finite, a huge icon or more entries than the limits is refused
/// with the reason. Numbers that point into lists are checked by the loader, which knows them.
eng::Result<SaveObjectDataContainer> readSave(std::string_view text);
/// The file text of a record: compact JSON, members in record order.
std::string writeSave(const SaveObjectDataContainer& save);

/// What the spawn menu reads: the same reader (a file that does not read is not listed).
inline eng::Result<SaveObjectDataContainer> parseSaveHeader(std::string_view text) { return readSave(text); }

/// The icon as a sprite of the whole picture, pivot at the centre, 100 pixels per unit, point
/// sampled, registered under spriteName so interface images can show it. The size is checked
/// from the PNG header before any pixel memory is taken (iconSize only has to be a sane size);
/// a failure says why.
eng::Result<std::shared_ptr<eng::Sprite>> decodeIcon(const SaveObjectDataContainer& save, const std::string& spriteName);

/// Bytes to nibble text: each byte as two characters '0' + high nibble, '0' + low nibble.
std::string BytesToAscii(const std::vector<std::uint8_t>& bytes);
/// Nibble text back to bytes: n / 2 bytes from n characters (a last odd character is ignored),
/// each (c0 * 16 + c1 - 48) kept to its low 8 bits.
std::vector<std::uint8_t> AsciiToBytes(std::string_view text);

/// What the save dialog's name field keeps of a typed text, every time it changes: only A-Z, a-z,
/// 0-9 and space, at most 20 characters. A kept name can never leave the saves folder.
inline constexpr std::size_t kMaxSaveNameLength = 20;
inline constexpr std::string_view kDefaultSaveName = "Untitled";
std::string keepNameCharacters(std::string_view typed);
/// The name a save is written under: the kept characters; empty gives "Untitled", and "Copy" (the
/// copy buffer's name) becomes "Copy 1".
std::string cleanSaveName(std::string_view typed);

/// The menu label of a save file: the file name up to its first "." ("a.b.vyxsave" gives "a").
std::string saveLabel(std::string_view fileName);
/// True for a file name that the menu lists: ends in ".vyxsave" and is not the copy buffer.
bool isListedSave(std::string_view fileName);
/// True when the text after the last "." is "vyxsave" (the delete rule).
bool hasSaveExtension(std::string_view path);

}  // namespace saves
