#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Entity.h"

namespace QUOR {

// The right bits of a user, one bit each.
enum UserAccess : int {
  uaNone = 0,
  uaUserManage = 0x2,
  uaDocCreate = 0x4,
  uaDocEdit = 0x8,
  uaDocDelete = 0x10,
  uaGoodsCreate = 0x20,
  uaGoodsEdit = 0x40,
  uaGoodsDelete = 0x80,
  uaCompanyCreate = 0x100,
  uaCompanyEdit = 0x200,
  uaCompanyDelete = 0x400,
  uaStorageCreate = 0x800,
  uaStorageEdit = 0x1000,
  uaStorageDelete = 0x2000,
  uaShelfCreate = 0x4000,
  uaShelfEdit = 0x8000,
  uaShelfDelete = 0x10000,
  uaDictAdd = 0x20000,
  uaDictEdit = 0x40000,
  uaDictDelete = 0x80000,
  uaDataBackup = 0x100000,
  uaDataRestore = 0x200000,
  uaSystemSetup = 0x400000,
  uaDataImport = 0x800000,
  uaExportExcel = 0x1000000,
  uaPrint = 0x2000000,
  uaPriceView = 0x4000000,
  uaComboGoods = 0x8000000,
  uaCarryOverClean = 0x10000000,
  // All 28 rights, as the user editor stores them.
  uaAllRights = 0x1FFFFFFE,
};

constexpr UserAccess operator|(UserAccess a, UserAccess b) {
  return static_cast<UserAccess>(static_cast<int>(a) | static_cast<int>(b));
}

// A row of T_User, the login against the cached users and the rights test.
class User : public Entity {
 public:
  // The stored rights of a user who has none.
  static constexpr int kNoRights = -32767;

  // A new row (id -1).
  User();
  // Loads the user with that id.
  explicit User(int id);
  User(const User& other) = default;
  User& operator=(const User& other) = default;
  ~User() override;

  // The live users into the cache of g; true when there are any.
  static bool LoadUserTable();
  // The cached user with exactly that login name and password, loaded afresh from the
  // database; none when no cached user matches.
  static std::unique_ptr<User> Login(const std::string& code, const std::string& password);

  // True when the user holds every requested bit; a request of no bits is always granted.
  bool Permit(UserAccess rights) const;
  // UserAccess as an integer, 0 for Null.
  int GetAccessCode() const;
  // The password in plain, deciphered from T_Password.
  std::string GetPassword() const;
  // Stores the cipher text of the password (the caller then saves). A password longer
  // than TDepotCiph::kMaxPlainBytes bytes would not come back from its cipher text: it is
  // refused with false, and the stored password stays as it was.
  bool SetPassword(const std::string& plain);
  std::string GetCode() const;
  // -1 when the id is Null or Empty.
  int GetId() const;
  // True when a user with this login name exists, deleted users too; login names compare
  // without regard to letter case.
  bool CheckUserExist();
  // Inserts a new user (id -1), else updates it; true when a row was written.
  bool Save();

  // One new-row user per cached user, in cache order; the list passed in is replaced.
  // False when the cache is empty.
  static bool GetUserArray(std::vector<User>& users, int& count);
  // The full name of the cached user with that id; "Unknow:" and the id when none.
  static std::string GetUserNameA(int id);
  // The id of the first cached user with exactly that full name; -1 when none.
  static int GetUserID(const std::string& name);

 private:
  // A new row holding the cached row's stored columns.
  static User FromCachedRow(const DataTable& table, int row);
};

}  // namespace QUOR
