#pragma once

#include <stdexcept>
#include <string>

namespace QUOR {

// Base of the core's exceptions. ClassName() is what the error box shows as the
// exception's name, so each kind of failure keeps a recognisable label.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  virtual const char* ClassName() const { return "Exception"; }
};

// A value could not be converted to the requested type.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EConvertError"; }
};

// A Variant of one type could not be cast into another (Null into a number, for example).
class EVariantTypeCastError : public EConvertError {
 public:
  using EConvertError::EConvertError;
  const char* ClassName() const override { return "EVariantTypeCastError"; }
};

// An error reported by the database layer.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EDatabaseError"; }
};

}  // namespace QUOR
