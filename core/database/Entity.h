#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DBBase.h"
#include "DataTable.h"
#include "FieldName.h"
#include "Format.h"
#include "Variant.h"

namespace QUOR {

class IOBuffer;

// One row of a catalogued table, held by column position, with its own database object.
// It loads itself by id and writes itself back with the numbered INSERT, UPDATE and DELETE
// statements; its query operations are also the general door through which the domain
// runs numbered statements.
class Entity {
 public:
  Entity();
  // id -1: a new row (all Empty, id -1, Deleted 0); any other id: loads that row.
  Entity(const std::string& table, int id);
  // A row of the table built from a record written by ToStream; a new row (id -1,
  // Deleted 0) when the record does not fit the table: another number of columns, a field
  // of another kind than its column's, a record cut short or of another length.
  Entity(const std::string& table, IOBuffer& in);
  Entity(const Entity& other);
  Entity& operator=(const Entity& other);
  virtual ~Entity();

  virtual DataTable QueryList(int n, const TVarRecs& args);
  virtual DataTable QueryList(const std::string& sql);
  virtual DataTable TransQuery(const std::vector<std::string>& sqls);
  virtual int TransExec(const std::vector<std::string>& sqls);
  virtual int Execute(int n, const TVarRecs& args);
  virtual int Execute(const std::string& sql);
  virtual Variant ExecuteScalar(int n, const TVarRecs& args);
  virtual Variant ExecuteScalar(const std::string& sql);
  // The new id, or -1.
  virtual int Insert();
  // Rows updated, or -1 when none or on failure.
  virtual int Update();
  // Soft delete: rows marked (0 when the row is gone), -1 on failure.
  virtual int Delete();
  // Hard delete: rows deleted (0 when the row is gone), -1 on failure.
  virtual int DeleteData();
  virtual bool ReadEntityData(int id);
  // Writes the row as a self-describing record: its length, the column count, then a
  // tagged value per column.
  bool ToStream(IOBuffer& out) const;

  // Numbered statements that take no arguments: their text runs as it stands.
  DataTable QueryList(int n);
  int Execute(int n);
  Variant ExecuteScalar(int n);

  // The value of a column, found without regard to letter case. For a name that is not a
  // column of the row, a Null value outside the row: writing it changes nothing.
  Variant& operator[](const std::string& column);
  // The same for reading: a name that is not a column of the row reads as Null.
  const Variant& operator[](const std::string& column) const;
  // -1 when the id is Null, Empty or no whole number, or there is no row; never throws.
  int id() const;
  const std::string& TableName() const { return m_Table; }
  bool HasValues() const { return m_Values.has_value(); }

  // Advisory row locks in T_EntityLocker.
  int IsLocked();
  bool Lock(int userId);
  bool UnLock(int userId);
  int ClearUserLocker(int userId);

 protected:
  void DefaultValue();

 private:
  bool CanWrite() const;
  // Sets a time column to the database's current-time function.
  void SetToDateFunction(const std::string& column);
  bool HoldsDateFunction(size_t column) const;
  std::string ValueText(size_t column) const;

  std::optional<std::vector<Variant>> m_Values;
  std::string m_Table;
  FieldName m_FieldName;
  std::unique_ptr<DBBase> m_DB;
  // Columns that were set to the current-time function by this entity. Only these are
  // written as the bare function; a user text that reads "Now()" is still a text.
  std::vector<bool> m_DateFunctionColumns;
  Variant m_Outside;
};

}  // namespace QUOR
