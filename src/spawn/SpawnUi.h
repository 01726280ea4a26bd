#pragma once
/// Building blocks of the spawn menu's and the main menu's interface, in one look: dark rounded
/// panels, warm accent, large touch targets.
#include <string>

#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"
#include "ui/UISmoothSlide.h"

namespace spawn::ui {

inline constexpr eng::Color kPanel{0.09f, 0.10f, 0.12f, 0.90f};
inline constexpr eng::Color kTile{0.20f, 0.21f, 0.25f, 0.95f};
inline constexpr eng::Color kTileOn{0.47f, 0.31f, 0.15f, 1};
inline constexpr eng::Color kAccent{0.98f, 0.62f, 0.24f, 1};
inline constexpr eng::Color kAccentDim{0.72f, 0.44f, 0.18f, 1};
inline constexpr eng::Color kDanger{0.78f, 0.25f, 0.22f, 1};
inline constexpr eng::Color kText{0.95f, 0.93f, 0.89f, 1};
inline constexpr eng::Color kTextDim{0.66f, 0.65f, 0.62f, 1};

/// A new object under the templates' holder, so nothing of it runs until it is cloned.
eng::GameObject* templateRoot(eng::Scene& s, const std::string& name);
/// Anchors both corners at anchor, with pivot, anchored position and size.
eng::RectTransform& place(eng::GameObject& o, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size);
/// Fills the parent, inset by a margin on every side.
eng::RectTransform& stretch(eng::GameObject& o, float inset = 0);
/// A rectangle under parent.
eng::GameObject& makeRect(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                          eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size);
/// The sizes a layout group gives the object (-1 leaves one free).
void layoutSize(eng::GameObject& o, float w, float h);
/// A rounded colour background.
eng::UiImage& panel(eng::GameObject& o, eng::Color c, float radius = 14);
/// A text label filling the object.
eng::Text& label(eng::GameObject& o, const std::string& text, float size, eng::Color c,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
/// A rounded button with a centred label.
eng::Button& textButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& text,
                        eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size, eng::Color c,
                        float fontSize = 22);

/// The label of a sliding panel's handle: "<" while the panel is open or opening (a press
/// closes it), ">" while it is closed or closing.
class SlideHandleLabel : public eng::Component {
  COMPONENT(SlideHandleLabel, eng::Component)
 public:
  eng::Ref<UISmoothSlide> slide;
  void visit(eng::FieldVisitor& v) override;
  void onFrame();
};

}  // namespace spawn::ui
