#include "world/HeatSource.h"

#include <algorithm>

#include "world/Properties.h"

REGISTER_COMPONENT(HeatSource)

void HeatSource::onLateFrame() {
  auto* p = gameObject().getComponent<Properties>();
  if (!p || p->isUnderWater || (!hold && started_)) return;
  started_ = true;
  // The frame's cooling then reads as a change against the held value, so the change handling
  // (contact heat, spreading fire, the fire cool-down) runs every frame for a source.
  p->temperature = p->lastTemperature = temperature;
  if (!keepBurning) return;
  // Charring only ever grows; a hearth's fuel is renewed, so its char stays below full and the
  // burning-out rule never starts.
  if (p->thisMaterial && p->burnScale() > maxBurn) p->thisMaterial->setFloat("_BurnScale", std::min(maxBurn, 0.99f));
  if (!p->isOnFire && p->fireTicker == 0) p->Ignite();
}
