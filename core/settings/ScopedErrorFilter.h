#pragma once

#include "TGlobal.h"

namespace QUOR {

// Puts a filter in front of the calling thread's errors while the object lives. An error
// the filter does not take goes on to the filter that was in place before, and that one
// is in place again when the object goes, so filters of callers and callees nest.
class ScopedErrorFilter {
 public:
  explicit ScopedErrorFilter(ErrorFilter filter);
  ~ScopedErrorFilter();
  ScopedErrorFilter(const ScopedErrorFilter&) = delete;
  ScopedErrorFilter& operator=(const ScopedErrorFilter&) = delete;

 private:
  ErrorFilter m_Previous;
};

}  // namespace QUOR
