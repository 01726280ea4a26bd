/*
 * Hands the component's address to the system's browser. Go() passes it through acceptable()
 * first, then to the shared static opener if one is installed, and each way out leaves a line in
 * the log. fileUrl() turns a local path into an address that holds only characters acceptable()
 * lets through.
 */
#include "constraints/Link.h"

#include <cstdio>

#include "platform/core/Log.h"

using namespace eng;

std::function<bool(const std::string&)> Link::opener;

void Link::visit(FieldVisitor& v) {
  Super::visit(v);
  v("url", url);
}

void Link::describe(TypeInfo& t) { t.message("Go", &Link::Go); }

bool Link::acceptable(const std::string& a) {
  if (a.size() > 2048) return false;
  std::string_view s(a);
  size_t rest = 0;
  for (std::string_view scheme : {"https://", "http://", "file://"})
    if (s.substr(0, scheme.size()) == scheme) rest = scheme.size();
  if (rest == 0 || rest == s.size()) return false;
  for (size_t i = rest; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

std::string Link::fileUrl(const std::string& path) {
  std::string out = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += char(c);
    } else {
      // Room for three characters and the terminator: a space (0x20) becomes "%20", and a
      // multi-byte character is encoded byte by byte.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

void Link::Go() {
  if (!acceptable(url)) {
    Log::warn("Link: not a web address, not opened");
    return;
  }
  if (!opener) {
    Log::info("Link: no web browser here; the page is " + url);
    return;
  }
  if (opener(url)) Log::info("Link: opened " + url);
  else Log::warn("Link: the web browser did not open " + url);
}

REGISTER_COMPONENT(Link)
