#pragma once
/// Link: an interface button that opens a web page in the system's web browser. The address is
/// ours (set where the button is built); the app installs the opener when there is a window.
/// Only a plain web or file address is handed over, and never through a command line.
#include <functional>
#include <string>

#include "platform/core/Component.h"

class Link : public eng::Component {
  COMPONENT(Link, eng::Component)
 public:
  std::string url;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Bound to the button: opens `url` in the browser.
  void Go();

  /// Hands an address to the system's browser; true when it was taken. Empty without a window.
  static std::function<bool(const std::string&)> opener;
  /// An address Go() hands over: "https://", "http://" or "file://" followed by printable
  /// characters without spaces, at most 2048 bytes.
  static bool acceptable(const std::string& address);
  /// The file:// address of a local file (characters outside letters, digits and -._~/ are
  /// percent-encoded).
  static std::string fileUrl(const std::string& absolutePath);
};
