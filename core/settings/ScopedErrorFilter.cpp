#include "ScopedErrorFilter.h"

#include <utility>

namespace QUOR {

ScopedErrorFilter::ScopedErrorFilter(ErrorFilter filter) {
  // The chain holds its own copy of the previous filter; m_Previous is only what comes back.
  ErrorFilter previous = TGlobal::SetThreadErrorFilter(nullptr);
  m_Previous = previous;
  TGlobal::SetThreadErrorFilter(
      [filter = std::move(filter), previous = std::move(previous)](const std::exception& e) {
        return (filter && filter(e)) || (previous && previous(e));
      });
}

ScopedErrorFilter::~ScopedErrorFilter() { TGlobal::SetThreadErrorFilter(std::move(m_Previous)); }

}  // namespace QUOR
