#pragma once
/// Materials: a shader choice plus a bag of named floats, colours (also used as 4-vectors) and
/// textures that the shader reads. Renderers hold them by shared pointer; a renderer's own copy
/// comes from SpriteRenderer::material() (or Material::clone()).
///
/// Shaders and the values they read:
///   "Sprite"   texture x colour x "_Color".
///   "World"    the world sprite: "_Intensivity" 0..3 glow shaped by the "_MeltMap" texture,
///              "_FreezeScale" 0..1 frost, "_BurnScale" 0..1 char, "_RandomSeed" 0..1000 pattern,
///              "_Offset" (x, y) texture scroll inside the sprite.
///   "Decal"    fades in and out with "_AppearScale" 0..1.
///   "Additive" added light, pulsing at "_Speed" (blades, flashes).
/// Any material: "_Color" multiplies the renderer colour; textureScale tiles the texture.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Texture.h"

namespace eng {

enum class ShaderKind : uint8_t { Sprite, World, Decal, Additive };

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName, std::string matName = {});

  std::string name;
  /// Texture repeats per unit of texture space (lines with "tile" mode use x).
  Vec2 textureScale{1, 1};

  /// A copy with the same values, owned by the caller.
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  /// The shader's name.
  const std::string& shader() const { return shader_; }
  /// Chooses the shader by name; unknown names fall back to "Sprite" with a warning.
  void setShader(const std::string& shaderName);
  /// The shader as the renderer knows it.
  ShaderKind kind() const { return kind_; }

  /// True when the material has a float of that name.
  bool hasFloat(const std::string& prop) const;
  /// The named float, or fallback when it has none.
  float getFloat(const std::string& prop, float fallback = 0) const;
  /// Sets (or adds) a named float.
  void setFloat(const std::string& prop, float v);
  /// True when the material has a colour (or vector) of that name.
  bool hasColor(const std::string& prop) const;
  /// The named colour, or fallback when it has none.
  Color getColor(const std::string& prop, Color fallback = Color::white()) const;
  /// Sets (or adds) a named colour.
  void setColor(const std::string& prop, Color c);
  /// Vectors share the colour table (x, y, z, w in r, g, b, a), as shaders see them.
  Color getVector(const std::string& prop) const { return getColor(prop, Color{0, 0, 0, 0}); }
  void setVector(const std::string& prop, Color v) { setColor(prop, v); }
  /// True when a texture of that name is set (and not null).
  bool hasTexture(const std::string& prop) const;
  /// The named texture, or null.
  std::shared_ptr<Texture> getTexture(const std::string& prop) const;
  /// Sets (or adds) a named texture; null clears it.
  void setTexture(const std::string& prop, std::shared_ptr<Texture> t);

  /// Every value, in the order first set (dumps, copies).
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const { return textures_; }

 private:
  std::string shader_ = "Sprite";
  ShaderKind kind_ = ShaderKind::Sprite;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

/// A renderer's "I made my own copy" flag; a copied renderer starts sharing again.
struct MaterialOwnership {
  bool own = false;
  MaterialOwnership() = default;
  MaterialOwnership(const MaterialOwnership&) {}
  MaterialOwnership& operator=(const MaterialOwnership&) {
    own = false;
    return *this;
  }
};

/// Shared material assets by name. Built in: "Sprite", "World", "Decal", "Additive" (each with
/// its shader and default values).
class Materials {
 public:
  /// The shared material of that name; null when unknown.
  static std::shared_ptr<Material> get(const std::string& name);
  /// Registers (or replaces) a shared material under a name.
  static void add(const std::string& name, std::shared_ptr<Material> m);
  /// The shader names materials may use.
  static const std::vector<std::string>& shaderNames();
};

/// In JSON a material is the name of a shared one ("World"), or an object that makes a new one:
/// {"base": "World", "shader": "World", "_BurnScale": 0.5, "_Color": [1, 0, 0, 1],
///  "_MeltMap": "pictureName", "textureScale": [2, 1]}.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static Json write(const std::shared_ptr<Material>& m, FieldWriter& w);
  static bool read(std::shared_ptr<Material>& m, const Json& j, FieldReader& r);
};

}  // namespace eng
