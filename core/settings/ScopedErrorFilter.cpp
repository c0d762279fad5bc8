#include "ScopedErrorFilter.h"

#include <utility>

namespace QUOR {

ScopedErrorFilter::ScopedErrorFilter(ErrorFilter filter)
    : m_Previous(TGlobal::SetThreadErrorFilter(nullptr)) {
  // The new filter passes what it does not take on to a copy of the one before; m_Previous
  // itself is put back when the scope ends.
  TGlobal::SetThreadErrorFilter(
      [filter = std::move(filter), previous = m_Previous](const std::exception& e) {
        return (filter && filter(e)) || (previous && previous(e));
      });
}

ScopedErrorFilter::~ScopedErrorFilter() { TGlobal::SetThreadErrorFilter(std::move(m_Previous)); }

}  // namespace QUOR
