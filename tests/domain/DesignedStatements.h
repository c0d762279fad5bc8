/*
 * Ten reference SQL texts held as inline constexpr C strings, so every file that includes the
 * header shares one definition of each. Six are format strings: most use printf-style %d and %s,
 * with %% giving a literal percent sign, while kDesigned63 uses numbered placeholders such as %0:s
 * so that one argument can fill several places. kDesigned14, kDesigned16, kDesigned18 and
 * kDesigned37 take no arguments. The texts use bracketed or parenthesised derived tables, IIF with
 * IsNull for missing sums, and #...# date literals.
 */
#pragma once

// The statement texts of the stock lists, the goods tree, the time list, the period and company
// lists, the company tree, the summary report and the stock value as they were designed: slower
// than the texts of the statement table, they are the reference that those texts must match row for
// row and bit for bit.
namespace vtest {

// Stock list of one category, where %d is the category id. Storage is each live goods' live
// opening counts plus the counts of IOType 0 lines minus those of IOType 1 lines of live
// documents, so opening 10, inbound 3 and outbound 5 give 8. The left joins let goods without
// movements count 0. The inner join on B drops goods that have no live opening row at all.
inline constexpr const char* kDesigned15 =
    "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
    "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
    "T_GoodsInfo.GoodsSpecial, (B.Storage+IIF(IsNull(C.ICount),0,"
    "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
    "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice FROM (((T_GoodsInfo inner "
    "JOIN [select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
    "where T_GoodsStorage.Deleted = 0 group by T_GoodsStorage.idGoods ]. AS B ON B.idGoods "
    "= T_GoodsInfo.id) LEFT JOIN [select idGoods, sum(T_DocumentList.IOCount) AS ICount "
    "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
    "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 group by idGoods]. AS C ON C.idGoods "
    "= T_GoodsInfo.id) LEFT JOIN [select idGoods, sum(T_DocumentList.IOCount) AS OCount "
    "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
    "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 group by idGoods]. AS D ON D.idGoods "
    "= T_GoodsInfo.id) INNER JOIN T_Category AS E ON T_GoodsInfo.idcategory = E.id WHERE "
    "T_GoodsInfo.idcategory=%d and T_GoodsInfo.Deleted = 0 order by T_GoodsInfo.T_Name";

// The same join as kDesigned15 without the category filter, and with the opening sum multiplied by
// 1.00000. It takes no arguments.
inline constexpr const char* kDesigned16 =
    "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
    "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
    "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
    "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
    "T_GoodsInfo.CommodityDescribe,T_GoodsInfo.GoodsAVGPrice FROM (((T_GoodsInfo inner "
    "JOIN [select T_GoodsStorage.idGoods, Sum(StartCount) AS Storage from T_GoodsStorage "
    "where T_GoodsStorage.Deleted = 0 group by T_GoodsStorage.idGoods ]. AS B ON B.idGoods "
    "= T_GoodsInfo.id) LEFT JOIN [select idGoods, sum(T_DocumentList.IOCount) AS ICount "
    "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
    "T_DepotDoc.IOType = 0 and T_DepotDoc.Deleted = 0 group by idGoods]. AS C ON C.idGoods "
    "= T_GoodsInfo.id) LEFT JOIN [select idGoods, sum(T_DocumentList.IOCount) AS OCount "
    "from T_DocumentList, T_DepotDoc where T_DepotDoc.id = T_DocumentList.idDepotDoc and "
    "T_DepotDoc.IOType = 1 and T_DepotDoc.Deleted = 0 group by idGoods]. AS D ON D.idGoods "
    "= T_GoodsInfo.id) INNER JOIN T_Category AS E ON T_GoodsInfo.idcategory = E.id where "
    "T_GoodsInfo.Deleted = 0 order by T_GoodsInfo.T_Name";

// Stock search over all categories, written with parenthesised derived tables. After formatting,
// each %%%s%% becomes %text%, so the text must be passed twice: once for T_AstRember and once for
// T_Name. Unlike the two lists above, it has no ORDER BY.
inline constexpr const char* kDesigned25 =
    "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Code, T_GoodsInfo.T_Name AS "
    "GoodsName, E.T_Name AS CategoryName, T_GoodsInfo.GoodsUnit, T_GoodsInfo.GoodsPrice, "
    "T_GoodsInfo.GoodsSpecial, (B.Storage*1.00000+IIF(IsNull(C.ICount),0,"
    "C.ICount)-IIF(IsNull(D.OCount),0,D.OCount)) AS Storage, T_GoodsInfo.T_AstRember,"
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
    "T_GoodsInfo.Deleted = 0 And (T_GoodsInfo.T_AstRember LIKE '%%%s%%'or "
    "T_GoodsInfo.T_Name LIKE '%%%s%%')";

// Goods tree: each live goods with its category's id as idparent and its T_Level. Rows are sorted
// by category id, then category name, then goods name, so the goods of one category arrive
// together.
inline constexpr const char* kDesigned14 =
    "SELECT T_GoodsInfo.id AS GoodsInfoID, T_GoodsInfo.T_Name AS GoodsName, T_Category.id "
    "AS idparent, T_Category.T_Level FROM T_GoodsInfo left join T_Category on "
    "T_GoodsInfo.idcategory=T_Category.id where T_GoodsInfo.Deleted = 0 ORDER BY idparent, "
    "T_Category.T_Name, T_GoodsInfo.T_Name";

// Time list of every document not marked deleted, newest first by CreateDate.
inline constexpr const char* kDesigned18 =
    "select T_DepotDoc.id,T_DepotDoc.T_Code,T_DepotDoc.CreateDate AS thedate,"
    "T_DepotDoc.IOType from T_DepotDoc where T_DepotDoc.Deleted = 0 order by CreateDate "
    "DESC";

// Period list. The first two %s are the start and end dates, both bounds inclusive. The third %s
// is spliced in before "and A.Deleted", so it must be empty or begin with a connective. Left joins
// keep documents without a company or user. D sums IOCount as TCount and IOPrice*IOCount as TMoney
// over all lines, so a document without lines gets null sums.
inline constexpr const char* kDesigned45 =
    "select A.id,A.T_Code,A.T_OrignCode,A.IOType,A.CreateDate AS thedate,A.InvType,"
    "B.T_Name AS CompanyName,C.T_Name AS UserName,D.TCount,D.TMoney,A.DocStatus from "
    "((T_DepotDoc A Left join T_Company B ON B.id = A.idCompany) Left Join T_User C ON "
    "C.id = A.idUser ) Left Join ( select idDepotDoc, sum(IOCount) As TCount, "
    "sum(IOPrice*IOCount) AS TMoney from T_DocumentList group by idDepotDoc ) D On "
    "D.idDepotDoc = A.id where A.CreateDate >= #%s# and A.CreateDate <= #%s# %s and "
    "A.Deleted = 0 order by A.CreateDate DESC";

// The same columns and joins as kDesigned45, limited to the company id in %d. The condition text
// in %s again sits before "And A.Deleted".
inline constexpr const char* kDesigned46 =
    "select A.id,A.T_Code,A.T_OrignCode,A.IOType,A.CreateDate AS thedate,A.InvType,"
    "B.T_Name AS CompanyName,C.T_Name AS UserName,D.TCount,D.TMoney,A.DocStatus from "
    "((T_DepotDoc A Left join T_Company B ON B.id = A.idCompany) Left Join T_User C ON "
    "C.id = A.idUser ) Left Join ( select idDepotDoc, sum(IOCount) As TCount, "
    "sum(IOPrice*IOCount) AS TMoney from T_DocumentList group by idDepotDoc ) D On "
    "D.idDepotDoc = A.id where A.idCompany = %d %s And A.Deleted = 0 order by A.CreateDate "
    "DESC";

// Every live company left joined with its live documents, ordered by name, customer type and
// newest document. A company without documents yields one row with null document fields.
inline constexpr const char* kDesigned37 =
    "SELECT T_Company.id AS CompanyID, T_Company.T_Name AS companyName, A.id AS documentID, "
    "A.T_Code AS documentCode, T_Company.CustomerType FROM T_Company LEFT JOIN (select "
    "T_DepotDoc.id, T_DepotDoc.T_Code, T_DepotDoc.idCompany, T_DepotDoc.CreateDate from "
    "T_DepotDoc where Deleted = 0) A ON A.idCompany=T_Company.id WHERE T_Company.Deleted=0 "
    "ORDER BY T_Company.T_Name,T_Company.CustomerType,A.CreateDate DESC;";

// %0:s is a shelf condition repeated in all three derived tables, and %1:s and %2:s are the dates.
// %3:s is a goods condition and %4:s the join words before T. 1=%5:d leaves T empty for any value
// but 1. T holds goods moved strictly between the dates, and B holds every movement strictly
// before the end date. The inner join on F keeps only goods with live opening counts.
inline constexpr const char* kDesigned63 =
    "select A.id AS GoodsID, A.T_Name AS GoodsName, A.GoodsUnit,A.GoodsPrice,B.DepotCode "
    "AS DepotCode, B.IOType, B.CreateDate, B.IOCount, B.IOPrice,F.FirstCount, "
    "A.GoodsSpecial from (((T_GoodsInfo A %4:s ( SELECT DISTINCT X.idGoods FROM "
    "T_DocumentList AS X, T_DepotDoc AS Y, T_GoodsShelf AS Z WHERE 1=%5:d And "
    "Y.id=X.idDepotDoc And X.idShelf=Z.id %0:s And Y.CreateDate>#%1:s# And "
    "Y.CreateDate<#%2:s# And Y.Deleted=0 ) T On A.id = T.idGoods ) left join ( SELECT "
    "Y.T_Code AS DepotCode, Y.IOType, Y.CreateDate, X.idGoods, X.IOCount, X.IOPrice FROM "
    "T_DocumentList AS X, T_DepotDoc AS Y, T_GoodsShelf AS Z WHERE Y.id=X.idDepotDoc And "
    "X.idShelf=Z.id %0:s And Y.CreateDate<#%2:s# And Y.Deleted=0 ) B on A.id = B.idGoods ) "
    "inner join (select idGoods, sum(startCount) AS FirstCount from T_GoodsStorage X, "
    "T_GoodsShelf Z where X.idShelf = Z.id %0:s and X.Deleted = 0 group by idGoods ) F on "
    "A.id = F.idGoods ) where A.Deleted = 0 %3:s order by A.id ASC, A.T_Name ASC, "
    "B.CreateDate ASC";

// Stock value: the column of A named by %s, times inbound minus outbound plus opening counts,
// summed over live goods, with each missing sum taken as 0. A price of 2 with inbound 3, outbound
// 5 and opening 10 adds 2 × 8 = 16.
inline constexpr const char* kDesigned60 =
    "select sum(A.%s*(IIF(IsNull(B.ICount),0,B.ICount)-IIF(IsNull(C.OCount),0,"
    "C.OCount)+IIF(IsNull(D.FirstCount),0,D.FirstCount))) as StorageTotalMoney from "
    "((T_GoodsInfo A left join (select idGoods, sum(X.IOCount) AS ICount  from "
    "T_DocumentList X, T_DepotDoc Y where Y.id = X.idDepotDoc and Y.IOType = 0  and "
    "Y.Deleted = 0 group by idGoods) B on A.id = B.idGoods) left join (select idGoods, "
    "sum(X.IOCount) AS OCount from T_DocumentList X, T_DepotDoc Y where Y.id = "
    "X.idDepotDoc and Y.IOType = 1  and Y.Deleted = 0 group by idGoods) C on A.id = "
    "C.idGoods) inner join (select idGoods, sum(startCount) AS FirstCount from "
    "T_GoodsStorage X where X.Deleted = 0 group by idGoods ) D on A.id = D.idGoods where "
    "A.Deleted=0";

}  // namespace vtest
