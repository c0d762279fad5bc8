// Fuzz target: the entity record stream. The first byte picks the catalogued table, the
// rest is read as records of it, one after the other.
#include <cstdint>

#include "Entity.h"
#include "FieldName.h"
#include "IOBuffer.h"

namespace {

// Enough records to follow one another; more would only slow the fuzzer down.
constexpr int kMaxRecords = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* table = QUOR::FieldName::m_TableName[data[0] % QUOR::FieldName::m_TableCount];
  QUOR::IOBuffer in;
  in.WriteData(data + 1, static_cast<int>(size - 1));
  for (int record = 0; record < kMaxRecords && in.Unread() > 0; ++record) {
    const int before = in.Unread();
    QUOR::Entity row(table, in);
    // What was read (or the new row that stands for a refused record) is written as a
    // record that reads back as the same row.
    QUOR::IOBuffer out;
    row.ToStream(out);
    QUOR::Entity again(table, out);
    if (again.id() != row.id() || out.Unread() != 0) __builtin_trap();
    if (in.Unread() == before) break;
  }
  return 0;
}
