#pragma once

struct sqlite3;

namespace vtest {

// Makes sum() and total() of the connection add as SQLite adds them from release 3.43 on:
// with a compensation term (Kahan-Babuska-Neumaier), where earlier releases, such as the
// one this build links, add plainly. The figures the database keeps must equal the sums of
// whichever SQLite a file is used with, and the linked library alone shows only one way.
// Statements prepared before are prepared again with these functions. The connection keeps
// them until it closes (taking them away again leaves no sum() at all).
void AddWithCompensation(sqlite3* db);

}  // namespace vtest
