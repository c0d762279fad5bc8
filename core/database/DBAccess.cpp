/*
 * Opens the system database at the path the global settings give, reporting an open failure in an
 * error box.
 */
#include "DBAccess.h"

#include "DBConnection.h"
#include "Exceptions.h"
#include "TGlobal.h"

namespace QUOR {

DBAccess::DBAccess() {
  m_Kind = 1;
  m_DateFunction = "Now()";
}

DBAccess::~DBAccess() { Disconnect(); }

bool DBAccess::ConnectDB() {
  const std::string path = g.GetDBConnString();
  // A connected flag counts only while the thread's connection is still open.
  if (Connected() && DBConnection::Current() != nullptr) return true;
  try {
    DBConnection::Open(path);
    SetConnected();
    return true;
  } catch (const Exception& e) {
    g.ShowException(e);
    return false;
  }
}

bool DBAccess::ReadOnly() { return ConnectDB() && DBConnection::ReadOnly(); }

}  // namespace QUOR
