#include "SQLS.h"

namespace QUOR {

// Category tree, goods lists and searches, and stock figures. Stock on hand is computed,
// never written by a caller: live opening stock plus the lines of live inbound documents
// minus those of live outbound documents (the line sums per goods are kept by the
// database's triggers in M_GoodsIOTotals, the opening stock per goods in M_GoodsStartSum).
void SQLS::AddGoodsTexts() {
  SetBase(13,
          "SELECT T_Category.id AS CategoryID, T_Category.T_Name AS CategoryName, idparent, "
          "T_Level FROM T_Category where Deleted = 0 ORDER BY idparent, T_Category.T_Name;");
  // The goods without a category row (idparent Null, listed first), then each category's
  // goods in name order from IX_GoodsInfo_Tree, categories by id; equal names by id. The
  // category name, the designed second key, decides nothing: a category id has one name.
  // The compound's order is by result column: 3 idparent, 2 the name, 1 the id.
  SetBase(14,
          "SELECT G.id AS GoodsInfoID, G.T_Name AS GoodsName, NULL AS idparent, NULL AS T_Level "
          "FROM T_GoodsInfo G INDEXED BY IX_GoodsInfo_Tree WHERE G.Deleted = 0 AND "
          "(G.idcategory IS NULL OR G.idcategory NOT IN (SELECT id FROM T_Category)) UNION ALL "
          "SELECT G.id, G.T_Name, C.id, C.T_Level FROM T_Category C, T_GoodsInfo G INDEXED BY "
          "IX_GoodsInfo_Tree WHERE G.idcategory = C.id AND G.Deleted = 0 ORDER BY 3, 2, 1");
  SetBase(113, "select count(id) AS RecordCount from T_Category where Deleted=0");
  SetBase(31, "delete from T_Category where id in (%s)");
  SetBase(32, "update T_GoodsInfo set Deleted = 1 where idcategory in (%s)");
  SetBase(104, "update T_Category set T_Level = T_Level %s where idparent = %d");
  // 15, 16 and 25 read the inbound and outbound sums from the maintained table
  // M_GoodsIOTotals, which holds the very figures the sums over all lines give, and the goods'
  // opening stock from the maintained M_GoodsStartSum (a row only for goods with live
  // opening stock, as the grouped sum gives). Equal names come in id order; 15 reads the
  // category's goods in name order from IX_GoodsInfo_Tree, 16 all goods in the order of
  // their name index and 25 the goods that match in id order, as the designed text lists
  // them (a cross join keeps them the outer loop), so nothing is sorted and every other
  // table is one lookup by key: a text that every goods matches costs the time of the
  // goods, no more.
  SetOverride(
      15,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
      "T_GoodsInfo.GoodsSpecial, (B.Storage+IIF(IsNull(M.ICount),0,"
      "M.ICount)-IIF(IsNull(M.OCount),0,M.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice FROM ((T_GoodsInfo INDEXED BY "
      "IX_GoodsInfo_Tree cross JOIN M_GoodsStartSum AS B ON B.idGoods = T_GoodsInfo.id) LEFT "
      "JOIN M_GoodsIOTotals AS M ON M.idGoods = T_GoodsInfo.id) INNER JOIN T_Category AS E ON "
      "T_GoodsInfo.idcategory = E.id WHERE T_GoodsInfo.idcategory=%0:d and "
      "T_GoodsInfo.Deleted = 0 order by T_GoodsInfo.T_Name, T_GoodsInfo.id");
  SetOverride(
      16,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(M.ICount),0,"
      "M.ICount)-IIF(IsNull(M.OCount),0,M.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice FROM ((T_GoodsInfo cross "
      "JOIN M_GoodsStartSum AS B ON B.idGoods = T_GoodsInfo.id) LEFT JOIN M_GoodsIOTotals AS M "
      "ON M.idGoods = T_GoodsInfo.id) INNER JOIN T_Category AS E ON T_GoodsInfo.idcategory = "
      "E.id where T_GoodsInfo.Deleted = 0 order by T_GoodsInfo.T_Name, T_GoodsInfo.id");
  SetOverride(
      25,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(M.ICount),0,"
      "M.ICount)-IIF(IsNull(M.OCount),0,M.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice FROM ((T_GoodsInfo cross "
      "JOIN M_GoodsStartSum AS B ON B.idGoods = T_GoodsInfo.id) LEFT JOIN M_GoodsIOTotals AS M "
      "ON M.idGoods = T_GoodsInfo.id) INNER JOIN T_Category AS E ON T_GoodsInfo.idcategory = "
      "E.id where T_GoodsInfo.Deleted = 0 And (T_GoodsInfo.T_AstRember LIKE '%%%0:s%%'or "
      "T_GoodsInfo.T_Name LIKE '%%%1:s%%') order by T_GoodsInfo.id");
  SetBase(50,
          "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code,T_GoodsInfo.T_Name AS "
          "GoodsName, E.T_Name AS CategoryName,T_GoodsInfo.GoodsUnit,T_GoodsInfo.GoodsPrice,"
          "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+ISNULL(C.ICount,0)-ISNULL(D.OCount,0)) "
          "AS Storage,T_GoodsInfo.T_AstRember,T_GoodsInfo.CommodityDescribe,"
          "T_GoodsInfo.GoodsAVGPrice from ((((T_GoodsInfo inner join (select "
          "T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage where "
          "T_GoodsStorage.Deleted = 0 group by T_GoodsStorage.idGoods) B on B.idGoods = "
          "T_GoodsInfo.id)left join (select idGoods, sum(T_DocumentList.IOCount) AS ICount from "
          "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
          "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 group by idGoods) C on C.idGoods = "
          "T_GoodsInfo.id) left join (select idGoods, sum(T_DocumentList.IOCount) AS OCount from "
          "T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
          "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 group by idGoods) D on D.idGoods = "
          "T_GoodsInfo.id) Inner Join T_Category E ON T_GoodsInfo.idcategory = E.id) where "
          "T_GoodsInfo.Deleted = 0  and ( T_GoodsInfo.T_Code LIKE '%%%s%%' or T_GoodsInfo.T_Name "
          "LIKE '%%%s%%' or T_GoodsInfo.GoodsSpecial LIKE '%%%s%%')");
  SetOverride(
      50,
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
      "T_GoodsInfo.Deleted = 0  and ( T_GoodsInfo.T_Code LIKE '%%%s%%' or T_GoodsInfo.T_Name "
      "LIKE '%%%s%%' or T_GoodsInfo.GoodsSpecial LIKE '%%%s%%')");
  SetOverride(
      52,
      "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code,T_GoodsInfo.T_Name AS "
      "GoodsName, E.T_Name AS CategoryName,T_GoodsInfo.GoodsUnit,T_GoodsInfo.GoodsPrice,"
      "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
      "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage,T_GoodsInfo.T_AstRember,"
      "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice from ((((T_GoodsInfo inner "
      "join (select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
      "where T_GoodsStorage.Deleted = 0 %0:s group by T_GoodsStorage.idGoods) B on B.idGoods "
      "= T_GoodsInfo.id)left join (select idGoods, sum(T_DocumentList.IOCount) AS ICount "
      "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
      "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 %0:s group by idGoods) C on "
      "C.idGoods = T_GoodsInfo.id) left join (select idGoods, sum(T_DocumentList.IOCount) AS "
      "OCount from T_DocumentList, T_DepotDoc where T_DepotDoc.id = "
      "T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 %0:s "
      "group by idGoods) D on D.idGoods = T_GoodsInfo.id) Inner Join T_Category E ON "
      "T_GoodsInfo.idcategory = E.id) where T_GoodsInfo.Deleted = 0  %1:s %2:s %3:s %4:s");
  SetBase(20,
          "select T_GoodsShelf.id AS idShelf, T_GoodsStorage.id AS idGoodsStorage, "
          "T_GoodsShelf.T_Name AS ShelfName, StartCount, CurrentCount from T_GoodsStorage, "
          "T_GoodsShelf where T_GoodsShelf.id = T_GoodsStorage.idShelf and "
          "T_GoodsStorage.idGoods = %d And T_GoodsStorage.Deleted = 0 And T_GoodsShelf.Deleted = "
          "0");
  SetBase(47,
          "select idGoods, IOType,sum(T_DocumentList.IOCount) AS TCount from T_DocumentList, "
          "T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and idGoods=%d and "
          "T_DepotDoc.Deleted = 0 group by idGoods,T_DepotDoc.IOType");
  SetBase(48, "delete from T_GoodsStorage where idgoods=%d");
  SetBase(107, "select id from T_GoodsStorage where idGoods=%d and idShelf=%d and Deleted=0");
  // 107 and 141 find a goods' row on a shelf through the goods' own rows (one per shelf it
  // lies on), never through the shelf's: a shop may keep every goods on its one shelf, and
  // without the planner's statistics SQLite takes the shelf's index. Both indexes give the
  // rows in id order, so the results are the same.
  SetOverride(107,
              "select id from T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods where idGoods=%d "
              "and idShelf=%d and Deleted=0");
  SetBase(121, "select id from T_GoodsInfo where T_Name = '%s' and id <> %d and Deleted=0");
  SetBase(141,
          "select A.StartCount + ISNULL(B.ICount,0) - ISNULL(C.OCount,0) AS ShelfCount from "
          "((T_GoodsStorage A left join (select idShelf, sum(T_DocumentList.IOCount) AS ICount "
          "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
          "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted=0 and idGoods = %0:d and idShelf = %1:d "
          "group by idShelf) B on A.idShelf = B.idShelf) left join (select idShelf, "
          "sum(T_DocumentList.IOCount) AS OCount from T_DocumentList, T_DepotDoc where "
          "T_DepotDoc.id = T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 1 and "
          "T_DepotDoc.Deleted=0 and idGoods = %0:d and idShelf = %1:d group by idShelf) C on "
          "A.idShelf = C.idShelf) where A.idGoods = %0:d and A.idShelf = %1:d and A.Deleted=0");
  SetOverride(
      141,
      "select A.StartCount + IIF(IsNull(B.ICount),0,B.ICount) - IIF(IsNull(C.OCount),0,"
      "C.OCount) AS ShelfCount from ((T_GoodsStorage A INDEXED BY IX_GoodsStorage_Goods left "
      "join (select idShelf, sum(T_DocumentList.IOCount) AS ICount from T_DocumentList, "
      "T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 0 "
      "and T_DepotDoc.Deleted=0 and idGoods = %0:d and idShelf = %1:d group by idShelf) B on "
      "A.idShelf = B.idShelf) left join (select idShelf, sum(T_DocumentList.IOCount) AS "
      "OCount from T_DocumentList, T_DepotDoc where T_DepotDoc.id = "
      "T_DocumentList.idDepotDoc and T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted=0 and "
      "idGoods = %0:d and idShelf = %1:d group by idShelf) C on A.idShelf = C.idShelf) where "
      "A.idGoods = %0:d and A.idShelf = %1:d and A.Deleted=0");
  // 60 reads every goods' inbound and outbound sums from M_GoodsIOTotals and its opening
  // stock from M_GoodsStartSum, the figures the grouped sums over all lines and opening
  // rows give, and adds the goods in id order (a cross join keeps them the outer loop), the
  // order in which the grouped opening stock came, so the total is the same to the last bit.
  SetOverride(60,
              "select sum(A.%s*(IIF(IsNull(M.ICount),0,M.ICount)-IIF(IsNull(M.OCount),0,"
              "M.OCount)+IIF(IsNull(D.Storage),0,D.Storage))) as StorageTotalMoney from "
              "(T_GoodsInfo A cross join M_GoodsStartSum D on D.idGoods = A.id) left join "
              "M_GoodsIOTotals M on M.idGoods = A.id where A.Deleted=0");
  SetBase(64,
          "select A.id AS GoodsID, A.T_Name AS GoodsName, A.GoodsUnit,A.GoodsPrice,B.DepotCode "
          "AS DepotCode, B.IOType, B.CreateDate, B.IOCount, B.IOPrice,F.FirstCount, "
          "A.GoodsSpecial from ((T_GoodsInfo A inner join ( SELECT Y.T_Code AS DepotCode, "
          "Y.IOType, Y.CreateDate, X.idGoods, X.IOCount, X.IOPrice, X.id AS LineID FROM "
          "T_DocumentList AS X, T_DepotDoc AS Y WHERE Y.id=X.idDepotDoc And X.idGoods=%0:d  And "
          "Y.Deleted=0 ) B on "
          "A.id = B.idGoods ) inner join (select X.idGoods, sum(X.startCount) AS FirstCount from "
          "T_GoodsStorage X where X.idGoods=%0:d and X.Deleted = 0 group by X.idGoods ) F on "
          "A.id = F.idGoods ) where A.Deleted = 0  order by A.id ASC, A.T_Name ASC, B.CreateDate "
          "ASC, B.LineID ASC");
}

}  // namespace QUOR
