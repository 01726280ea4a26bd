#pragma once
/// MapInfo: what a map's scenery tells the map loader and the camera: where the camera starts,
/// how much it shows, how far it may go and where the water surface is. It sits on the root of
/// every map template and does nothing by itself.
#include "platform/core/Component.h"

class MapInfo : public eng::Component {
  COMPONENT(MapInfo, eng::Component)
 public:
  /// Camera position when the map is loaded (z within -10..-20, in front of the scenery).
  eng::Vec3 cameraStart{0, 0, -10};
  /// Half the visible height at the start (orthographic size).
  float cameraSize = 3.6f;
  /// Lowest and highest camera centre the player may scroll to.
  eng::Vec2 minBounds{-3.6f, -3.6f};
  eng::Vec2 maxBounds{20, 10};
  /// Height of the water surface; maps without water keep the world's default.
  float waterLevel = 20;
  /// The camera's clear colour: the top of the map's sky picture, shown above it when zoomed out.
  eng::Color skyColor{0.27f, 0.51f, 0.82f, 1};

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("cameraStart", cameraStart);
    v("cameraSize", cameraSize);
    v("minBounds", minBounds);
    v("maxBounds", maxBounds);
    v("waterLevel", waterLevel);
    v("skyColor", skyColor);
  }

  /// The camera centre brought inside the bounds.
  eng::Vec2 clampCamera(eng::Vec2 centre) const;
  /// True when the world point lies inside the area the camera can reach (bounds widened by the
  /// view's half height), i.e. where a player could still see and reach it.
  bool contains(eng::Vec2 point) const;
};
