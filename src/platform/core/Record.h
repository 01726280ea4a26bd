#pragma once
/// Records: plain serialised data (device inputs, links, collider pairs, decals, undo entries,
/// save and mod records). A record lists its fields once in visit(), like a component; that one
/// list writes it to JSON as an object whose members keep that order (the order files rely on),
/// reads it back, redirects its references when its owner is cloned and dumps it.
///
///   struct Pair : eng::Record {
///     eng::Ref<eng::Collider2D> a, b;
///     void visit(eng::FieldVisitor& v) override { v("a", a); v("b", b); }
///   };
///
/// A type derived from Record is then a field type like any other (alone, in a vector, nested in
/// another record).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Fields.h"

namespace eng {

class Record {
 public:
  virtual ~Record() = default;
  /// Lists the record's fields in the order they are written.
  virtual void visit(FieldVisitor&) {}
};

namespace detail {
/// Writes each visited field as a member of one JSON object.
class RecordWriter : public FieldVisitor {
 public:
  RecordWriter(Json& out, FieldWriter& w) : out_(out), w_(w) {}
  void field(const char* name, void* ptr, const FieldOps& ops) override { out_[name] = ops.write(ptr, w_); }

 private:
  Json& out_;
  FieldWriter& w_;
};
/// Reads the members that name a field; other members are left alone, and a member of the wrong
/// kind keeps the field's value and is reported.
class RecordReader : public FieldVisitor {
 public:
  RecordReader(const Json& in, FieldReader& r) : in_(in), r_(r) {}
  void field(const char* name, void* ptr, const FieldOps& ops) override {
    auto it = in_.find(name);
    if (it != in_.end() && !ops.read(ptr, *it, r_)) r_.problem(std::string("bad value for ") + name);
  }

 private:
  const Json& in_;
  FieldReader& r_;
};
class RecordRemapper : public FieldVisitor {
 public:
  explicit RecordRemapper(const CloneMap& m) : m_(m) {}
  void field(const char*, void* ptr, const FieldOps& ops) override { ops.remap(ptr, m_); }

 private:
  const CloneMap& m_;
};
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_base_of_v<Record, T>>> {
  static Json write(const T& rec, FieldWriter& w) {
    Json j = Json::object();
    detail::RecordWriter v(j, w);
    const_cast<T&>(rec).visit(v);  // visit() only hands out the members here; nothing is changed
    return j;
  }
  static bool read(T& rec, const Json& j, FieldReader& r) {
    if (!j.is_object()) return false;
    detail::RecordReader v(j, r);
    rec.visit(v);
    return true;
  }
  static void remap(T& rec, const CloneMap& m) {
    detail::RecordRemapper v(m);
    rec.visit(v);
  }
};

/// The record as a JSON object (references written by w; by default name and instance id).
inline Json writeRecord(const Record& rec, FieldWriter& w) {
  Json j = Json::object();
  detail::RecordWriter v(j, w);
  const_cast<Record&>(rec).visit(v);
  return j;
}
inline Json writeRecord(const Record& rec) {
  FieldWriter w;
  return writeRecord(rec, w);
}
/// A reader for values alone: references are left as they are, problems go to the handler given
/// (when there is one) and are kept in problems().
class ValueReader : public FieldReader {
 public:
  explicit ValueReader(std::function<void(const std::string&)> onProblem = {}) : onProblem_(std::move(onProblem)) {}
  void resolveObject(Ref<GameObject>&, const std::string&) override {}
  void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
  void problem(const std::string& message) override {
    problems_.push_back(message);
    if (onProblem_) onProblem_(message);
  }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::function<void(const std::string&)> onProblem_;
  std::vector<std::string> problems_;
};

/// Reads the members of j that name a field of rec; false when j is not an object (rec unchanged).
inline bool readRecord(Record& rec, const Json& j, FieldReader& r) {
  if (!j.is_object()) return false;
  detail::RecordReader v(j, r);
  rec.visit(v);
  return true;
}

}  // namespace eng
