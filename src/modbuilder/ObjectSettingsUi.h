#pragma once
/// Small builders shared by the object settings pages: captions, switches, sliders, swatches and
/// image pickers with their previews, in the look of the builder's other tabs.
#include <string>

#include "modbuilder/ImagePicker.h"
#include "platform/core/Scene.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

namespace modbuilder::settings_ui {

/// A tab's root under the holder, with its title.
eng::GameObject& tabRoot(eng::Scene& s, eng::GameObject& holder, const std::string& name, const std::string& title,
                         eng::Vec2 size = {460, 600});
/// A text line at pos (from the parent's top left corner).
eng::Text& caption(eng::Scene& s, eng::GameObject& parent, const std::string& text, eng::Vec2 pos, eng::Vec2 size,
                   float font = 18);
/// A labelled switch.
eng::Toggle& toggle(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& text,
                    eng::Vec2 pos, bool on);
/// A slider of a value range.
eng::Slider& slider(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                    float min, float max, float value, bool whole);
/// A number field.
eng::InputField& numberField(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::Vec2 pos,
                             eng::Vec2 size);
/// A colour rectangle.
eng::UiImage& swatch(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                     eng::Color c);
/// An image picker: a preview of its picture and one button per gallery picture, in a list that
/// opens from its "Choose" button. The picker starts with `start` as its picture.
ImagePicker& pickerRow(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& title,
                       eng::Vec2 pos, std::shared_ptr<eng::Sprite> start);
/// The name a sprite is shown under on an interface image (one is given to a sprite without).
std::string shownName(const std::shared_ptr<eng::Sprite>& sp);

}  // namespace modbuilder::settings_ui
