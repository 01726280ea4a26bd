#pragma once
/// Outcomes of file work: success, or a message fit for the log and the banner. Nothing here
/// throws; callers test ok() and read message() when it failed.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace eng {

/// A failure message on its way to a Status or a Result<T> (`return fail("...")`).
struct Failure {
  std::string message;
};

/// Makes a failure from a message.
inline Failure fail(std::string message) { return Failure{std::move(message)}; }

/// Success or failure with a message; for calls that produce nothing.
class Status {
 public:
  Status() = default;
  Status(Failure f) : ok_(false), message_(std::move(f.message)) {}  // NOLINT: implicit by design
  /// A successful outcome.
  static Status success() { return Status(); }
  /// True when the call did what it was asked.
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  /// Why it failed (empty on success).
  const std::string& message() const { return message_; }

 private:
  bool ok_ = true;
  std::string message_;
};

/// A value, or a failure message in its place.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}                   // NOLINT: implicit by design
  Result(Failure f) : message_(std::move(f.message)) {}          // NOLINT: implicit by design
  /// True when a value is present.
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// The value; only when ok().
  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  /// The value, or a fallback when it failed.
  T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }
  /// Why it failed (empty on success).
  const std::string& message() const { return message_; }
  /// The outcome without the value.
  Status status() const { return ok() ? Status::success() : Status(fail(message_)); }

 private:
  std::optional<T> value_;
  std::string message_;
};

}  // namespace eng
