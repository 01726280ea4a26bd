/*
 * Turns mod file text into checked records and records back into text. parseModText yields the
 * JSON, isCurrentLayout tells which of readModObjectN and readModObject applies, and
 * readColliderData parses the collider texts that those two leave as strings. The readers share
 * one order: list sizes are measured on the parsed JSON, then the record is filled, then its
 * floats are tested for being finite. A failure at any step returns a reason and no record.
 */
#include "mods/ModRecords.h"

#include <cmath>

#include "platform/io/Files.h"

namespace eng {

bool FieldTraits<mods::LayoutNumber>::read(mods::LayoutNumber& v, const Json& j, FieldReader&) {
  // Never a problem: a value that is not the number 2 simply marks the older layout.
  if (j.is_number_integer()) {
    // Capping in the unsigned type comes first, since 18446744073709551615 cast straight to int64
    // would turn into -1.
    std::int64_t n = j.is_number_unsigned() ? std::int64_t(std::min<std::uint64_t>(j.get<std::uint64_t>(), 1u << 30))
                                            : j.get<std::int64_t>();
    // Without the clamp the cast to int could wrap: -4294967294 has 2 in its low 32 bits and would
    // pass for the current layout.
    v.value = int(std::clamp<std::int64_t>(n, -(1 << 30), 1 << 30));
  } else if (j.is_number_float()) {
    float f = j.get<float>();
    // 2.0 reads as 2 and 2.5 as -1; the 1e9 bound keeps the cast inside int's range.
    v.value = (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 1e9f) ? int(f) : -1;
  } else {
    v.value = 0;
  }
  return true;
}

bool FieldTraits<mods::LayoutText>::read(mods::LayoutText& v, const Json& j, FieldReader&) {
  if (j.is_string()) v.text = j.get<std::string>();
  else if (j.is_number()) v.text = dumpCompact(j);
  else v.text.clear();
  return true;
}

}  // namespace eng

