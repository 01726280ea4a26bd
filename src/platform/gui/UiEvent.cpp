/*
 * Sends the calls stored in templates and converts them to and from JSON. An empty argument
 * variant means that the call has no fixed argument.
 */
#include "platform/gui/UiEvent.h"

#include "platform/core/Log.h"

namespace eng {

void PersistentCall::send(const MsgArg& dynamic) const {
  GameObject* t = target.get();
  if (!t || message.empty()) return;
  t->sendMessage(message, std::holds_alternative<std::monostate>(argument) ? dynamic : argument);
}

Json FieldTraits<PersistentCall>::write(const PersistentCall& c, FieldWriter& w) {
  Json j = Json::object();
  j["target"] = FieldTraits<Ref<GameObject>>::write(c.target, w);
  j["message"] = c.message;
  std::visit(
      [&j](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        // Any other alternative, such as a Vec2 or none, writes no "argument" key.
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>)
          j["argument"] = a;
      },
      c.argument);
  return j;
}

bool FieldTraits<PersistentCall>::read(PersistentCall& c, const Json& j, FieldReader& rd) {
  if (!j.is_object()) return false;
  if (auto it = j.find("target"); it != j.end()) FieldTraits<Ref<GameObject>>::read(c.target, *it, rd);
  if (auto it = j.find("message"); it != j.end() && it->is_string()) c.message = it->get<std::string>();
  // Cleared first, so reading over an existing call does not keep its old argument.
  c.argument = {};
  if (auto it = j.find("argument"); it != j.end()) {
    if (it->is_boolean()) c.argument = it->get<bool>();
    else if (it->is_number_integer()) c.argument = int(it->get<int64_t>());
    else if (it->is_number()) c.argument = it->get<float>();
    else if (it->is_string()) c.argument = it->get<std::string>();
    else rd.problem("argument must be a number, a bool or a string");
  }
  return !c.message.empty();
}

}  // namespace eng
