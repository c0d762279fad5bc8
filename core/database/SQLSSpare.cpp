/*
 * Registers more numbered statement texts: goods and shelf lookups, stock figures per shelf and
 * per storage, combo goods, the average price, removal of documents by date range, and a set of
 * statements that empty the goods and storage tables. Stock in these texts is summed from the raw
 * lines: opening StartCount, plus lines of live inbound documents (IOType 0), minus lines of live
 * outbound documents (IOType 1). Several numbers get both a base text and an override. The
 * override writes date literals between # signs and derived tables as [select ...]. AS alias,
 * where the base text uses quoted strings and plain parentheses.
 */
#include "SQLS.h"

namespace QUOR {

// Statements that belong to the table without a caller in the programs: kept so that the
// table stays complete for tools and later use. 41 to 44 are SQL Server texts and do not
// run on SQLite.
void SQLS::AddSpareTexts() {
  // Marks every goods of one category as deleted; 32 does the same for a list of categories.
  SetBase(12, "update T_GoodsInfo set Deleted = 1 where idcategory = %d");
  // MAX over an empty table gives Null, not 0.
  SetBase(21, "select MAX(id) AS MaxGoodsID from T_GoodsInfo");
  // %0:d fills the opening-stock filter and both line sums, so only movement on that one shelf
  // counts. %1:s is placed straight after Deleted = 0, so it must be empty or start with 'and'.
  // Goods with no live opening row on the shelf drop out, because B is an inner join.
  SetOverride(
      26,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code,T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName,T_GoodsInfo.GoodsUnit,T_GoodsInfo.GoodsPrice,"
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
      "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage,T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice from ((((T_GoodsInfo inner "
      "join (select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
      "where T_GoodsStorage.Deleted = 0 and idShelf = %0:d group by T_GoodsStorage.idGoods) "
      "B on B.idGoods = T_GoodsInfo.id)left join (select idGoods, "
      "sum(T_DocumentList.IOCount) AS ICount from T_DocumentList, T_DepotDoc where "
      "T_DepotDoc.id = T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 0 and "
      "T_DepotDoc.Deleted = 0 and idShelf = %0:d group by idGoods) C on C.idGoods = "
      "T_GoodsInfo.id) left join (select idGoods, sum(T_DocumentList.IOCount) AS OCount from "
      "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
      "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 and idShelf = %0:d group by idGoods) "
      "D on D.idGoods = T_GoodsInfo.id) Inner Join T_Category E ON T_GoodsInfo.idcategory = "
      "E.id) where T_GoodsInfo.Deleted = 0 %1:s order by T_GoodsInfo.T_Name");
  // Deleted stock rows and deleted shelves are both skipped. There is no order by, so rows come in
  // whatever order the database returns them.
  SetBase(27,
          "select T_GoodsStorage.idShelf, T_GoodsShelf.T_Name AS ShelfName from T_GoodsStorage, "
          "T_GoodsShelf where T_GoodsShelf.id = T_GoodsStorage.idShelf and "
          "T_GoodsStorage.idGoods = %d and T_GoodsStorage.Deleted = 0 and T_GoodsShelf.Deleted = "
          "0");
  // Works like 26 but over several shelves: %0:s is a comma-separated id list placed inside in
  // (...), in all three subqueries.
  SetOverride(
      33,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code,T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName,T_GoodsInfo.GoodsUnit,T_GoodsInfo.GoodsPrice,"
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
      "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage,T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice from ((((T_GoodsInfo inner "
      "join (select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
      "where T_GoodsStorage.Deleted = 0 and idShelf in (%0:s) group by "
      "T_GoodsStorage.idGoods) B on B.idGoods = T_GoodsInfo.id)left join (select idGoods, "
      "sum(T_DocumentList.IOCount) AS ICount from T_DocumentList, T_DepotDoc where "
      "T_DepotDoc.id = T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 0 and "
      "T_DepotDoc.Deleted = 0 and idShelf in (%0:s) group by idGoods) C on C.idGoods = "
      "T_GoodsInfo.id) left join (select idGoods, sum(T_DocumentList.IOCount) AS OCount from "
      "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
      "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 and idShelf in (%0:s) group by "
      "idGoods) D on D.idGoods = T_GoodsInfo.id) Inner Join T_Category E ON "
      "T_GoodsInfo.idcategory = E.id) where T_GoodsInfo.Deleted = 0 %1:s order by "
      "T_GoodsInfo.T_Name");
  // The low-stock list. It keeps only goods whose WarnType is above 0 and whose computed stock is
  // at most WarnCount. Example: opening 10, inbound 5 and outbound 12 give 3, which is listed when
  // WarnCount is 3 or more.
  SetOverride(
      55,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code,T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName,T_GoodsInfo.GoodsUnit,T_GoodsInfo.GoodsPrice,"
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
      "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage,T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice from ((((T_GoodsInfo inner "
      "join (select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
      "where T_GoodsStorage.Deleted = 0 group by T_GoodsStorage.idGoods) B on B.idGoods = "
      "T_GoodsInfo.id)left join (select idGoods, sum(T_DocumentList.IOCount) AS ICount from "
      "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
      "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 group by idGoods) C on C.idGoods = "
      "T_GoodsInfo.id) left join (select idGoods, sum(T_DocumentList.IOCount) AS OCount from "
      "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
      "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 group by idGoods) D on D.idGoods = "
      "T_GoodsInfo.id) Inner Join T_Category E ON T_GoodsInfo.idcategory = E.id) where "
      "T_GoodsInfo.Deleted = 0 and T_GoodsInfo.WarnType > 0 and "
      "(B.Storage*1.00000+IIF(IsNull(C.ICount),0,C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) "
      "<= T_GoodsInfo.WarnCount order by T_GoodsInfo.T_Name");
  // Returns the opening stock of one goods, then one row per IOType with its count and money (the
  // sum of count times price). A goods with live opening rows but no live documents gives one row,
  // with Null IOType, TCount and TMoney from the left join. A goods without live opening rows
  // gives no row at all.
  SetBase(58,
          "select A.idGoods, A.FirstCount, B.IOType, B.TCount, B.TMoney from (select idGoods, "
          "sum(StartCount) AS FirstCount from T_GoodsStorage where idGoods = %0:d and Deleted = "
          "0 group by idGoods) A left join (select X.idGoods, Y.IOType, sum(X.IOCount) AS TCount,"
          " sum(X.IOCount*X.IOPrice) AS TMoney from T_DocumentList X, T_DepotDoc Y where Y.id = "
          "X.idDepotDoc and X.idGoods = %0:d and Y.Deleted = 0 group by X.idGoods, Y.IOType) B "
          "on B.idGoods = A.idGoods");
  // %.10f writes the price with ten decimals; the arguments are the price first, then the goods
  // id.
  SetBase(59, "update T_GoodsInfo set GoodsAVGPrice = %.10f where id = %d");
  SetOverride(
      61,
      "select S.idGoods, G.T_Name AS GoodsName, S.idShelf, Z.T_Name AS ShelfName, "
      "(S.StartCount+IIF(IsNull(I.ICount),0,I.ICount)-IIF(IsNull(O.OCount),0,O.OCount)) AS "
      "Storage from (((T_GoodsStorage S inner join T_GoodsShelf Z on Z.id = S.idShelf) inner "
      "join T_GoodsInfo G on G.id = S.idGoods) left join [select X.idGoods, X.idShelf, "
      "sum(X.IOCount) AS ICount from T_DocumentList X, T_DepotDoc Y where Y.id = "
      "X.idDepotDoc and Y.IOType = 0 and Y.Deleted = 0 group by X.idGoods, X.idShelf]. AS I "
      "on I.idGoods = S.idGoods and I.idShelf = S.idShelf) left join [select X.idGoods, "
      "X.idShelf, sum(X.IOCount) AS OCount from T_DocumentList X, T_DepotDoc Y where Y.id = "
      "X.idDepotDoc and Y.IOType = 1 and Y.Deleted = 0 group by X.idGoods, X.idShelf]. AS O "
      "on O.idGoods = S.idGoods and O.idShelf = S.idShelf where S.Deleted = 0 and G.Deleted "
      "= 0 and Z.idstorage = %d order by G.T_Name, Z.T_Name");
  // Works like 61 but over every storage, counting only documents created up to and including
  // %0:s, which fills both subqueries. Opening counts carry no date, so they always count.
  SetOverride(
      62,
      "select S.idGoods, G.T_Name AS GoodsName, S.idShelf, Z.T_Name AS ShelfName, "
      "(S.StartCount+IIF(IsNull(I.ICount),0,I.ICount)-IIF(IsNull(O.OCount),0,O.OCount)) AS "
      "Storage from (((T_GoodsStorage S inner join T_GoodsShelf Z on Z.id = S.idShelf) inner "
      "join T_GoodsInfo G on G.id = S.idGoods) left join [select X.idGoods, X.idShelf, "
      "sum(X.IOCount) AS ICount from T_DocumentList X, T_DepotDoc Y where Y.id = "
      "X.idDepotDoc and Y.IOType = 0 and Y.Deleted = 0 and Y.CreateDate <= #%0:s# group by "
      "X.idGoods, X.idShelf]. AS I on I.idGoods = S.idGoods and I.idShelf = S.idShelf) left "
      "join [select X.idGoods, X.idShelf, sum(X.IOCount) AS OCount from T_DocumentList X, "
      "T_DepotDoc Y where Y.id = X.idDepotDoc and Y.IOType = 1 and Y.Deleted = 0 and "
      "Y.CreateDate <= #%0:s# group by X.idGoods, X.idShelf]. AS O on O.idGoods = S.idGoods "
      "and O.idShelf = S.idShelf where S.Deleted = 0 and G.Deleted = 0 order by G.T_Name, "
      "Z.T_Name");
  SetBase(103,
          "select count(id) AS ShelfGoodsCount from T_GoodsStorage where idShelf = %d and "
          "Deleted = 0");
  // Exact name match; deleted categories are ignored.
  SetBase(109, "select * from T_Category where T_Name = '%s' and Deleted = 0");
  SetBase(110, "select * from T_Dict where Category = 1 and T_Word = '%s' and Deleted = 0");
  SetBase(114, "select * from T_GoodsStorage where idShelf = %d and Deleted = 0");
  // Finds the stock rows of every shelf in one storage, reached through each shelf's idstorage.
  SetBase(115,
          "select T_GoodsStorage.* from T_GoodsStorage, T_GoodsShelf where T_GoodsShelf.id = "
          "T_GoodsStorage.idShelf and T_GoodsShelf.idstorage = %d and T_GoodsStorage.Deleted = 0");
  // Flags the shelves only. Their T_GoodsStorage rows keep Deleted = 0, and texts that test
  // T_GoodsShelf.Deleted, as 20 and 27 do, then skip those rows.
  SetBase(116, "update T_GoodsShelf set Deleted = 1 where idstorage = %d");
  // Gives the stock of one goods shelf by shelf, with storage and shelf names, sorted by storage
  // then shelf. Each line sum is already limited to the goods and grouped by shelf, so it joins on
  // idShelf alone.
  SetBase(120,
          "select S.idShelf, Z.T_Name AS ShelfName, W.T_Name AS StorageName, S.StartCount, "
          "(S.StartCount+ISNULL(I.ICount,0)-ISNULL(O.OCount,0)) AS ShelfCount from "
          "(((T_GoodsStorage S inner join T_GoodsShelf Z on Z.id = S.idShelf) inner join "
          "T_Storage W on W.id = Z.idstorage) left join (select X.idShelf, sum(X.IOCount) AS "
          "ICount from T_DocumentList X, T_DepotDoc Y where Y.id = X.idDepotDoc and Y.IOType = 0 "
          "and Y.Deleted = 0 and X.idGoods = %0:d group by X.idShelf) AS I on I.idShelf = "
          "S.idShelf) left join (select X.idShelf, sum(X.IOCount) AS OCount from T_DocumentList "
          "X, T_DepotDoc Y where Y.id = X.idDepotDoc and Y.IOType = 1 and Y.Deleted = 0 and "
          "X.idGoods = %0:d group by X.idShelf) AS O on O.idShelf = S.idShelf where S.idGoods = "
          "%0:d and S.Deleted = 0 order by W.T_Name, Z.T_Name");
  SetOverride(120,
              "select S.idShelf, Z.T_Name AS ShelfName, W.T_Name AS StorageName, S.StartCount, "
              "(S.StartCount+IIF(IsNull(I.ICount),0,I.ICount)-IIF(IsNull(O.OCount),0,O.OCount)) AS "
              "ShelfCount from (((T_GoodsStorage S inner join T_GoodsShelf Z on Z.id = S.idShelf) "
              "inner join T_Storage W on W.id = Z.idstorage) left join [select X.idShelf, "
              "sum(X.IOCount) AS ICount from T_DocumentList X, T_DepotDoc Y where Y.id = "
              "X.idDepotDoc and Y.IOType = 0 and Y.Deleted = 0 and X.idGoods = %0:d group by "
              "X.idShelf]. AS I on I.idShelf = S.idShelf) left join [select X.idShelf, "
              "sum(X.IOCount) AS OCount from T_DocumentList X, T_DepotDoc Y where Y.id = "
              "X.idDepotDoc and Y.IOType = 1 and Y.Deleted = 0 and X.idGoods = %0:d group by "
              "X.idShelf]. AS O on O.idShelf = S.idShelf where S.idGoods = %0:d and S.Deleted = 0 "
              "order by W.T_Name, Z.T_Name");
  SetBase(122, "select * from T_ComoboGoods where Deleted = 0 order by T_Name");
  // Returns the components of one combo in id order, with each goods' name. Only the list row's
  // Deleted flag is tested, not the goods'.
  SetBase(123,
          "select T_ComoboGoodsList.*, T_GoodsInfo.T_Name AS GoodsName from T_ComoboGoodsList, "
          "T_GoodsInfo where T_GoodsInfo.id = T_ComoboGoodsList.idGoods and "
          "T_ComoboGoodsList.idComobo = %d and T_ComoboGoodsList.Deleted = 0 order by "
          "T_ComoboGoodsList.id");
  // Unlike most removals here, this deletes the combo's component rows outright instead of
  // flagging them.
  SetBase(124, "delete from T_ComoboGoodsList where idComobo = %d");
  // %% becomes a literal %, so the search term is wrapped in wildcards on both sides.
  SetBase(125,
          "select * from T_ComoboGoods where T_AskRember LIKE '%%%s%%' and Deleted = 0 order by "
          "T_Name");
  // One value fills both StartCount and CurrentCount. It is passed as text (%0:s), then come the
  // goods id and the shelf id.
  SetBase(126,
          "update T_GoodsStorage set StartCount = %0:s, CurrentCount = %0:s where idGoods = %1:d "
          "and idShelf = %2:d and Deleted = 0");
  // Detaches documents from a company by setting idcompany to -1; the documents themselves stay.
  SetBase(38, "update T_DepotDoc set idcompany = -1 where idcompany = %d");
  // Period report for the storage in %0:d, with opening stock taken from its shelves. Lines dated
  // before %1:s go to BeforeIn and BeforeOut; lines dated from it on go to InCount/InMoney and
  // OutCount/OutMoney. Every line is capped at %2:s. Example: an inbound line of 4 at price 2.5,
  // dated inside the period, adds 4 to InCount and 10 to InMoney. %3:s narrows the lines and %4:s
  // narrows the goods. Goods without lines get zeros through IIF.
  SetOverride(
      54,
      "select A.id AS GoodsID, A.T_Name AS GoodsName, A.GoodsUnit, A.GoodsSpecial, "
      "F.FirstCount, IIF(IsNull(M.BeforeIn),0,M.BeforeIn) AS BeforeIn, "
      "IIF(IsNull(M.BeforeOut),0,M.BeforeOut) AS BeforeOut, IIF(IsNull(M.InCount),0,"
      "M.InCount) AS InCount, IIF(IsNull(M.InMoney),0,M.InMoney) AS InMoney, "
      "IIF(IsNull(M.OutCount),0,M.OutCount) AS OutCount, IIF(IsNull(M.OutMoney),0,"
      "M.OutMoney) AS OutMoney from (T_GoodsInfo A inner join [select X.idGoods, "
      "sum(X.StartCount) AS FirstCount from T_GoodsStorage X, T_GoodsShelf Z where X.idShelf "
      "= Z.id and Z.idstorage = %0:d and X.Deleted = 0 group by X.idGoods]. AS F on "
      "F.idGoods = A.id) left join [select X.idGoods, sum(IIF(Y.CreateDate < #%1:s# and "
      "Y.IOType = 0, X.IOCount, 0)) AS BeforeIn, sum(IIF(Y.CreateDate < #%1:s# and Y.IOType "
      "= 1, X.IOCount, 0)) AS BeforeOut, sum(IIF(Y.CreateDate >= #%1:s# and Y.IOType = 0, "
      "X.IOCount, 0)) AS InCount, sum(IIF(Y.CreateDate >= #%1:s# and Y.IOType = 0, "
      "X.IOCount*X.IOPrice, 0)) AS InMoney, sum(IIF(Y.CreateDate >= #%1:s# and Y.IOType = 1, "
      "X.IOCount, 0)) AS OutCount, sum(IIF(Y.CreateDate >= #%1:s# and Y.IOType = 1, "
      "X.IOCount*X.IOPrice, 0)) AS OutMoney from T_DocumentList X, T_DepotDoc Y, "
      "T_GoodsShelf Z where Y.id = X.idDepotDoc and X.idShelf = Z.id and Z.idstorage = %0:d "
      "and Y.Deleted = 0 and Y.CreateDate <= #%2:s# %3:s group by X.idGoods]. AS M on "
      "M.idGoods = A.id where A.Deleted = 0 %4:s order by A.T_Name");
  // Both ends of the range are inclusive. Only the lines are flagged; 101 flags the documents.
  SetBase(100,
          "update T_DocumentList set Deleted = 1 where idDepotDoc in (select id from T_DepotDoc "
          "where CreateDate >= '%s' and CreateDate <= '%s')");
  SetOverride(
      100,
      "update T_DocumentList set Deleted = 1 where idDepotDoc in (select id from T_DepotDoc "
      "where CreateDate >= #%s# and CreateDate <= #%s#)");
  SetBase(101, "update T_DepotDoc set Deleted = 1 where CreateDate >= '%s' and CreateDate <= '%s'");
  SetOverride(101,
              "update T_DepotDoc set Deleted = 1 where CreateDate >= #%s# and CreateDate <= #%s#");
  SetBase(112, "select count(id) AS DocCount from T_DepotDoc where Deleted = 0");
  // Must run before 128: it finds lines through their documents' dates, and once 128 has removed
  // those documents the subquery matches nothing, leaving the lines behind.
  SetBase(127,
          "delete from T_DocumentList where idDepotDoc in (select id from T_DepotDoc where "
          "CreateDate <= '%s')");
  SetOverride(127,
              "delete from T_DocumentList where idDepotDoc in (select id from T_DepotDoc where "
              "CreateDate <= #%s#)");
  SetBase(128, "delete from T_DepotDoc where CreateDate <= '%s'");
  SetOverride(128, "delete from T_DepotDoc where CreateDate <= #%s#");
  // The whole statement is passed in as the single argument.
  SetBase(1, "%s");
  SetBase(41, "exec master..xp_fileexist '%s'");
  SetBase(42, "exec master..xp_cmdshell 'net use z: /delete /y'");
  // With init overwrites any backup already in the file named by %s.
  SetBase(43, "backup database QuorDepot to disk = '%s' with init");
  SetBase(44, "restore database QuorDepot from disk = 'z:%s' with replace");
  // 130 to 139 empty the goods, stock, combo and company tables. 136 and 137 keep the shelf and
  // the storage with id 1, 138 sets every T_Value to 1, and 139 zeroes the opening and current
  // counts.
  SetBase(130, "delete from T_Category");
  SetBase(131, "delete from T_GoodsStorage");
  SetBase(132, "delete from T_GoodsInfo");
  SetBase(133, "delete from T_ComoboGoodsList");
  SetBase(134, "delete from T_ComoboGoods");
  SetBase(135, "delete from T_Company");
  SetBase(136, "delete from T_GoodsShelf where id <> 1");
  SetBase(137, "delete from T_Storage where id <> 1");
  SetBase(138, "update T_IDS_Value set T_Value = 1");
  SetBase(139, "update T_GoodsStorage set StartCount = 0, CurrentCount = 0");
}

}  // namespace QUOR
