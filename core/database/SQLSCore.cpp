/*
 * Registers the base texts of the core statements. Numbers left out keep the empty text, and the
 * %s and %d fields are filled in order by SqlString(n, args).
 */
#include "SQLS.h"

namespace QUOR {

void SQLS::AddCoreTexts() {
  SetBase(0, "select * from %s where id= %d ");
  SetBase(2, "Insert into %s (%s) values(%s)");
  SetBase(3, "Update %s set %s where id=%d");
  // Marks the row deleted instead of removing it; statement 49 removes it.
  SetBase(4, "Update %s set Deleted = 1 where id=%d");
  // JetDialect::Rewrite turns @@IDENTITY into last_insert_rowid().
  SetBase(5, "SELECT @@IDENTITY AS LastInsertID;");
  SetBase(6, "select * from T_User where Deleted = 0");
  SetBase(7, "delete from T_EntityLocker where iduser=%d");
  SetBase(8,
          "select iduser, lockedreason from T_EntityLocker where t_tablename='%s' and "
          "t_identity=%d");
  SetBase(9,
          "insert into T_EntityLocker ( iduser,t_tablename, t_identity, timelocked, lockedreason "
          ") Values( %d, '%s', %d, '%s', %d )");
  SetBase(10, "delete from T_EntityLocker where iduser=%d and t_tablename='%s' and t_identity=%d");
  SetBase(11, "select * from T_Dict where deleted = 0 order by Category, T_Order");
  SetBase(22, "select * From T_Dict where category = %d And Deleted = 0 order by T_Order");
  SetBase(28, "select T_KeyValue from T_SysConfig where T_KeyName = '%s'");
  // Adds the row's own step T_Inc to the counter within the statement; statement 30 reads the
  // resulting value.
  SetBase(29, "update T_IDS_Value set T_Value = T_Value + T_Inc where T_Name='%s'");
  SetBase(30, "select T_Value from T_IDS_Value where T_Name = '%s'");
  SetBase(40, "update T_SysConfig Set T_KeyValue = '%s' Where T_KeyName = '%s'");
  SetBase(49, "Delete from %s where id = %d");
  SetBase(105, "select MAX(T_Order) from T_Dict where Category=%d and Deleted=0");
  SetBase(106, "update T_Dict set T_Order=%d ,T_Value=%d where id=%d ");
  SetBase(111, "select MAX(T_Value) from T_Dict where Category=%d and Deleted=0");
  SetBase(117, "select MAX(T_Value) from T_Dict where Category=%d and Deleted=0");
  SetBase(129, "SELECT COUNT(*) FROM T_User where T_Code = '%s'");
}

}  // namespace QUOR
