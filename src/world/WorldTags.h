#pragma once
/// The world's shared vocabulary: the tags the code tests, the layers it sets and the material
/// code carried in the first two characters of every physics material's name.
#include <string_view>

namespace tags {
inline constexpr const char* Ragdoll = "Ragdoll";
inline constexpr const char* Water = "Water";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* Bound = "Bound";
inline constexpr const char* Weapon = "Weapon";
inline constexpr const char* EasterEgg = "EasterEgg";
inline constexpr const char* Particle = "Particle";
inline constexpr const char* EffectParticle = "EffectParticle";
inline constexpr const char* Editor = "Editor";
inline constexpr const char* Decal = "Decal";
inline constexpr const char* Breakable = "Breakable";
inline constexpr const char* Constraint = "Constraint";
inline constexpr const char* Gib = "Gib";
inline constexpr const char* Container = "Container";
inline constexpr const char* Ghost = "Ghost";
inline constexpr const char* ContextMenu = "ContextMenu";
inline constexpr const char* Mechanic = "Mechanic";
inline constexpr const char* MelleeWeapon = "MelleeWeapon";
inline constexpr const char* MainCamera = "MainCamera";
}  // namespace tags

/// Names of group objects the code compares.
namespace names {
inline constexpr const char* CopyContainer = "CopyContainer(Clone)";
inline constexpr const char* SelectedContainer = "SelectedContainer(Clone)";
}  // namespace names

namespace layers {
inline constexpr int Default = 0;
/// Humans that float in water.
inline constexpr int FloatingHuman = 6;
/// Other objects that float in water.
inline constexpr int Floating = 8;
/// Collides with nothing.
inline constexpr int NoCollide = 31;
/// Layers that never set off a trap.
inline constexpr int TrapProofA = 4, TrapProofB = 7;
/// True for the two layers that float in water.
constexpr bool isFloating(int layer) { return layer == FloatingHuman || layer == Floating; }
}  // namespace layers

/// One row of the material table: the code letter and what the code stands for.
struct MaterialInfo {
  char code;
  const char* material;
  /// Mass per unit of collider area.
  float density;
  /// Penetration a bullet loses per unit crossed; negative: the bullet is destroyed.
  float penetrationLoss;
};

namespace materials {
/// The known material codes; codes not listed weigh 1 and stop bullets.
inline constexpr MaterialInfo table[] = {
    {'1', "cloth", 10.75f, 10}, {'2', "dishes", 18.f, 15},       {'3', "flesh", 1.f, 12},
    {'4', "fruit", 13.2f, 1},   {'5', "glass", 12.5f, 45},       {'6', "", 1.f, -1},
    {'7', "cloth", 10.75f, 100}, {'8', "metal", 31.2f, 180},     {'9', "paper", 13.6f, 32},
    {'A', "rubber", 16.8f, 18}, {'C', "weapon wood", 13.2f, 35}, {'D', "wood", 12.8f, 30},
    {'F', "concrete", 25.f, 145},
};
/// The row of a code, or null for a code not in the table.
constexpr const MaterialInfo* find(char code) {
  for (const auto& m : table)
    if (m.code == code) return &m;
  return nullptr;
}
/// The material code of a physics material name: its first character ('\0' for no name).
constexpr char code(std::string_view materialName) { return materialName.empty() ? '\0' : materialName[0]; }
/// The impact sound set a name selects: its second character counted from 'A' as 0; -1 when the
/// name is too short. Letters past the last set give indices no sound bank has, so they are skipped.
constexpr int soundSet(std::string_view materialName) {
  return materialName.size() < 2 ? -1 : int(materialName[1]) - int('A');
}
/// Whole names that mean something of their own.
inline constexpr const char* Flesh = "Flesh";
inline constexpr const char* Cloth = "Cloth";
inline constexpr const char* Ground = "Ground";
}  // namespace materials
