#pragma once
/// Spray: a device that shoots a particle jet while its activation input is on (the held trigger,
/// a wire). The jet carries an effect by name to whatever its particles hit ("Ignite" for fire,
/// "Extinguish" for foam, "Freezer" for cold, "Acid"...). It is made once at the nozzle and reused:
/// it stops emitting when the spray is off and emits again when it is on; carried into or out of
/// water while spraying, the jet is made again from the water or the air template.
#include <string>

#include "mechanics/Mechanic.h"
#include "platform/audio/AudioSource.h"

class Splash;

class Spray : public Mechanic {
  COMPONENT(Spray, Mechanic)
 public:
  eng::Ref<eng::GameObject> sprayEffect, underWaterSprayEffect;
  /// Where the jet starts, pointing the way it shoots.
  eng::Ref<eng::GameObject> sprayTransform;
  eng::Ref<eng::AudioSource> loopSource, startSource, stopSource;
  /// The spray's water sensor.
  eng::Ref<Splash> splash;
  /// The effect the particles carry.
  std::string effectName;
  /// The jet currently attached.
  eng::Ref<eng::GameObject> thisEffect;
  bool lastWaterCondition = false;
  /// Spraying.
  bool isShootingLate = false;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  /// A held spray sprays while its trigger is pulled.
  HeldTrigger heldTrigger() const override { return HeldTrigger::Input; }
  /// True when the water sensor says the spray is under water.
  bool underWater() const;

 private:
  void makeJet();
};
