#pragma once

#include "ScopedErrorFilter.h"

// Notes whether the database layer reported an error on this thread while the object
// lives. The core turns a failed query into an empty result, which a caller cannot tell
// from "no rows"; an operation that must not take one for the other watches for errors.
// The error box is still shown. Watches nest: each sees the errors of the watches and
// filters made inside it that those do not take.
class DBErrorWatch {
 public:
  DBErrorWatch();
  DBErrorWatch(const DBErrorWatch&) = delete;
  DBErrorWatch& operator=(const DBErrorWatch&) = delete;

  // True when an error was reported since the object was made.
  bool Failed() const;

 private:
  bool m_Failed = false;
  QUOR::ScopedErrorFilter m_Filter;
};
