#include "DBErrorWatch.h"

#include <exception>

#include "TGlobal.h"

namespace {

thread_local long t_errors = 0;
thread_local int t_watches = 0;

// Counts the error and lets it go on to the error box.
bool CountError(const std::exception&) {
  ++t_errors;
  return false;
}

}  // namespace

DBErrorWatch::DBErrorWatch() : m_Start(t_errors) {
  if (t_watches++ == 0) QUOR::TGlobal::SetThreadErrorFilter(CountError);
}

DBErrorWatch::~DBErrorWatch() {
  if (--t_watches == 0) QUOR::TGlobal::SetThreadErrorFilter(nullptr);
}

bool DBErrorWatch::Failed() const { return t_errors != m_Start; }