namespace mods {
namespace {

/// Counts of the lists a record reader would otherwise size from the file, checked first.
bool arrayWithin(const eng::Json& j, std::string_view key, std::size_t cap, std::string& why) {
  // A missing member, or one that is not a list, passes here; a wrong type is left to the record
  // read. Exactly cap elements are still allowed.
  const eng::Json* a = eng::findMember(j, key);
  if (a && a->is_array() && a->size() > cap) {
    why = std::string(key) + " has " + std::to_string(a->size()) + " elements (at most " + std::to_string(cap) + ")";
    return false;
  }
  return true;
}

// The reader gathers problems while it fills rec, and only the first is reported. rec may be
// partly filled by then, so callers drop it on failure.
template <class R>
eng::Status readChecked(R& rec, const eng::Json& j) {
  if (!j.is_object()) return eng::fail("not a JSON object");
  eng::ValueReader reader;
  eng::readRecord(rec, j, reader);
  if (!reader.problems().empty()) return eng::fail(reader.problems().front());
  return eng::Status::success();
}

bool finite(float f) { return std::isfinite(f); }
bool finite(const ModVec3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
bool finite(const ModColor& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }

std::string checkPartLists(const eng::Json& part) {
  std::string why;
  if (!arrayWithin(part, "collidersJson", kMaxColliders, why)) return why;
  if (!arrayWithin(part, "glowMap", kMaxGlowEntries, why)) return why;
  // Takes effect only when the picture is a byte list, as in the older layout; letter-pair text is
  // a string and passes.
  if (!arrayWithin(part, "mainTexture", kMaxPngBytes, why)) return why;
  return {};
}

}  // namespace

std::string displayName(std::string_view fileName) {
  // The name alone, should a path have come along.
  auto slash = fileName.find_last_of("/\\");
  // Both kinds of slash count. A name without a dot is kept whole, and one that begins with a dot
  // gives an empty name.
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  return std::string(fileName.substr(0, fileName.find('.')));
}

bool hasModExtension(std::string_view fileName) { return fileName.ends_with(kModExtension); }

eng::Result<eng::Json> parseModText(std::string_view text) {
  eng::JsonLimits limits;
  limits.maxBytes = eng::kMaxModBytes;
  return eng::parseJsonLimited(text, limits);
}

bool isCurrentLayout(const eng::Json& j) {
  const eng::Json* v = eng::findMember(j, "convertVersion");
  if (!v) return false;
  LayoutNumber n;
  eng::ValueReader r;
  eng::FieldTraits<LayoutNumber>::read(n, *v, r);
  // The text "2" reads as 0, so a string does not count as the current layout.
  return n.value == 2 && v->is_number();
}

eng::Result<ModObjectN> readModObjectN(const eng::Json& j) {
  if (!j.is_object()) return eng::fail("not a JSON object");
  std::string why;
  if (!arrayWithin(j, "parts", kMaxParts, why) || !arrayWithin(j, "modHuman", kMaxParts, why) ||
      !arrayWithin(j, "icon", kMaxPngBytes, why))
    return eng::fail(why);
  if (const eng::Json* parts = eng::readArray(j, "parts"))
    for (const eng::Json& p : *parts)
      if (std::string w = checkPartLists(p); !w.empty()) return eng::fail(w);
  if (const eng::Json* humans = eng::readArray(j, "modHuman"))
    for (const eng::Json& h : *humans)
      if (!arrayWithin(h, "secondTextures", kMaxParts, why) || !arrayWithin(h, "thirdTextures", kMaxParts, why))
        return eng::fail(why);
  ModObjectN mod;
  mod.convertVersion.value = 0;  // a file without the member is not of this layout
  if (eng::Status s = readChecked(mod, j); !s) return eng::fail(s.message());
  // collidersJson is still plain text at this point; its numbers are checked in readColliderData.
  for (const ModPart& p : mod.parts)
    if (!finite(p.pixelsPerUnit) || !finite(p.grabPosition)) return eng::fail("a number is not finite");
  for (const ModHumanData& h : mod.modHuman)
    if (!finite(h.eyeLid) || !finite(h.bloodColor)) return eng::fail("a colour is not finite");
  return mod;
}

eng::Result<ModObject> readModObject(const eng::Json& j) {
  if (!j.is_object()) return eng::fail("not a JSON object");
  std::string why;
  if (!arrayWithin(j, "icon", kMaxPngBytes, why)) return eng::fail(why);
  // The older layout keeps a part's members at the root, so the root itself goes through the part
  // check.
  if (std::string w = checkPartLists(j); !w.empty()) return eng::fail(w);
  ModObject mod;
  if (eng::Status s = readChecked(mod, j); !s) return eng::fail(s.message());
  if (!finite(mod.pixelsPerUnit) || !finite(mod.grabPosition)) return eng::fail("a number is not finite");
  return mod;
}

eng::Result<ColliderData> readColliderData(std::string_view text) {
  eng::JsonLimits limits;
  limits.maxBytes = 1u << 20;
  limits.maxDepth = 8;
  auto j = eng::parseJsonLimited(text, limits);
  if (!j) return eng::fail("collider: " + j.message());
  // Counted before readChecked, so that an oversized list is refused before points is filled.
  if (const eng::Json* pts = eng::readArray(*j, "points"); pts && pts->size() > kMaxPolygonPoints)
    return eng::fail("collider has more than " + std::to_string(kMaxPolygonPoints) + " points");
  ColliderData c;
  if (eng::Status s = readChecked(c, *j); !s) return eng::fail("collider: " + s.message());
  auto bad = [](const ModVec2& v) { return !std::isfinite(v.x) || !std::isfinite(v.y); };
  if (bad(c.position) || bad(c.size)) return eng::fail("collider: a number is not finite");
  for (const ModVec2& p : c.points)
    if (bad(p)) return eng::fail("collider: a point is not finite");
  return c;
}

std::string writeMod(const ModObjectN& mod) { return eng::dumpCompact(eng::writeRecord(mod)); }
std::string writeMod(const ModObject& mod) { return eng::dumpCompact(eng::writeRecord(mod)); }
std::string writeCollider(const ColliderData& c) { return eng::dumpCompact(eng::writeRecord(c)); }

}  // namespace mods
