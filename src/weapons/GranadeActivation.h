#pragma once
/// GranadeActivation: the look of an armed grenade: its armed picture, an indicator and sparks.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

class GranadeActivation : public eng::Component {
  COMPONENT(GranadeActivation, eng::Component)
 public:
  /// The picture of the armed grenade.
  std::shared_ptr<eng::Sprite> mainGranade;
  /// Shown when armed.
  eng::Ref<eng::GameObject> indicator;
  /// Started when armed.
  std::vector<eng::Ref<eng::ParticleSystem>> particles;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Shows the armed look (the message "Activate" a detonator sends its own object when armed).
  void Activate();
};
