#pragma once

// Documents and file copies that the benchmarks write into generated databases.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "DBAccess.h"
#include "DateTime.h"
#include "StockDataGenerator.h"
#include "domain/TDepotDoc.h"

namespace vbench {

// A new document of five lines on goods spread over the database, each on its default shelf.
inline TDepotDoc NewDocument(QUOR::DBAccess& db, int goods, int serial) {
  TDepotDoc document;
  document.SetCode("BENCH" + std::to_string(serial));
  document.SetIOType(serial % 2);
  document.SetInvType(1);
  document.SetCompanyId(1 + serial % kCompanies);
  document.SetUserId(1);
  document.SetCreateDate(QUOR::DateTime::EncodeDate(2022, 6, 15));
  for (int k = 0; k < 5; ++k) {
    DOCUMENT_ITEM item;
    item.idGoods = 1 + (serial * 5 + k) * 7919 % goods;
    item.idShelf = db.ExecScalar("select DefaultShelfID from T_GoodsInfo where id = " +
                                 std::to_string(item.idGoods))
                       .AsInt32();
    item.IOCount = 1 + k;
    item.IOPrice = 2.5;
    document.AddItem(item);
  }
  return document;
}

// A copy of a generated file beside it, made fresh for each run of the process, so the
// generated file stays as it was; RemoveCopy takes it away with its journal.
inline std::string WritableCopy(const std::string& file) {
  const std::string copy = file + "." + std::to_string(getpid()) + ".writes";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
  std::filesystem::copy_file(file, copy);
  return copy;
}

inline void RemoveCopy(const std::string& copy) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
}

}  // namespace vbench
