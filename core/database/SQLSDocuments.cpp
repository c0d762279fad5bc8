#include "SQLS.h"

namespace QUOR {

namespace {

// The count and money columns of the document lists (TCount, TMoney) of document A, a row of
// M_DocList: its kept sums, or for a document whose lines changed since they were kept, its
// lines summed here in the same order.
const std::string kDocumentSums =
    "CASE WHEN A.SumsKept = 1 THEN A.TCount ELSE (select sum(IOCount) from T_DocumentList "
    "INDEXED BY IX_DocumentList_DocSums where idDepotDoc = A.id) END AS TCount,CASE WHEN "
    "A.SumsKept = 1 THEN A.TMoney ELSE (select sum(IOPrice*IOCount) from T_DocumentList "
    "INDEXED BY IX_DocumentList_DocSums where idDepotDoc = A.id) END AS TMoney";

}  // namespace

// Documents, companies, shelves and warehouses, and the two reports.
void SQLS::AddDocumentTexts() {
  SetBase(18,
          "select T_DepotDoc.id,T_DepotDoc.T_Code,T_DepotDoc.CreateDate AS thedate,"
          "T_DepotDoc.IOType from T_DepotDoc where T_DepotDoc.Deleted = 0 order by CreateDate "
          "DESC, T_DepotDoc.id DESC");
  SetBase(140,
          "select id from T_DepotDoc where T_DepotDoc.CreateDate >='%s' and "
          "T_DepotDoc.CreateDate <='%s' and T_DepotDoc.Deleted=0");
  SetOverride(140,
              "select id from T_DepotDoc where T_DepotDoc.CreateDate >=#%s# and "
              "T_DepotDoc.CreateDate <=#%s# and T_DepotDoc.Deleted=0");
  // The live documents of the period with their line sums from the maintained table
  // M_DocList, in its date order; equal dates newest id first.
  SetOverride(45,
              "select A.id,A.T_Code,A.T_OrignCode,A.IOType,A.CreateDate AS thedate,A.InvType,"
              "B.T_Name AS CompanyName,C.T_Name AS UserName," +
                  kDocumentSums +
                  ",A.DocStatus from (M_DocList A Left join T_Company B ON B.id = A.idCompany) "
                  "Left Join T_User C ON C.id = A.idUser where A.CreateDate >= #%s# and "
                  "A.CreateDate <= #%s# %s order by A.CreateDate DESC, A.id DESC");
  // Keeps the line sums of a document in M_DocList once its lines are written: arguments
  // document id.
  SetBase(164,
          "update M_DocList set TCount = (select sum(IOCount) from T_DocumentList INDEXED BY "
          "IX_DocumentList_DocSums where idDepotDoc = %0:d), TMoney = (select "
          "sum(IOPrice*IOCount) from T_DocumentList INDEXED BY IX_DocumentList_DocSums where "
          "idDepotDoc = %0:d), SumsKept = 1 where id = %0:d and CreateDate = (select CreateDate "
          "from T_DepotDoc where id = %0:d)");
  SetBase(53,
          "select T_DepotDoc.id, T_DepotDoc.T_Code AS DepotDocCode, T_Company.T_Name AS "
          "CompanyName, T_User.T_Name AS UserName, StorageCount.AMount, StorageCount.TotalMoney, "
          "T_DepotDoc.idCompany, T_DepotDoc.idUser, T_DepotDoc.CreateDate AS thedate, "
          "T_DepotDoc.T_OrignCode, T_DepotDoc.IOType, T_DepotDoc.InvType,T_DepotDoc.DocStatus "
          "from T_DepotDoc, T_User, T_Company,(select T_DepotDoc.id AS DepotDocID, sum(IOCount) "
          "AS AMount, sum(IOCount*IOPrice) AS TotalMoney from T_DocumentList, T_DepotDoc where "
          "T_DepotDoc.id = iddepotdoc %s %s %s %s %s %s group by T_DepotDoc.id) AS StorageCount "
          "where T_DepotDoc.Deleted = 0 and StorageCount.DepotDocID = T_DepotDoc.id and "
          "T_Company.id = T_DepotDoc.idCompany and T_User.id = T_DepotDoc.idUser");
  SetBase(19,
          "SELECT T_DocumentList.id AS DetailID, T_GoodsInfo.T_Name AS GoodsName, "
          "T_DocumentList.IOCount, T_GoodsInfo.GoodsUnit, T_DocumentList.IOPrice, "
          "IOCount*IOPrice AS TMoney, T_GoodsShelf.T_Name AS ShelfName, T_GoodsInfo.GoodsSpecial,"
          " T_GoodsInfo.id AS GoodsID,T_GoodsShelf.id AS SheldID,T_GoodsInfo.T_Code AS GoodsCode "
          "FROM T_GoodsInfo, T_DepotDoc, T_DocumentList, T_GoodsShelf WHERE T_DepotDoc.id=%d And "
          "T_DocumentList.Deleted = 0 And T_DocumentList.idDepotdoc=T_DepotDoc.id And "
          "T_GoodsInfo.id=T_DocumentList.idgoods And T_GoodsShelf.id=T_DocumentList.idShelf "
          "order by T_DocumentList.id");
  SetBase(102,
          "update T_DocumentList set T_DocumentList.Deleted=1 where T_DocumentList.idDepotDoc =%d");
  SetBase(118, "update T_DepotDoc set DocStatus=%d where id=%d");
  SetBase(119, "select T_DepotDoc.DocStatus from T_DepotDoc where id=%d");
  SetBase(17,
          "select iddepotdoc,T_DepotDoc.T_Code,sum(IOCount) AS IOCount, sum(IOCount*IOPrice) AS "
          "TotalMoney, T_DepotDoc.CreateDate AS thedate,T_DepotDoc.IOType from T_DocumentList, "
          "T_DepotDoc where idGoods = %d and T_DepotDoc.id = iddepotdoc and T_DepotDoc.Deleted = "
          "0 group by T_DepotDoc.CreateDate,iddepotdoc,T_DepotDoc.T_Code, T_DepotDoc.IOType "
          "order by T_DepotDoc.CreateDate DESC");
  SetBase(23,
          "select T_GoodsShelf.id AS ShelfID, T_Storage.id AS StorageID,T_GoodsShelf.T_Name, "
          "T_Storage.T_Name from T_Storage left join T_GoodsShelf on T_GoodsShelf.idstorage = "
          "T_Storage.id Where T_GoodsShelf.Deleted = 0 and T_Storage.Deleted = 0 order by "
          "T_Storage.T_Name, T_GoodsShelf.T_Name ASC");
  SetBase(24, "select * from T_Storage Where Deleted = 0");
  SetBase(34, "select id from T_GoodsShelf where idStorage = %d and T_GoodsShelf.Deleted = 0");
  // In id order, as the company's index gave them before the company tree's covering index
  // came to be preferred.
  SetBase(35,
          "select id,T_Code from T_DepotDoc where idcompany = %d and T_DepotDoc.Deleted = 0 order "
          "by id");
  SetBase(36, "Select * from T_Company where CustomerType='%d' and Deleted = 0");
  SetBase(39, "Select * from T_Company where T_Company.Deleted = 0");
  // The companies in name and type order, each company's live documents newest first
  // from IX_DepotDoc_CompanyTree; only the documents of companies that share a name and type
  // are sorted. Equal dates come by company id and document id.
  SetBase(37,
          "SELECT C.id AS CompanyID, C.T_Name AS companyName, A.id AS documentID, A.T_Code AS "
          "documentCode, C.CustomerType FROM T_Company C INDEXED BY IX_Company_Tree LEFT JOIN "
          "T_DepotDoc A INDEXED BY IX_DepotDoc_CompanyTree ON A.idCompany = C.id AND A.Deleted = "
          "0 WHERE C.Deleted = 0 ORDER BY C.T_Name, C.CustomerType, A.CreateDate DESC, C.id, "
          "A.id");
  // The company's live documents newest first (equal dates by id) from M_DocList's company
  // index, then those without a date, which M_DocList does not hold, in id order (the
  // compound's order is by result column: 5 the date, 1 the id).
  SetBase(46,
          "select A.id,A.T_Code,A.T_OrignCode,A.IOType,A.CreateDate AS thedate,A.InvType,"
          "B.T_Name AS CompanyName,C.T_Name AS UserName," +
              kDocumentSums +
              ",A.DocStatus from (M_DocList A INDEXED BY IX_DocList_Company Left join T_Company B "
              "ON B.id = A.idCompany) Left Join T_User C ON C.id = A.idUser where A.idCompany = "
              "%0:d %1:s union all select A.id,A.T_Code,A.T_OrignCode,A.IOType,A.CreateDate AS "
              "thedate,A.InvType,B.T_Name AS CompanyName,C.T_Name AS UserName,(select "
              "sum(IOCount) from T_DocumentList INDEXED BY IX_DocumentList_DocSums where "
              "idDepotDoc = A.id) AS TCount,(select sum(IOPrice*IOCount) from T_DocumentList "
              "INDEXED BY IX_DocumentList_DocSums where idDepotDoc = A.id) AS TMoney,A.DocStatus "
              "from (T_DepotDoc A Left join T_Company B ON B.id = A.idCompany) Left Join T_User C "
              "ON C.id = A.idUser where A.idCompany = %0:d %1:s And A.Deleted = 0 And "
              "A.CreateDate IS NULL order by 5 DESC, 1");
  SetBase(57,
          "select T_Company.T_Name , T_Company.T_Code, T_Company.CustomerType , "
          "T_Company.CompanyAddress, T_Company.PostCode, T_Company.Linkman, T_Company.TelPhone, "
          "T_Company.FaxNumber,T_Company.Email,T_Company.id,T_Company.Mobile,T_Company.TaxNumber,"
          "T_Company.Accounts,T_Company.OpenAccountBank,T_Company.MailingAddress from T_Company "
          "where Deleted = 0 %s %s %s ");
  SetBase(108,
          "select id, CustomerType, T_Name, T_Code from T_Company where T_Name = '%s' and "
          "CustomerType = '%d' and Deleted=0");
  // The movements come from the maintained table M_GoodsMove, goods by goods in id order
  // and each goods' movements in date order straight from its index, so nothing is sorted.
  // Equal dates of one goods come by document number (binary), direction, count, price,
  // document id and line id. The opening counts are summed once for all goods, each goods'
  // rows in id order as the grouped sub-query adds them; every movement row then only looks
  // its goods' sum up, where a sum per row cost two thirds of the statement.
  SetOverride(
      63,
      "with S as materialized (select X.idGoods, sum(startCount) AS FirstCount from "
      "T_GoodsStorage X INDEXED BY IX_GoodsStorage_Goods, T_GoodsShelf Z where X.idShelf = "
      "Z.id %0:s and X.Deleted = 0 group by X.idGoods) "
      "select A.id AS GoodsID, A.T_Name AS GoodsName, A.GoodsUnit,A.GoodsPrice,B.DepotCode "
      "AS DepotCode, B.IOType, B.CreateDate, B.IOCount, B.IOPrice, (select S.FirstCount from "
      "S where S.idGoods = A.id) AS FirstCount, A.GoodsSpecial from T_GoodsInfo A left join "
      "M_GoodsMove B on B.idGoods = A.id and B.CreateDate<#%2:s# and B.idShelf in (select "
      "Z.id from T_GoodsShelf Z where 1=1 %0:s) where A.Deleted = 0 %3:s and A.id in (select "
      "G.id from T_GoodsInfo G %4:s ( SELECT DISTINCT X.idGoods FROM T_DocumentList AS X, "
      "T_DepotDoc AS Y, T_GoodsShelf AS Z WHERE 1=%5:d And Y.id=X.idDepotDoc And "
      "X.idShelf=Z.id %0:s And Y.CreateDate>#%1:s# And Y.CreateDate<#%2:s# And Y.Deleted=0 ) "
      "T On G.id = T.idGoods) and exists (select 1 from T_GoodsStorage X, T_GoodsShelf Z "
      "where X.idShelf = Z.id %0:s and X.Deleted = 0 and X.idGoods = A.id) order by A.id, "
      "A.T_Name, B.CreateDate, B.DepotCode, B.IOType, B.IOCount, B.IOPrice, B.idDepotDoc, "
      "B.idLine");
  // The summary's movements from the latest stored opening figures on: statement 63 for
  // every goods, with its opening figures at the latest start stored for the warehouse at
  // or before the period start (columns 11 to 14, Null when none; the opening stock is then
  // not needed and not summed) and only the movements from that start on. Arguments: warehouse
  // condition, period start, end of the period (excluded), category condition, warehouse id (0 for
  // all).
  SetBase(163,
          "select A.id AS GoodsID, A.T_Name AS GoodsName, A.GoodsUnit, A.GoodsPrice, B.DepotCode "
          "AS DepotCode, B.IOType, B.CreateDate, B.IOCount, B.IOPrice, CASE WHEN O.PeriodStart "
          "IS NULL THEN (select sum(startCount) from T_GoodsStorage X, T_GoodsShelf Z where "
          "X.idShelf = Z.id %0:s and X.Deleted = 0 and X.idGoods = A.id) END AS FirstCount, "
          "A.GoodsSpecial, O.PeriodStart, O.LastCountBits, "
          "O.LastMoneyBits, O.LastPriceBits from (T_GoodsInfo A left join M_GoodsOpening O on "
          "O.idGoods = "
          "A.id and O.idStorage = %4:d and O.PeriodStart = (select max(P.PeriodStart) from "
          "M_GoodsOpening P where P.idGoods = A.id and P.idStorage = %4:d and P.PeriodStart <= "
          "#%1:s#)) left join M_GoodsMove B on B.idGoods = A.id and B.CreateDate >= "
          "coalesce(O.PeriodStart, '') and B.CreateDate < #%2:s# and B.idShelf in (select Z.id "
          "from T_GoodsShelf Z where 1=1 %0:s) where A.Deleted = 0 %3:s and exists (select 1 from "
          "T_GoodsStorage X, T_GoodsShelf Z where X.idShelf = Z.id %0:s and X.Deleted = 0 and "
          "X.idGoods = A.id) order by A.id, A.T_Name, B.CreateDate, B.DepotCode, B.IOType, "
          "B.IOCount, B.IOPrice, B.idDepotDoc, B.idLine");
  SetBase(56,
          "select C.id AS DepotID, C.CreateDate AS TDate, C.InvType, B.T_Code, B.T_Name AS "
          "GoodsName, B.GoodsSpecial,B.GoodsUnit,IOCount, IOPrice, IOCount*IOPrice AS TMoney,"
          "C.IOType, D.FirstCount, C.T_Code, C.T_OrignCode, E.T_Name AS CompanyName, C.idUser "
          "from((( T_DocumentList A left join T_GoodsInfo B on B.id = A.idGoods) Inner join "
          "T_DepotDoc C on C.id = A.idDepotDoc)left join ( select sum(StartCount) AS FirstCount, "
          "idGoods from T_GoodsStorage where T_GoodsStorage.idShelf in (select id from "
          "T_GoodsShelf %0:s) group by idGoods) D on D.idGoods = A.idGoods) left join T_Company "
          "E on E.id = C.idCompany where A.Deleted = 0 and C.Deleted = 0 and A.idShelf in "
          "(select id from T_GoodsShelf %0:s) and E.T_Name LIKE '%%%5:s%%' and (C.T_Code LIKE "
          "'%%%7:s%%' or C.T_OrignCode LIKE '%%%8:s%%') %1:s %2:s %3:s %4:s %6:s %9:s order by "
          "C.CreateDate ASC");
  // The keyword-limited history of a goods: statement 17 with the document keyword filter
  // (number, source voucher number, remark); arguments goods id, then the keyword three times.
  SetBase(51,
          "select iddepotdoc,T_DepotDoc.T_Code,sum(IOCount) AS IOCount, sum(IOCount*IOPrice) AS "
          "TotalMoney, T_DepotDoc.CreateDate AS thedate,T_DepotDoc.IOType from T_DocumentList, "
          "T_DepotDoc where idGoods = %d and T_DepotDoc.id = iddepotdoc and T_DepotDoc.Deleted = "
          "0 and (T_DepotDoc.T_Code LIKE '%%%s%%' or T_DepotDoc.T_OrignCode LIKE '%%%s%%' or "
          "T_DepotDoc.T_Remark LIKE '%%%s%%') group by T_DepotDoc.CreateDate,iddepotdoc,"
          "T_DepotDoc.T_Code, T_DepotDoc.IOType order by T_DepotDoc.CreateDate DESC");
}

}  // namespace QUOR
