#include "domain/DBErrorWatch.h"

#include <exception>

// The filter notes the error and lets it go on to the filters before it and the error box.
DBErrorWatch::DBErrorWatch()
    : m_Filter([this](const std::exception&) {
        m_Failed = true;
        return false;
      }) {}

bool DBErrorWatch::Failed() const { return m_Failed; }
