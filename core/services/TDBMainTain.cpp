#include "TDBMainTain.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "Convert.h"
#include "DBAdditions.h"
#include "DBConnection.h"
#include "DBTransaction.h"
#include "Entity.h"
#include "Exceptions.h"
#include "LanguageText.h"
#include "ScopedErrorFilter.h"
#include "TGlobal.h"
#include "TableSysConfig.h"

namespace QUOR {
namespace {

// The tables that get the soft-delete column, in the order the first step adds it.
const char* const kSoftDeleteTables[] = {
    "T_Storage",      "T_GoodsShelf", "T_User",         "T_Company",  "T_GoodsInfo",
    "T_GoodsStorage", "T_DepotDoc",   "T_DocumentList", "T_Category", "T_Dict"};

// The number columns the last step widens on SQL Server: table, column.
const char* const kWidenedColumns[][2] = {
    {"T_GoodsInfo", "GoodsPrice"},      {"T_GoodsInfo", "WarnCount"},
    {"T_GoodsInfo", "GoodsAVGPrice"},   {"T_GoodsStorage", "StartCount"},
    {"T_GoodsStorage", "CurrentCount"}, {"T_ComoboGoodsList", "GoodsDefaultNum"},
    {"T_DocumentList", "IOCount"},      {"T_DocumentList", "IOPrice"}};

// The indexes of a database built at the current version, which the list and stock
// statements rely on. A file upgraded from an old version gets them with its last step.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS IX_GoodsInfo_Category ON T_GoodsInfo (idCategory)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsInfo_Name ON T_GoodsInfo (T_Name)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsInfo_Code ON T_GoodsInfo (T_Code)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsInfo_AstRember ON T_GoodsInfo (T_AstRember)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsStorage_Goods ON T_GoodsStorage (idGoods)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsStorage_Shelf ON T_GoodsStorage (idShelf)",
    "CREATE INDEX IF NOT EXISTS IX_GoodsShelf_Storage ON T_GoodsShelf (idstorage)",
    "CREATE INDEX IF NOT EXISTS IX_DepotDoc_CreateDate ON T_DepotDoc (CreateDate)",
    "CREATE INDEX IF NOT EXISTS IX_DepotDoc_Company ON T_DepotDoc (idCompany)",
    "CREATE INDEX IF NOT EXISTS IX_DepotDoc_Code ON T_DepotDoc (T_Code)",
    "CREATE INDEX IF NOT EXISTS IX_DocumentList_Doc ON T_DocumentList (idDepotDoc)",
    "CREATE INDEX IF NOT EXISTS IX_DocumentList_Goods ON T_DocumentList (idGoods)",
    "CREATE INDEX IF NOT EXISTS IX_DocumentList_Shelf ON T_DocumentList (idShelf)",
    "CREATE INDEX IF NOT EXISTS IX_Category_Parent ON T_Category (idparent)",
    "CREATE INDEX IF NOT EXISTS IX_Company_Type ON T_Company (CustomerType)",
    "CREATE INDEX IF NOT EXISTS IX_Dict_Category ON T_Dict (Category, T_Order)",
    "CREATE INDEX IF NOT EXISTS IX_User_Code ON T_User (T_Code)",
    "CREATE INDEX IF NOT EXISTS IX_SysConfig_Key ON T_SysConfig (T_KeyName)",
    "CREATE INDEX IF NOT EXISTS IX_IDS_Name ON T_IDS_Value (T_Name)",
    "CREATE INDEX IF NOT EXISTS IX_EntityLocker_Row ON T_EntityLocker (t_tablename, t_identity)",
    "CREATE INDEX IF NOT EXISTS IX_ComoboGoodsList_Comobo ON T_ComoboGoodsList (idComobo)",
    "CREATE INDEX IF NOT EXISTS IX_DocumentList_GoodsShelf ON T_DocumentList (idGoods, idShelf, "
    "idDepotDoc, IOCount)",
    "CREATE INDEX IF NOT EXISTS IX_DocumentList_DocSums ON T_DocumentList (idDepotDoc, IOCount, "
    "IOPrice)",
};

// Access keeps its floating point columns and its date column; this changes nothing.
const char kNothingToDo[] = "SELECT * FROM T_SysConfig WHERE 1=0";

// First text of each step; a step runs the texts up to the next step's first.
constexpr int kStep101 = 0;
constexpr int kStep102 = 24;
constexpr int kStep104 = 27;
constexpr int kStep105 = 30;
constexpr int kStep106 = 32;
constexpr int kStepsEnd = 42;

// True when a statement failed only because what it adds is there already: a step that
// ran before, so the statement counts as done.
bool AlreadyThere(const std::exception& e) {
  const std::string text = e.what();
  return text.find("duplicate column name") != std::string::npos ||
         text.find("already exists") != std::string::npos;
}

// Nothing may leave the worker thread; what escapes goes to the error box.
template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (const std::exception& e) {
    g.ShowException(e);
  } catch (...) {
    g.ShowException(std::runtime_error("Unknown error in the database upgrade"));
  }
}

