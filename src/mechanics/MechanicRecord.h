#pragma once
/// Small serializable records kept by devices (the range finder's In and Out, the motors' In):
/// a record lists its fields once in visit(), like a component, and is written to JSON as an
/// object whose members keep that order (the order saves rely on).
#include "platform/core/Fields.h"

class MechanicRecord {
 public:
  virtual ~MechanicRecord() = default;
  /// Lists the record's fields in declaration order.
  virtual void visit(eng::FieldVisitor&) {}
};

namespace eng {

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
/// Reads the members that name a field; other members are left alone.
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
struct FieldTraits<T, std::enable_if_t<std::is_base_of_v<MechanicRecord, T>>> {
  static Json write(const T& rec, FieldWriter& w) {
    Json j = Json::object();
    detail::RecordWriter v(j, w);
    const_cast<T&>(rec).visit(v);  // visit() only reads here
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

}  // namespace eng
