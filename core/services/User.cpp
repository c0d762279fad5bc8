#include "User.h"

#include "CacheLookup.h"
#include "Convert.h"
#include "TDepotCiph.h"
#include "TGlobal.h"

namespace QUOR {
namespace {

const char kTable[] = "T_User";
constexpr int kSqlLiveUsers = 6;
constexpr int kSqlCountCode = 129;

// The columns a user list carries over from the cache.
const char* const kListedColumns[] = {"T_Code",          "id",         "T_Name",
                                      "T_Password",      "UserAccess", "UserRole",
                                      "UserDiscription", "InsertTime", "UpdateTime"};

// Readers work on their own copy of the cache: a reload replaces the table of g as a whole
// and never changes the rows a copy shares.
DataTable CachedUsers() { return g.m_UserTable.Get(); }

std::string Decipher(const std::string& cipher) { return TDepotCiph(cipher).GetRSADecypt(); }

}  // namespace

User::User() : Entity(kTable, -1) {}

User::User(int id) : Entity(kTable, id) {}

User::~User() = default;

bool User::LoadUserTable() {
  // Built completely before it replaces the cache, so a reader never sees half a table.
  const DataTable table = User().QueryList(kSqlLiveUsers);
  g.m_UserTable.Set(table);
  return !table.ISNull();
}

std::unique_ptr<User> User::Login(const std::string& code, const std::string& password) {
  const DataTable table = CachedUsers();
  const int codeColumn = table.GetColIndexByFieldName("T_Code");
  const int passwordColumn = table.GetColIndexByFieldName("T_Password");
  const int idColumn = table.GetColIndexByFieldName("id");
  for (int row = 0; row < table.RowCount(); ++row) {
    if (Convert::ToString(table.GetCell(row, codeColumn)) != code) continue;
    if (Decipher(Convert::ToString(table.GetCell(row, passwordColumn))) != password) continue;
    return std::make_unique<User>(Convert::ToInt32(table.GetCell(row, idColumn)));
  }
  return nullptr;
}

bool User::Permit(UserAccess rights) const {
  int access = GetAccessCode();
  if (access == kNoRights) access = 0;
  return (rights & access) == rights;
}

int User::GetAccessCode() const { return Convert::ToInt32((*this)["UserAccess"]); }

std::string User::GetPassword() const { return Decipher(Convert::ToString((*this)["T_Password"])); }

bool User::SetPassword(const std::string& plain) {
  if (plain.size() > TDepotCiph::kMaxPlainBytes) return false;
  (*this)["T_Password"] = TDepotCiph(plain).GetRSAEncypt();
  return true;
}

std::string User::GetCode() const { return Convert::ToString((*this)["T_Code"]); }

int User::GetId() const { return id(); }

bool User::CheckUserExist() {
  // The login name is typed by the user: quotes doubled. The column compares without
  // regard to letter case.
  const Variant count = ExecuteScalar(kSqlCountCode, {Convert::ToQuoteString(GetCode())});
  return Convert::ToInt32(count) > 0;
}

bool User::Save() { return (GetId() == -1 ? Insert() : Update()) > 0; }

User User::FromCachedRow(const DataTable& table, int row) {
  User user;
  for (const char* column : kListedColumns) user[column] = table.GetCell(row, column);
  return user;
}

bool User::GetUserArray(std::vector<User>& users, int& count) {
  users.clear();
  const DataTable table = CachedUsers();
  for (int row = 0; row < table.RowCount(); ++row) users.push_back(FromCachedRow(table, row));
  count = static_cast<int>(users.size());
  return count > 0;
}

std::string User::GetUserNameA(int id) {
  const DataTable table = CachedUsers();
  const int row = CacheLookup::FindRow(table, "id", std::to_string(id));
  if (row < 0) return "Unknow:" + std::to_string(id);
  return Convert::ToString(table.GetCell(row, "T_Name"));
}

int User::GetUserID(const std::string& name) {
  const DataTable table = CachedUsers();
  const int row = CacheLookup::FindRow(table, "T_Name", name);
  return row < 0 ? -1 : Convert::ToInt32(table.GetCell(row, "id"));
}

}  // namespace QUOR
