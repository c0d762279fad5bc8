/*
 * Exercises the row entity, through the category, goods and depot-document tables, against a fresh
 * test database per test. Each test writes with an entity and reads the stored cells back through
 * the fixture's own `DBAccess`, while `ErrorCapture` counts the message boxes shown. Insert is
 * expected to return the new id, and Update, Delete and DeleteData the number of rows touched;
 * each returns -1 on failure, which the tests check alongside what the table holds afterwards.
 */
#include <gtest/gtest.h>

#include "Convert.h"
#include "DBAccess.h"
#include "DateTime.h"
#include "Entity.h"
#include "ErrorCapture.h"
#include "TableCategory.h"
#include "TableDepotDoc.h"
#include "TableGoodsInfo.h"
#include "TestDatabase.h"

namespace {

using QUOR::Entity;
using QUOR::Variant;
using QUOR::VarType;

// Members are built in declaration order, so the test database exists before the error capture and
// the reading connection are made.
class EntityTest : public testing::Test {
 protected:
  vtest::TestDatabase database;
  vtest::ErrorCapture errors;
  QUOR::DBAccess db;

  // Reads the first cell of the first row the query returns.
  Variant Cell(const std::string& sql) { return db.ExecScalar(sql); }

  // Returns Insert's result: the new id, or -1 when the insert fails.
  int NewCategory(const std::string& name) {
    QUOR::TableCategory category;
    category["T_Name"] = name;
    category["idparent"] = 0;
    category["T_Level"] = 1;
    return category.Insert();
  }
};

TEST_F(EntityTest, InsertQuotesTextsWritesNullsAndTakesTheNewId) {
  QUOR::TableCategory category;
  EXPECT_EQ(category.id(), -1);
  category["T_Name"] = "Tom's tools";
  category["idparent"] = 0;
  category["T_Level"] = 1;
  // DateTime counts in days, so this is one second before now and still passes if the stamp is
  // stored to whole seconds.
  const double before = QUOR::DateTime::Now() - 1.0 / 86400;
  const int id = category.Insert();
  ASSERT_GT(id, 0);
  EXPECT_EQ(category.id(), id);
  EXPECT_EQ(Cell("select max(id) from T_Category").AsInt32(), id);
  EXPECT_EQ(Cell("select T_Name from T_Category where id=" + std::to_string(id)).AsString(),
            "Tom's tools");
  // Deleted and both time stamps are filled by Insert, though the caller never set them.
  EXPECT_EQ(Cell("select Deleted from T_Category").AsInt32(), 0);
  const Variant inserted = Cell("select InsertTime from T_Category");
  ASSERT_EQ(inserted.Type(), VarType::Date);
  EXPECT_GE(inserted.AsDate(), before);
  EXPECT_EQ(Cell("select UpdateTime from T_Category").Type(), VarType::Date);
  // Ids follow one another: the next insert gets id + 1.
  EXPECT_EQ(NewCategory("second"), id + 1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

// A const row reads its values by name in any letter case; a name that is not a column
// reads as Null.
TEST_F(EntityTest, ConstRowReadsItsValues) {
  const int id = NewCategory("Tools");
  ASSERT_GT(id, 0);
  const QUOR::TableCategory category(id);
  // Column names are looked up without regard to letter case.
  EXPECT_EQ(category["t_name"].AsString(), "Tools");
  EXPECT_EQ(category.id(), id);
  EXPECT_TRUE(category["NoSuchColumn"].IsNull());
}

TEST_F(EntityTest, TextThatReadsLikeTheDateFunctionStaysText) {
  const int id = NewCategory("Now()");
  ASSERT_GT(id, 0);
  EXPECT_EQ(Cell("select T_Name from T_Category").AsString(), "Now()");
  QUOR::TableCategory loaded(id);
  loaded["InsertTime"] = "Now()";  // set by a caller, not by the entity
  EXPECT_EQ(loaded.Update(), 1);
  // The text is stored as given, not turned into the current date.
  EXPECT_EQ(Cell("select InsertTime from T_Category").Type(), VarType::Text);
}

// A NUL character would cut the statement text short; the text is refused with a message
// that says why, and nothing is stored.
TEST_F(EntityTest, TextWithANulCharacterIsRefused) {
  const int id = NewCategory("kept");
  ASSERT_GT(id, 0);
  // The length argument keeps the embedded NUL in the string, so Insert meets it and refuses.
  EXPECT_EQ(NewCategory(std::string("a\0b", 3)), -1);
  QUOR::TableCategory loaded(id);
  loaded["T_Name"] = std::string("x\0", 2);
  EXPECT_EQ(loaded.Update(), -1);
  // One box per refusal; the table still holds only the first row.
  ASSERT_EQ(errors.Count(), 2);
  for (const std::string& text : errors.Texts())
    EXPECT_NE(text.find("NUL character"), std::string::npos) << text;
  EXPECT_EQ(Cell("select count(*) from T_Category").AsInt32(), 1);
  EXPECT_EQ(Cell("select T_Name from T_Category").AsString(), "kept");
}

TEST_F(EntityTest, FloatsAreWrittenWithAtMostTenDecimals) {
  const struct {
    double value;
    double stored;
  } cases[] = {{0.1, 0.1}, {2.50, 2.5}, {1e-12, 0}, {-3, -3}, {1234567.125, 1234567.125}};
  for (const auto& c : cases) {
    QUOR::TableGoodsInfo goods;
    goods["T_Name"] = "g";
    goods["GoodsPrice"] = c.value;
    const int id = goods.Insert();
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(
        Cell("select GoodsPrice from T_GoodsInfo where id=" + std::to_string(id)).AsDouble(),
        c.stored);
  }
}

TEST_F(EntityTest, LoadUpdateAndDeleteOneRow) {
  const int id = NewCategory("before");
  // An old stamp, so the check after Update proves that Update restamped the row.
  db.Exec("update T_Category set UpdateTime = '2001-01-01 00:00:00'");
  QUOR::TableCategory category(id);
  ASSERT_EQ(category.id(), id);
  EXPECT_EQ(category["t_name"].AsString(), "before");
  // Both spellings return a reference to the same stored value.
  EXPECT_EQ(&category["deleted"], &category["Deleted"]);
  EXPECT_EQ(category["InsertTime"].Type(), VarType::Date);

  category["T_Name"] = "after";
  category["T_Level"] = Variant::Null();  // a Null field is left as it is
  EXPECT_EQ(category.Update(), 1);
  EXPECT_EQ(Cell("select T_Name from T_Category").AsString(), "after");
  // The Null field was skipped, so T_Level keeps its earlier value.
  EXPECT_EQ(Cell("select T_Level from T_Category").AsInt32(), 1);
  EXPECT_GT(Cell("select UpdateTime from T_Category").AsDate(),
            QUOR::DateTime::EncodeDate(2002, 1, 1));

  // Delete only sets the Deleted flag; DeleteData removes the row itself.
  EXPECT_EQ(category.Delete(), 1);
  EXPECT_EQ(Cell("select Deleted from T_Category").AsInt32(), 1);
  EXPECT_EQ(category.DeleteData(), 1);
  EXPECT_EQ(Cell("select count(*) from T_Category").AsInt32(), 0);
  // The row is gone: nothing touched, which is not a failure.
  EXPECT_EQ(category.Delete(), 0);
  EXPECT_EQ(category.DeleteData(), 0);
  // Unlike the deletes, Update counts a missing row as a failure.
  EXPECT_EQ(category.Update(), -1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(EntityTest, DateReadFromTheDatabaseIsWrittenBackAsDateText) {
  db.Exec(
      "insert into T_DepotDoc (T_Code, CreateDate, IOType, Deleted) values ('D1', "
      "'2024-03-05 08:09:10', 0, 0)");
  QUOR::TableDepotDoc doc(1);
  ASSERT_EQ(doc["CreateDate"].Type(), VarType::Date);
  // The copy keeps the loaded Date value; with id -1, Insert writes it as a new row.
  QUOR::TableDepotDoc copy(doc);
  copy["id"] = -1;
  const int id = copy.Insert();
  ASSERT_GT(id, 1);
  EXPECT_EQ(Cell("select CreateDate from T_DepotDoc where id=" + std::to_string(id)).AsString(),
            "2024-03-05 08:09:10");
  EXPECT_EQ(Cell("select typeof(CreateDate) from T_DepotDoc where id=2").AsString(), "text");
}

TEST_F(EntityTest, NameOutsideTheRowReadsNullAndIgnoresWrites) {
  QUOR::TableCategory category;
  // A write to a name that is not a column is dropped, and reading it back gives Null.
  category["NoSuchColumn"] = 5;
  EXPECT_TRUE(category["NoSuchColumn"].IsNull());
}

TEST_F(EntityTest, MissingRowShowsOneBoxAndLeavesEveryValueEmpty) {
  QUOR::TableCategory category(4242);
  EXPECT_EQ(errors.Count(), 1);
  // A missing row still gives the entity its columns, but every one is empty and the id stays -1.
  EXPECT_TRUE(category.HasValues());
  EXPECT_EQ(category.id(), -1);
  EXPECT_TRUE(category["T_Name"].IsEmpty());
  EXPECT_EQ(category.Update(), -1);
  EXPECT_EQ(category.Delete(), -1);
}

TEST_F(EntityTest, FailedConnectionLeavesNoRow) {
  // Opening a file that is not there fails the connection, so the entity gets no columns and every
  // write returns -1.
  database.UseDatabase("absent.db");
  QUOR::TableCategory category(1);
  EXPECT_EQ(errors.Count(), 1);
  EXPECT_FALSE(category.HasValues());
  EXPECT_EQ(category.id(), -1);
  EXPECT_TRUE(category["T_Name"].IsNull());
  EXPECT_EQ(category.Insert(), -1);
  EXPECT_EQ(category.Update(), -1);
  EXPECT_EQ(category.Delete(), -1);
  EXPECT_EQ(category.DeleteData(), -1);
}

TEST_F(EntityTest, TableOutsideTheCatalogueCannotBeWritten) {
  // A table the entity does not know cannot be written, and no box is shown for it.
  Entity locker("T_EntityLocker", -1);
  EXPECT_FALSE(locker.HasValues());
  EXPECT_EQ(locker.Insert(), -1);
  EXPECT_EQ(locker.Update(), -1);
  Entity none;
  EXPECT_EQ(none.Insert(), -1);
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

TEST_F(EntityTest, CopiesAreIndependent) {
  const int id = NewCategory("one");
  QUOR::TableCategory a(id);
  // Changes to the copy do not reach the original, and Update on an assigned copy writes to the
  // same row id.
  Entity b(a);
  b["T_Name"] = "two";
  EXPECT_EQ(a["T_Name"].AsString(), "one");
  Entity c;
  c = b;
  c["T_Name"] = "three";
  EXPECT_EQ(b["T_Name"].AsString(), "two");
  EXPECT_EQ(c.Update(), 1);
  EXPECT_EQ(Cell("select T_Name from T_Category").AsString(), "three");
}

TEST_F(EntityTest, RowLocks) {
  const int id = NewCategory("locked");
  QUOR::TableCategory category(id);
  // -1 means no lock; user 7 takes the lock, user 8 is refused, and ClearUserLocker returns the
  // number of locks it cleared.
  EXPECT_EQ(category.IsLocked(), -1);
  EXPECT_FALSE(category.UnLock(7));
  EXPECT_TRUE(category.Lock(7));
  EXPECT_FALSE(category.Lock(8));
  EXPECT_EQ(category.IsLocked(), 7);
  EXPECT_TRUE(category.UnLock(7));
  EXPECT_EQ(category.IsLocked(), -1);
  EXPECT_TRUE(category.Lock(7));
  EXPECT_EQ(category.ClearUserLocker(7), 1);
  EXPECT_EQ(category.ClearUserLocker(7), 0);
  QUOR::TableCategory fresh;
  // An entity with no loaded row cannot be locked.
  EXPECT_FALSE(fresh.Lock(7));
  EXPECT_TRUE(vtest::NoErrorBox(errors));
}

}  // namespace
