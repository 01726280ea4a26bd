#pragma once
/// Plates and PlateDropper: the crumbling screen. Plates lays 600 hidden tiles over the interface
/// (30 columns by 20 rows); DropPlates shows them all, then picks 400 of them at random (a tile may
/// be picked twice), each of which crumbles 1 or 2 s later: its picture goes clear, its dust falls
/// from where it was and the tile is gone. DisablePlates hides what is left.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"

class PlateDropper : public eng::Component {
  COMPONENT(PlateDropper, eng::Component)
 public:
  /// The tile's picture.
  eng::Ref<eng::UiImage> image;
  /// Its crumble particles.
  eng::Ref<eng::ParticleSystem> particles;

  void visit(eng::FieldVisitor& v) override;
  /// The tile crumbles: its picture clears, its particles stay behind on the tile's parent and play,
  /// and the tile goes.
  void Drop();
};

class Plates : public eng::Component {
  COMPONENT(Plates, eng::Component)
 public:
  static constexpr int kColumns = 30, kRows = 20, kDrops = 400;
  /// Spacing of the tiles, in interface units.
  static constexpr float kStepX = 1.00387f, kStepY = 1.00264f;

  /// The template of one tile.
  eng::Ref<eng::GameObject> plate;
  /// The tiles, column by column.
  std::vector<eng::Ref<eng::GameObject>> plates;
  bool wasDropped = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  /// Shows every tile and lets 400 picks of them crumble (once).
  void DropPlates();
  /// Hides every remaining tile.
  void DisablePlates();

 private:
  /// Lays the 600 hidden tiles, once.
  void layTiles();
  eng::Routine dropLater(eng::Ref<eng::GameObject> tile, float seconds);
};