// The thread of the last upgrade. It is joined before the next one starts, by
// WaitForUpdate, and at the latest when the library is unloaded (this object is made after
// g and so goes before it), so no upgrade outlives the program's end.
class UpdateWorker {
 public:
  ~UpdateWorker() { Join(); }

  // Waits for the thread before, then runs the work in a new one; the lock keeps two
  // upgrades from ever running at once.
  template <typename Work>
  void Start(Work work) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable()) m_Thread.join();
    m_Thread = std::thread(std::move(work));
  }

  void Join() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable()) m_Thread.join();
  }

 private:
  std::mutex m_Mutex;
  std::thread m_Thread;
};

UpdateWorker& Worker() {
  static UpdateWorker worker;
  return worker;
}

}  // namespace

TDBMainTain::TDBMainTain(Receiver receiver) : m_Receiver(std::move(receiver)) { ConstractSQLS(); }

bool TDBMainTain::NeedUpdate() {
  TDBMainTain maintain;
  const int version = maintain.GetCurrentDBVersion();
  return version > 0 && version < kTargetVersion;
}

bool TDBMainTain::AutoUpdate(Receiver receiver) {
  auto self = std::make_unique<TDBMainTain>(std::move(receiver));
  UpdateWorker& worker = Worker();
  try {
    worker.Start([self = std::move(self)]() mutable { ExecUpdateThreadFunc(std::move(self)); });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void TDBMainTain::WaitForUpdate() { Worker().Join(); }

void TDBMainTain::ExecUpdateThreadFunc(std::unique_ptr<TDBMainTain> self) {
  Guarded([&] { self->RunSteps(); });
  Guarded([&] { self->Send(WM_DBUPDATE_DONE, 0, 0); });
}

void TDBMainTain::RunSteps() {
  int version = GetCurrentDBVersion();
  while (version < kTargetVersion && UpdateFrom(version)) {
    const int next = GetCurrentDBVersion();
    // A version that did not move on would run the same step again and again.
    if (next <= version) return;
    version = next;
  }
}

bool TDBMainTain::UpdateFrom(int version) {
  switch (version) {
    case 100:
      return Update100To101();
    case 101:
      return Update101To102();
    case 102:
      return Update102To103();
    case 103:
      return Update103To104();
    case 104:
      return Update104To105();
    case 105:
      return Update105To106();
    default:
      return false;
  }
}

bool TDBMainTain::Update100To101() { return Update(kStep101, kStep102 - 1, 101); }

bool TDBMainTain::Update101To102() { return Update(kStep102, kStep104 - 1, 102); }

bool TDBMainTain::Update102To103() { return Update(kStep104, kStep104 - 1, 103); }

bool TDBMainTain::Update103To104() { return Update(kStep104, kStep105 - 1, 104); }

bool TDBMainTain::Update104To105() { return Update(kStep105, kStep106 - 1, 105); }

bool TDBMainTain::Update105To106() { return Update(kStep106, kStepsEnd - 1, 106); }

bool TDBMainTain::Update(int first, int last, int newVersion) {
  DBTransaction transaction;
  if (!transaction.IsActive()) return false;
  {
    Entity door("T_Category", -1);
    if (!RunStatements(door, first, last)) return false;
    if (newVersion == kTargetVersion && g.m_DBType == 1 && !(CreateIndexes(door) && RunAdditions()))
      return false;
  }
  SetDBVersion(newVersion);
  // Read back before the commit: a version that was not written undoes the step, so the
  // file never holds a new structure under an old version.
  if (GetCurrentDBVersion() != newVersion) {
    g.ShowException(EDatabaseError(LanguageMessage(
        "DB_VersionNotSet", "DBVersion could not be set to %1", {std::to_string(newVersion)})));
    return false;
  }
  return transaction.Commit();
}

bool TDBMainTain::RunStatements(Entity& door, int first, int last) {
  for (int index = first; index <= last; ++index) {
    if (!RunStatement(door, index)) return false;
    Send(WM_DBUPDATE_PROGRESS, index - first + 1, last - first + 2);
  }
  return true;
}

bool TDBMainTain::CreateIndexes(Entity& door) {
  for (const char* index : kIndexes)
    if (door.Execute(std::string(index)) < 0) return false;
  return true;
}

bool TDBMainTain::RunAdditions() {
  try {
    DBAdditions::Run(DBConnection::Current());
    return true;
  } catch (const Exception& e) {
    g.ShowException(e);
    return false;
  }
}

bool TDBMainTain::RunStatement(Entity& door, int index) {
  bool alreadyThere = false;
  ScopedErrorFilter expected([&alreadyThere](const std::exception& e) {
    alreadyThere = AlreadyThere(e);
    return alreadyThere;
  });
  const int rows = door.Execute(SqlString(index));
  return rows >= 0 || alreadyThere;
}

int TDBMainTain::GetCurrentDBVersion() {
  TableSysConfig config;
  return Convert::ToInt32(config.GetValueString("DBVersion"));
}

void TDBMainTain::SetDBVersion(int version) {
  TableSysConfig config;
  config.SetValue("DBVersion", std::to_string(version));
}

void TDBMainTain::Send(unsigned int message, int step, int count) {
  if (m_Receiver) m_Receiver(message, step, count);
}

void TDBMainTain::SetText(int index, const std::string& sqlServer, const std::string& access) {
  m_SqlServer[index] = sqlServer;
  m_Access[index] = access;
}

std::string TDBMainTain::SqlString(int index) const {
  if (index < 0 || index >= kTextCount) return {};
  switch (g.m_DBType) {
    case 1:
      return m_Access[index].empty() || m_Access[index] == "0" ? m_SqlServer[index]
                                                               : m_Access[index];
    case 2:
      return m_SqlServer[index];
    default:
      return {};
  }
}

void TDBMainTain::ConstractSQLS() {
  int i = kStep101;
  for (const std::string table : kSoftDeleteTables)
    SetText(i++, "ALTER TABLE " + table + " ADD Deleted int",
            "ALTER TABLE " + table + " ADD COLUMN Deleted INTEGER");
  SetText(i++, "ALTER TABLE T_GoodsInfo ADD GoodsAVGPrice [decimal](18, 5)",
          "ALTER TABLE T_GoodsInfo ADD COLUMN GoodsAVGPrice Float");
  SetText(i++, "update T_User set UserAccess=2147483646 where UserAccess=67108862");
  SetText(i++, "update T_User set UserRole=2147483646 where UserRole=67108862");
  for (const std::string table : kSoftDeleteTables)
    SetText(i++, "update " + table + " set Deleted = 0");
  SetText(i++, "UPDATE T_GoodsInfo SET GoodsAVGPrice = GoodsPrice");

  i = kStep102;
  SetText(i++,
          "CREATE TABLE [dbo].[T_ComoboGoods] ([id] [int] IDENTITY (1, 1) NOT NULL ,[T_Name] "
          "[varchar] (80) COLLATE Chinese_PRC_CI_AS NULL ,[T_Remark] [varchar] (255) COLLATE "
          "Chinese_PRC_CI_AS NULL ,[T_AskRember] [varchar] (80) COLLATE Chinese_PRC_CI_AS NULL "
          ",[InsertTime] [smalldatetime] NULL ,[UpdateTime] [smalldatetime] NULL ,[Deleted] "
          "[int] NULL ) ON [PRIMARY]",
          "CREATE TABLE T_ComoboGoods ( id AUTOINCREMENT (1, 1) PRIMARY KEY, T_Name "
          "varchar(80), T_Remark varchar(255), T_AskRember varchar(80), InsertTime datetime, "
          "UpdateTime datetime, Deleted Integer)");
  SetText(i++,
          "CREATE TABLE [dbo].[T_ComoboGoodsList] ([id] [int] IDENTITY (1, 1) NOT NULL "
          ",[idComobo] [int] NULL ,[idGoods] [int] NULL ,[GoodsDefaultNum] [decimal](18, 5) "
          "NULL ,[InsertTime] [smalldatetime] NULL ,[UpdateTime] [smalldatetime] NULL "
          ",[Deleted] [int] NULL) ON [PRIMARY]",
          "CREATE TABLE T_ComoboGoodsList ( id AUTOINCREMENT (1, 1) PRIMARY KEY, idComobo "
          "Integer, idGoods Integer, GoodsDefaultNum FLOAT, InsertTime datetime, UpdateTime "
          "datetime, Deleted Integer)");
  SetText(i++, "UPDATE T_User set UserAccess=2147483646,UserRole=2147483646 where T_Code='admin'");

  i = kStep104;
  SetText(i++,
          "ALTER TABLE T_Company ADD Mobile varchar(50), TaxNumber varchar(100),Accounts "
          "varchar(100), OpenAccountBank varchar(255), MailingAddress varchar(255)");
  SetText(i++, "UPDATE T_GoodsInfo SET  GoodsAVGPrice = GoodsPrice");
  SetText(i++, "Insert into T_SysConfig (T_KeyName,T_KeyValue) values('AdjustGoodsPriceMode','1')");

  i = kStep105;
  SetText(i++, "ALTER TABLE T_SysConfig ALTER COLUMN T_KeyValue text",
          "ALTER TABLE T_SysConfig ALTER COLUMN T_KeyValue memo");
  SetText(i++, "ALTER TABLE T_Company ADD AddtionalInfo text",
          "ALTER TABLE T_Company ADD COLUMN AddtionalInfo memo");

  i = kStep106;
  for (const auto& [table, column] : kWidenedColumns)
    SetText(i++,
            std::string("ALTER TABLE ") + table + " ALTER COLUMN " + column + " [decimal](28, 15)",
            kNothingToDo);
  SetText(i++,
          "UPDATE T_User set UserAccess=2147483646,UserRole=2147483646 where T_Code='admin' OR "
          "id = 1");
  SetText(i++, "ALTER TABLE T_DepotDoc ALTER COLUMN CreateDate datetime", kNothingToDo);
}

}  // namespace QUOR
