-- Structure version 106. Every table keeps its columns in the order the entity layer reads
-- them by position. Dates are DATETIME columns holding local time as 'YYYY-MM-DD HH:MM:SS';
-- names, codes, keys and words compare without regard to case.

CREATE TABLE T_Storage (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  StorageAdress TEXT,
  Principal TEXT,
  T_Remark TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_GoodsShelf (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  idstorage INTEGER,
  Capacity REAL,
  T_Remark TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_GoodsInfo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  T_Code TEXT COLLATE NOCASE,
  idCategory INTEGER,
  T_AstRember TEXT COLLATE NOCASE,
  DefaultShelfID INTEGER,
  GoodsSpecial TEXT,
  GoodsPrice REAL,
  GoodsUnit INTEGER,
  GoodsBrand TEXT,
  WarnType INTEGER,
  WarnCount REAL,
  CommodityDescribe TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0,
  GoodsAVGPrice REAL
);

CREATE TABLE T_GoodsStorage (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  idGoods INTEGER,
  idShelf INTEGER,
  StartCount REAL,
  CurrentCount REAL,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_DepotDoc (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Code TEXT COLLATE NOCASE,
  T_OrignCode TEXT COLLATE NOCASE,
  idCompany INTEGER,
  iduser INTEGER,
  CreateDate DATETIME,
  IOType INTEGER,
  InvType INTEGER,
  DocStatus INTEGER,
  T_Remark TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_DocumentList (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  idDepotDoc INTEGER,
  idGoods INTEGER,
  idShelf INTEGER,
  IOCount REAL,
  IOPrice REAL,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_User (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  T_Code TEXT COLLATE NOCASE,
  T_Password TEXT,
  UserAccess INTEGER,
  UserRole INTEGER,
  UserDiscription TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_Dict (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Category INTEGER,
  T_Value INTEGER,
  T_Word TEXT COLLATE NOCASE,
  T_Note TEXT,
  T_Order INTEGER,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_Category (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  idparent INTEGER,
  T_Level INTEGER,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_Company (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  T_Code TEXT COLLATE NOCASE,
  CustomerType TEXT,
  CompanyAddress TEXT,
  PostCode TEXT,
  Linkman TEXT,
  TelPhone TEXT,
  FaxNumber TEXT,
  Email TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0,
  Mobile TEXT,
  TaxNumber TEXT,
  Accounts TEXT,
  OpenAccountBank TEXT,
  MailingAddress TEXT,
  AddtionalInfo TEXT
);

CREATE TABLE T_SysConfig (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_KeyName TEXT COLLATE NOCASE,
  T_KeyValue TEXT,
  InsertTime DATETIME,
  UpdateTime DATETIME
);

CREATE TABLE T_ComoboGoods (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  T_Remark TEXT,
  T_AskRember TEXT COLLATE NOCASE,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_ComoboGoodsList (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  idComobo INTEGER,
  idGoods INTEGER,
  GoodsDefaultNum REAL,
  InsertTime DATETIME,
  UpdateTime DATETIME,
  Deleted INTEGER DEFAULT 0
);

CREATE TABLE T_EntityLocker (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  iduser INTEGER,
  t_tablename TEXT COLLATE NOCASE,
  t_identity INTEGER,
  timelocked TEXT,
  lockedreason INTEGER
);

CREATE TABLE T_IDS_Value (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  T_Name TEXT COLLATE NOCASE,
  T_Value INTEGER,
  T_Inc INTEGER
);

-- Lists, trees and stock sums join on these.
CREATE INDEX IX_GoodsInfo_Category ON T_GoodsInfo (idCategory);
CREATE INDEX IX_GoodsInfo_Name ON T_GoodsInfo (T_Name);
CREATE INDEX IX_GoodsInfo_Code ON T_GoodsInfo (T_Code);
CREATE INDEX IX_GoodsInfo_AstRember ON T_GoodsInfo (T_AstRember);
CREATE INDEX IX_GoodsStorage_Goods ON T_GoodsStorage (idGoods);
CREATE INDEX IX_GoodsStorage_Shelf ON T_GoodsStorage (idShelf);
CREATE INDEX IX_GoodsShelf_Storage ON T_GoodsShelf (idstorage);
CREATE INDEX IX_DepotDoc_CreateDate ON T_DepotDoc (CreateDate);
CREATE INDEX IX_DepotDoc_Company ON T_DepotDoc (idCompany);
CREATE INDEX IX_DepotDoc_Code ON T_DepotDoc (T_Code);
CREATE INDEX IX_DocumentList_Doc ON T_DocumentList (idDepotDoc);
CREATE INDEX IX_DocumentList_Goods ON T_DocumentList (idGoods);
CREATE INDEX IX_DocumentList_Shelf ON T_DocumentList (idShelf);
CREATE INDEX IX_Category_Parent ON T_Category (idparent);
CREATE INDEX IX_Company_Type ON T_Company (CustomerType);
CREATE INDEX IX_Dict_Category ON T_Dict (Category, T_Order);
CREATE INDEX IX_User_Code ON T_User (T_Code);
CREATE INDEX IX_SysConfig_Key ON T_SysConfig (T_KeyName);
CREATE INDEX IX_IDS_Name ON T_IDS_Value (T_Name);
CREATE INDEX IX_EntityLocker_Row ON T_EntityLocker (t_tablename, t_identity);
CREATE INDEX IX_ComoboGoodsList_Comobo ON T_ComoboGoodsList (idComobo);
-- Stock sums per goods (and per goods and shelf) and line sums per document read these
-- without touching the line rows.
CREATE INDEX IX_DocumentList_GoodsShelf ON T_DocumentList (idGoods, idShelf, idDepotDoc, IOCount);
CREATE INDEX IX_DocumentList_DocSums ON T_DocumentList (idDepotDoc, IOCount, IOPrice);
