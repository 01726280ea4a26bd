/*
 * Stores material values in small name lists searched from the front, keeps a registry of shared
 * materials, and converts materials to and from JSON. A JSON string yields the shared material
 * itself, while an object yields a clone with its own values laid on top, so loading an object
 * leaves the registry unchanged.
 */
#include "platform/render/Material.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace eng {
namespace {

// Returns a pointer into the list so that null can mean "absent", distinct from a stored zero. The
// pointer holds only until the list next grows.
template <class V>
const V* findProp(const std::vector<std::pair<std::string, V>>& list, const std::string& k) {
  for (auto& [n, v] : list)
    if (n == k) return &v;
  return nullptr;
}
// Overwrites in place, so a name appears once and keeps the position where it was first set.
template <class V>
void setProp(std::vector<std::pair<std::string, V>>& list, const std::string& k, V v) {
  for (auto& [n, old] : list)
    if (n == k) {
      old = std::move(v);
      return;
    }
  list.emplace_back(k, std::move(v));
}

// Built on the first call, so lookups work even during static initialisation. Materials::add()
// changes this same map through the returned reference.
std::map<std::string, std::shared_ptr<Material>>& registry() {
  static std::map<std::string, std::shared_ptr<Material>> m = [] {
    std::map<std::string, std::shared_ptr<Material>> r;
    r["Sprite"] = std::make_shared<Material>("Sprite", "Sprite");
    auto world = std::make_shared<Material>("World", "World");
    for (const char* p : {"_Intensivity", "_FreezeScale", "_BurnScale", "_RandomSeed"}) world->setFloat(p, 0);
    r["World"] = world;
    auto decal = std::make_shared<Material>("Decal", "Decal");
    decal->setFloat("_AppearScale", 1);
    r["Decal"] = decal;
    auto add = std::make_shared<Material>("Additive", "Additive");
    add->setFloat("_Speed", 0);
    r["Additive"] = add;
    return r;
  }();
  return m;
}

}  // namespace

Material::Material(std::string shaderName, std::string matName) : name(std::move(matName)) { setShader(shaderName); }

// Name and kind are set together on both paths, so shader() and kind() agree. Matching is
// case-sensitive.
void Material::setShader(const std::string& s) {
  static const std::pair<const char*, ShaderKind> kinds[] = {
      {"Sprite", ShaderKind::Sprite}, {"World", ShaderKind::World}, {"Decal", ShaderKind::Decal},
      {"Additive", ShaderKind::Additive}};
  for (auto& [n, k] : kinds)
    if (s == n) {
      shader_ = s;
      kind_ = k;
      return;
    }
  Log::warn("Unknown shader " + s + ", using Sprite");
  shader_ = "Sprite";
  kind_ = ShaderKind::Sprite;
}

bool Material::hasFloat(const std::string& p) const { return findProp(floats_, p) != nullptr; }
float Material::getFloat(const std::string& p, float fallback) const {
  auto v = findProp(floats_, p);
  return v ? *v : fallback;
}
void Material::setFloat(const std::string& p, float v) { setProp(floats_, p, v); }
bool Material::hasColor(const std::string& p) const { return findProp(colors_, p) != nullptr; }
Color Material::getColor(const std::string& p, Color fallback) const {
  auto v = findProp(colors_, p);
  return v ? *v : fallback;
}
void Material::setColor(const std::string& p, Color c) { setProp(colors_, p, c); }
// An entry may hold a null texture after setTexture(p, nullptr), so finding the name is not
// enough.
bool Material::hasTexture(const std::string& p) const {
  auto v = findProp(textures_, p);
  return v && *v;
}
std::shared_ptr<Texture> Material::getTexture(const std::string& p) const {
  auto v = findProp(textures_, p);
  return v ? *v : nullptr;
}
void Material::setTexture(const std::string& p, std::shared_ptr<Texture> t) { setProp(textures_, p, std::move(t)); }

std::shared_ptr<Material> Materials::get(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

// A material that already has a name keeps it, even when registered under another. Replacing an
// entry does not affect holders of the old pointer.
void Materials::add(const std::string& name, std::shared_ptr<Material> m) {
  if (m && m->name.empty()) m->name = name;
  registry()[name] = std::move(m);
}

const std::vector<std::string>& Materials::shaderNames() {
  static const std::vector<std::string> n{"Sprite", "World", "Decal", "Additive"};
  return n;
}

// Writes the values inline even for a registry material, so reading them back gives a separate
// copy. No "base" is written; read() picks the base from "shader" instead.
Json FieldTraits<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& m, FieldWriter& w) {
  if (!m) return nullptr;
  Json j = Json::object();
  if (!m->name.empty()) j["name"] = m->name;
  j["shader"] = m->shader();
  for (auto& [n, v] : m->floats()) j[n] = v;
  for (auto& [n, c] : m->colors()) j[n] = FieldTraits<Color>::write(c, w);
  for (auto& [n, t] : m->textures()) j[n] = FieldTraits<std::shared_ptr<Texture>>::write(t, w);
  if (!(m->textureScale == Vec2{1, 1})) j["textureScale"] = FieldTraits<Vec2>::write(m->textureScale, w);
  return j;
}

bool FieldTraits<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& m, const Json& j, FieldReader& r) {
  if (j.is_null()) {
    m.reset();
    return true;
  }
  if (j.is_string()) {
    auto found = Materials::get(j.get<std::string>());
    // An unknown name is reported but still returns true, and m keeps the material it had.
    if (!found) {
      r.problem("unknown material " + j.get<std::string>());
      return true;
    }
    m = found;
    return true;
  }
  if (!j.is_object()) return false;
  std::shared_ptr<Material> base;
  if (j.contains("base") && j["base"].is_string()) base = Materials::get(j["base"].get<std::string>());
  // Built-in materials are registered under their shader's name, so the shader can stand in for a
  // base: {"shader": "World", "_BurnScale": 0.5} clones "World", sets that one float and keeps the
  // other defaults.
  if (!base && j.contains("shader") && j["shader"].is_string()) base = Materials::get(j["shader"].get<std::string>());
  auto mat = base ? base->clone() : std::make_shared<Material>();
  for (auto& [k, v] : j.items()) {
    if (k == "base") continue;
    if (k == "name") {
      if (v.is_string()) mat->name = v.get<std::string>();
    } else if (k == "shader") {
      if (v.is_string()) mat->setShader(v.get<std::string>());
    } else if (k == "textureScale") {
      if (!FieldTraits<Vec2>::read(mat->textureScale, v, r)) r.problem("bad textureScale");
    } else if (v.is_number()) {
      mat->setFloat(k, v.get<float>());
    } else if (v.is_array() || (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#')) {
      Color c;
      if (FieldTraits<Color>::read(c, v, r)) mat->setColor(k, c);
      else r.problem("bad colour " + k);
    } else if (v.is_string() || v.is_null()) {
      std::shared_ptr<Texture> t;
      FieldTraits<std::shared_ptr<Texture>>::read(t, v, r);
      mat->setTexture(k, t);
    } else {
      r.problem("bad material value " + k);
    }
  }
  m = mat;
  return true;
}

}  // namespace eng
