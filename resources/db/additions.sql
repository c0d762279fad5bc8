-- Additions to structure version 106, made after files of that version were in use. Every
-- statement may run again over a file that holds part of them, so a version-106 file that
-- lacks one of them gets the whole script run when it is opened, and the upgrade's last
-- step runs it too. Each object is named after IF NOT EXISTS: that is how the programs
-- find out what a file lacks. Maintained tables (M_...) are kept by triggers inside the
-- writer's own transaction, so every writer keeps them right; the script fills them from
-- the stored rows. The script runs in one transaction, so a large table that holds rows was
-- filled together with its triggers: its fill runs only into an empty table, and a file that
-- lacks only a newer object gets it without the old tables being read again.

-- The time list reads the live documents newest first (equal dates by id, newest first)
-- from this index alone. It leads with the date, so the planner never takes it for a
-- selective lookup of the Deleted flag.
CREATE INDEX IF NOT EXISTS IX_DepotDoc_TimeList ON T_DepotDoc (CreateDate, id, Deleted, T_Code,
  IOType);

-- The company tree reads the companies in name and type order from IX_Company_Tree and each
-- company's live documents newest first (equal dates by id) from IX_DepotDoc_CompanyTree
-- alone, so only the documents of companies that share a name and type are sorted; a
-- company's document list reads the same index.
CREATE INDEX IF NOT EXISTS IX_Company_Tree ON T_Company (T_Name, CustomerType);

-- The goods tree and a category's goods list read each category's live goods in name order
-- (equal names by id) from this index.
CREATE INDEX IF NOT EXISTS IX_GoodsInfo_Tree ON T_GoodsInfo (idCategory, Deleted, T_Name);
CREATE INDEX IF NOT EXISTS IX_DepotDoc_CompanyTree ON T_DepotDoc (idCompany, Deleted,
  CreateDate DESC, id, T_Code);

-- The movements: one row per line of a live document (any direction), with the
-- document's number, direction and date. The summary report reads them per goods in date
-- order from IX_GoodsMove_Order without a sort; equal dates of a goods come by document
-- number (binary), direction, count, price, document id and line id. The columns keep the
-- declared types of the columns they copy. Each trigger takes a line's movement away
-- before it writes it again, so a movement is never replaced behind the sums' triggers.
CREATE TABLE IF NOT EXISTS M_GoodsMove (
  idLine INTEGER PRIMARY KEY,
  idGoods INTEGER,
  CreateDate DATETIME,
  DepotCode TEXT,
  IOType INTEGER,
  IOCount REAL,
  IOPrice REAL,
  idDepotDoc INTEGER,
  idShelf INTEGER
);

INSERT OR IGNORE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
  IOPrice, idDepotDoc, idShelf)
SELECT X.id, X.idGoods, Y.CreateDate, Y.T_Code, Y.IOType, X.IOCount, X.IOPrice, Y.id, X.idShelf
FROM T_DocumentList X, T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.Deleted = 0
AND NOT EXISTS (SELECT 1 FROM M_GoodsMove);

CREATE INDEX IF NOT EXISTS IX_GoodsMove_Order ON M_GoodsMove (idGoods, CreateDate, DepotCode,
  IOType, IOCount, IOPrice, idDepotDoc, idLine, idShelf);
-- A goods' movements in the order in which the stock lists add its lines (the order of
-- IX_DocumentList_GoodsShelf).
CREATE INDEX IF NOT EXISTS IX_GoodsMove_Sums ON M_GoodsMove (idGoods, idShelf, idDepotDoc, IOCount,
  idLine, IOType);

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_LineInsert AFTER INSERT ON T_DocumentList
BEGIN
  INSERT INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT NEW.id, NEW.idGoods, Y.CreateDate, Y.T_Code, Y.IOType, NEW.IOCount, NEW.IOPrice, Y.id,
    NEW.idShelf
  FROM T_DepotDoc Y WHERE Y.id = NEW.idDepotDoc AND Y.Deleted = 0;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_LineDelete AFTER DELETE ON T_DocumentList
BEGIN
  DELETE FROM M_GoodsMove WHERE idLine = OLD.id;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_LineUpdate AFTER UPDATE OF id, idDepotDoc, idGoods,
  idShelf, IOCount, IOPrice ON T_DocumentList
BEGIN
  DELETE FROM M_GoodsMove WHERE idLine = OLD.id;
  INSERT INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT NEW.id, NEW.idGoods, Y.CreateDate, Y.T_Code, Y.IOType, NEW.IOCount, NEW.IOPrice, Y.id,
    NEW.idShelf
  FROM T_DepotDoc Y WHERE Y.id = NEW.idDepotDoc AND Y.Deleted = 0;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_DocInsert AFTER INSERT ON T_DepotDoc
WHEN NEW.Deleted = 0
BEGIN
  INSERT INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT X.id, X.idGoods, NEW.CreateDate, NEW.T_Code, NEW.IOType, X.IOCount, X.IOPrice, NEW.id,
    X.idShelf
  FROM T_DocumentList X WHERE X.idDepotDoc = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_DocDelete AFTER DELETE ON T_DepotDoc
BEGIN
  DELETE FROM M_GoodsMove WHERE idLine IN (SELECT id FROM T_DocumentList WHERE
    idDepotDoc = OLD.id);
END;

-- The number compares in binary here: the column itself ignores letter case, the order of
-- the report does not.
CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_DocUpdate AFTER UPDATE OF id, T_Code, CreateDate,
  IOType, Deleted ON T_DepotDoc
WHEN OLD.id IS NOT NEW.id OR OLD.T_Code IS NOT NEW.T_Code COLLATE BINARY OR
  OLD.CreateDate IS NOT NEW.CreateDate OR OLD.IOType IS NOT NEW.IOType OR
  OLD.Deleted IS NOT NEW.Deleted
BEGIN
  DELETE FROM M_GoodsMove WHERE idLine IN (SELECT id FROM T_DocumentList WHERE
    idDepotDoc = OLD.id);
  INSERT INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT X.id, X.idGoods, NEW.CreateDate, NEW.T_Code, NEW.IOType, X.IOCount, X.IOPrice, NEW.id,
    X.idShelf
  FROM T_DocumentList X WHERE X.idDepotDoc = NEW.id AND NEW.Deleted = 0;
END;

-- How the SQLite that runs a statement adds in sum() and total(): 1 where it adds with a
-- compensation term (SQLite 3.43 and later), 0 where it adds plainly, one count after the
-- other. Being a view, it tells the SQLite of the statement that reads it, whichever program
-- or tool that is.
CREATE VIEW IF NOT EXISTS V_SumAdding AS
SELECT sum(column1) <> 0 AS Compensated FROM (VALUES (1e100), (1.0), (-1e100));

-- How the sums kept in M_GoodsIOTotals and M_DocList were added (V_SumAdding of the SQLite
-- that added them); Null or no row when that is not known. Where it is not the running
-- SQLite's way, the script adds them up again from the stored rows, so that a file used by
-- another SQLite keeps the figures that sum() gives where it is used now.
CREATE TABLE IF NOT EXISTS M_SumsAdded (
  Compensated INTEGER
);

-- Inbound and outbound sums per goods: the line counts of live inbound (IOType 0) and of
-- live outbound (IOType 1) documents, Null when there is none; the lines' own Deleted flag
-- does not count, as in the stock lists. The figures are the same to the last bit as the sums
-- that the stock lists add up over the goods' movements, in the order of IX_GoodsMove_Sums
-- (each sum skips the other direction's counts as Null), and a movement that comes or goes
-- costs a lookup or two, not a pass over the goods' history:
-- - When every count of the goods is a multiple of 1/1024 and their absolute values add up
--   to less than 2^43, every partial sum, in any order, is a multiple of 1/1024 below 2^53
--   in size, so no addition rounds: adding or subtracting the one count keeps the very
--   figure that the lists add up. Magnitude adds up the absolute values of the counts, each
--   count that is no such multiple (a fraction such as 0.1, text, an infinity) taken as
--   2^43, so that it stays below 2^43 exactly while that holds.
-- - A movement that comes last in the order of addition is added the way the lists add it:
--   the sum so far plus the count; unless the sum so far is Null while it holds counts (a sum
--   of infinities of both signs, which stays Null). Only where the running SQLite adds
--   plainly: one that adds with compensation keeps a term that the table does not.
-- - Otherwise the goods' sums are added up again in one pass over its movements.
-- INumber and ONumber count the counts held by each sum, so that a sum becomes Null again
-- when its last count goes; a Null count changes nothing. The first statement of each
-- trigger tries the lookup; the second adds up the goods again when the first changed
-- nothing (changes() is 0), and makes the goods' row when it has none; the last marks the
-- way of adding unknown when a SQLite that adds the other way wrote the goods' row.
-- The triggers are made anew whenever the script runs, so a file gets their present text.
DROP TRIGGER IF EXISTS TR_GoodsIOSum_MoveInsert;
DROP TRIGGER IF EXISTS TR_GoodsIOSum_MoveDelete;
DROP TABLE IF EXISTS M_GoodsIOSum;

CREATE TABLE IF NOT EXISTS M_GoodsIOTotals (
  idGoods INTEGER PRIMARY KEY,
  ICount REAL,
  OCount REAL,
  INumber INTEGER NOT NULL,
  ONumber INTEGER NOT NULL,
  Magnitude REAL NOT NULL
);

DELETE FROM M_GoodsIOTotals WHERE NOT EXISTS (SELECT 1 FROM M_SumsAdded A, V_SumAdding V
  WHERE A.Compensated = V.Compensated);

INSERT INTO M_GoodsIOTotals (idGoods, ICount, OCount, INumber, ONumber, Magnitude)
SELECT idGoods, sum(CASE WHEN IOType = 0 THEN IOCount END),
  sum(CASE WHEN IOType = 1 THEN IOCount END), count(CASE WHEN IOType = 0 THEN IOCount END),
  count(CASE WHEN IOType = 1 THEN IOCount END), total(CASE WHEN IOType IN (0, 1) AND
  IOCount IS NOT NULL THEN IIF(typeof(IOCount) = 'real' AND
  IOCount * 1024 = CAST(IOCount * 1024 AS INTEGER), abs(IOCount), 8796093022208.0) END)
FROM M_GoodsMove INDEXED BY IX_GoodsMove_Sums WHERE idGoods IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM M_GoodsIOTotals) GROUP BY idGoods;

DROP TRIGGER IF EXISTS TR_GoodsIOTotals_MoveInsert;
DROP TRIGGER IF EXISTS TR_GoodsIOTotals_MoveDelete;

CREATE TRIGGER IF NOT EXISTS TR_GoodsIOTotals_MoveInsert AFTER INSERT ON M_GoodsMove
WHEN NEW.idGoods IS NOT NULL AND NEW.IOType IN (0, 1) AND NEW.IOCount IS NOT NULL
BEGIN
  UPDATE M_GoodsIOTotals SET
    ICount = IIF(NEW.IOType = 0, coalesce(ICount, 0.0) + NEW.IOCount, ICount),
    OCount = IIF(NEW.IOType = 1, coalesce(OCount, 0.0) + NEW.IOCount, OCount),
    INumber = INumber + (NEW.IOType = 0), ONumber = ONumber + (NEW.IOType = 1),
    Magnitude = Magnitude + IIF(typeof(NEW.IOCount) = 'real' AND
      NEW.IOCount * 1024 = CAST(NEW.IOCount * 1024 AS INTEGER), abs(NEW.IOCount),
      8796093022208.0)
  WHERE idGoods = NEW.idGoods AND typeof(NEW.IOCount) = 'real' AND
    (NEW.IOCount * 1024 = CAST(NEW.IOCount * 1024 AS INTEGER) AND
      Magnitude + abs(NEW.IOCount) < 8796093022208.0
    OR IIF(NEW.IOType = 0, INumber = 0 OR ICount IS NOT NULL, ONumber = 0 OR OCount IS NOT NULL)
      AND (SELECT Compensated FROM V_SumAdding) = 0
      AND NEW.idLine = (SELECT idLine FROM M_GoodsMove INDEXED BY IX_GoodsMove_Sums WHERE
        idGoods = NEW.idGoods ORDER BY idShelf DESC, idDepotDoc DESC, IOCount DESC,
        idLine DESC LIMIT 1));
  INSERT OR REPLACE INTO M_GoodsIOTotals (idGoods, ICount, OCount, INumber, ONumber,
    Magnitude)
  SELECT idGoods, sum(CASE WHEN IOType = 0 THEN IOCount END),
    sum(CASE WHEN IOType = 1 THEN IOCount END), count(CASE WHEN IOType = 0 THEN IOCount END),
    count(CASE WHEN IOType = 1 THEN IOCount END), total(CASE WHEN IOType IN (0, 1) AND
    IOCount IS NOT NULL THEN IIF(typeof(IOCount) = 'real' AND
    IOCount * 1024 = CAST(IOCount * 1024 AS INTEGER), abs(IOCount), 8796093022208.0) END)
  FROM M_GoodsMove INDEXED BY IX_GoodsMove_Sums
  WHERE idGoods = (SELECT NEW.idGoods WHERE changes() = 0) GROUP BY idGoods;
  UPDATE M_SumsAdded SET Compensated = NULL
  WHERE Compensated IS NOT (SELECT Compensated FROM V_SumAdding);
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsIOTotals_MoveDelete AFTER DELETE ON M_GoodsMove
WHEN OLD.idGoods IS NOT NULL AND OLD.IOType IN (0, 1) AND OLD.IOCount IS NOT NULL
BEGIN
  UPDATE M_GoodsIOTotals SET
    ICount = IIF(OLD.IOType = 0, IIF(INumber = 1, NULL, ICount - OLD.IOCount), ICount),
    OCount = IIF(OLD.IOType = 1, IIF(ONumber = 1, NULL, OCount - OLD.IOCount), OCount),
    INumber = INumber - (OLD.IOType = 0), ONumber = ONumber - (OLD.IOType = 1),
    Magnitude = Magnitude - abs(OLD.IOCount)
  WHERE idGoods = OLD.idGoods AND Magnitude < 8796093022208.0;
  UPDATE M_GoodsIOTotals SET (ICount, OCount, INumber, ONumber, Magnitude) =
    (SELECT sum(CASE WHEN IOType = 0 THEN IOCount END),
      sum(CASE WHEN IOType = 1 THEN IOCount END), count(CASE WHEN IOType = 0 THEN IOCount END),
      count(CASE WHEN IOType = 1 THEN IOCount END), total(CASE WHEN IOType IN (0, 1) AND
      IOCount IS NOT NULL THEN IIF(typeof(IOCount) = 'real' AND
      IOCount * 1024 = CAST(IOCount * 1024 AS INTEGER), abs(IOCount), 8796093022208.0) END)
    FROM M_GoodsMove INDEXED BY IX_GoodsMove_Sums WHERE idGoods = OLD.idGoods)
  WHERE idGoods = OLD.idGoods AND changes() = 0;
  UPDATE M_SumsAdded SET Compensated = NULL
  WHERE Compensated IS NOT (SELECT Compensated FROM V_SumAdding);
END;

-- The document lists' rows: one per live document (Deleted = 0) with a date, holding the
-- document's columns that the period and company lists show and the count and money (price
-- x count) of all its lines, soft-deleted ones too. The period list reads them in date order
-- and a company's list from IX_DocList_Company, without looking each document and its sums
-- up. The sums add the document's lines in the order of IX_DocumentList_DocSums, as the
-- grouped sums of the designed lists do, so the figures are the same to the last bit.
-- Writing a document writes its row again. A line that comes, goes or changes its document,
-- count or price marks its documents' sums as not kept (SumsKept 0), and the lists sum the
-- lines of such a document themselves; a document save sums its lines once all of them are
-- in (statement 164), so a document of many lines is summed once, not once per line.
CREATE TABLE IF NOT EXISTS M_DocList (
  CreateDate DATETIME NOT NULL,
  id INTEGER NOT NULL,
  T_Code TEXT COLLATE NOCASE,
  T_OrignCode TEXT COLLATE NOCASE,
  IOType INTEGER,
  InvType INTEGER,
  idCompany INTEGER,
  idUser INTEGER,
  DocStatus INTEGER,
  T_Remark TEXT,
  TCount REAL,
  TMoney REAL,
  SumsKept INTEGER,
  PRIMARY KEY (CreateDate, id)
) WITHOUT ROWID;

DELETE FROM M_DocList WHERE NOT EXISTS (SELECT 1 FROM M_SumsAdded A, V_SumAdding V
  WHERE A.Compensated = V.Compensated);

INSERT INTO M_DocList (CreateDate, id, T_Code, T_OrignCode, IOType, InvType, idCompany,
  idUser, DocStatus, T_Remark, TCount, TMoney, SumsKept)
SELECT A.CreateDate, A.id, A.T_Code, A.T_OrignCode, A.IOType, A.InvType, A.idCompany,
  A.iduser, A.DocStatus, A.T_Remark, (SELECT sum(IOCount) FROM T_DocumentList INDEXED BY
    IX_DocumentList_DocSums WHERE idDepotDoc = A.id), (SELECT sum(IOPrice*IOCount) FROM
    T_DocumentList INDEXED BY IX_DocumentList_DocSums WHERE idDepotDoc = A.id), 1
FROM T_DepotDoc A WHERE A.Deleted = 0 AND A.CreateDate IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM M_DocList) ORDER BY A.CreateDate, A.id;

-- The sums of both tables are now those of the running SQLite.
DELETE FROM M_SumsAdded;
INSERT INTO M_SumsAdded (Compensated) SELECT Compensated FROM V_SumAdding;

CREATE INDEX IF NOT EXISTS IX_DocList_Company ON M_DocList (idCompany, CreateDate DESC, id,
  T_Code, T_OrignCode, IOType, InvType, idUser, DocStatus, T_Remark, TCount, TMoney, SumsKept);

CREATE TRIGGER IF NOT EXISTS TR_DocList_DocInsert AFTER INSERT ON T_DepotDoc
WHEN NEW.Deleted = 0 AND NEW.CreateDate IS NOT NULL
BEGIN
  INSERT OR REPLACE INTO M_DocList (CreateDate, id, T_Code, T_OrignCode, IOType, InvType,
    idCompany, idUser, DocStatus, T_Remark, TCount, TMoney, SumsKept)
  VALUES (NEW.CreateDate, NEW.id, NEW.T_Code, NEW.T_OrignCode, NEW.IOType, NEW.InvType,
    NEW.idCompany, NEW.iduser, NEW.DocStatus, NEW.T_Remark, (SELECT sum(IOCount) FROM T_DocumentList INDEXED BY IX_DocumentList_DocSums
    WHERE idDepotDoc = NEW.id), (SELECT sum(IOPrice*IOCount) FROM T_DocumentList INDEXED BY
    IX_DocumentList_DocSums WHERE idDepotDoc = NEW.id), 1);
END;

CREATE TRIGGER IF NOT EXISTS TR_DocList_DocDelete AFTER DELETE ON T_DepotDoc
BEGIN
  DELETE FROM M_DocList WHERE CreateDate = OLD.CreateDate AND id = OLD.id;
END;

CREATE TRIGGER IF NOT EXISTS TR_DocList_DocUpdate AFTER UPDATE ON T_DepotDoc
BEGIN
  DELETE FROM M_DocList WHERE CreateDate = OLD.CreateDate AND id = OLD.id;
  INSERT OR REPLACE INTO M_DocList (CreateDate, id, T_Code, T_OrignCode, IOType, InvType,
    idCompany, idUser, DocStatus, T_Remark, TCount, TMoney, SumsKept)
  SELECT NEW.CreateDate, NEW.id, NEW.T_Code, NEW.T_OrignCode, NEW.IOType, NEW.InvType,
    NEW.idCompany, NEW.iduser, NEW.DocStatus, NEW.T_Remark, (SELECT sum(IOCount) FROM T_DocumentList INDEXED BY IX_DocumentList_DocSums
    WHERE idDepotDoc = NEW.id), (SELECT sum(IOPrice*IOCount) FROM T_DocumentList INDEXED BY
    IX_DocumentList_DocSums WHERE idDepotDoc = NEW.id), 1
  WHERE NEW.Deleted = 0 AND NEW.CreateDate IS NOT NULL;
END;

CREATE TRIGGER IF NOT EXISTS TR_DocList_LineInsert AFTER INSERT ON T_DocumentList
BEGIN
  UPDATE M_DocList SET SumsKept = 0 WHERE id = NEW.idDepotDoc AND CreateDate = (SELECT
    CreateDate FROM T_DepotDoc WHERE id = NEW.idDepotDoc) AND SumsKept <> 0;
END;

CREATE TRIGGER IF NOT EXISTS TR_DocList_LineDelete AFTER DELETE ON T_DocumentList
BEGIN
  UPDATE M_DocList SET SumsKept = 0 WHERE id = OLD.idDepotDoc AND CreateDate = (SELECT
    CreateDate FROM T_DepotDoc WHERE id = OLD.idDepotDoc) AND SumsKept <> 0;
END;

CREATE TRIGGER IF NOT EXISTS TR_DocList_LineUpdate AFTER UPDATE OF idDepotDoc, IOCount, IOPrice
  ON T_DocumentList
BEGIN
  UPDATE M_DocList SET SumsKept = 0 WHERE id = OLD.idDepotDoc AND CreateDate = (SELECT
    CreateDate FROM T_DepotDoc WHERE id = OLD.idDepotDoc) AND SumsKept <> 0;
  UPDATE M_DocList SET SumsKept = 0 WHERE id = NEW.idDepotDoc AND CreateDate = (SELECT
    CreateDate FROM T_DepotDoc WHERE id = NEW.idDepotDoc) AND SumsKept <> 0;
END;

-- Opening stock per goods: the sum of the StartCount of a goods' live opening-stock rows
-- (Deleted = 0), one row per goods that has at least one (its sum Null when every count is
-- Null). The sum adds the rows in id order through IX_GoodsStorage_Goods, the order in
-- which the stock lists group them, so the figure is the same to the last bit. Every row
-- that comes, goes or changes its goods, count, flag or id recomputes its goods' sum.
CREATE TABLE IF NOT EXISTS M_GoodsStartSum (
  idGoods INTEGER PRIMARY KEY,
  Storage REAL
);

DELETE FROM M_GoodsStartSum;

INSERT INTO M_GoodsStartSum (idGoods, Storage)
SELECT idGoods, sum(StartCount) FROM T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods
WHERE idGoods IS NOT NULL AND Deleted = 0 GROUP BY idGoods;

CREATE TRIGGER IF NOT EXISTS TR_GoodsStartSum_StockInsert AFTER INSERT ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsStartSum WHERE idGoods = NEW.idGoods;
  INSERT INTO M_GoodsStartSum (idGoods, Storage)
  SELECT idGoods, sum(StartCount) FROM T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods
  WHERE idGoods = NEW.idGoods AND Deleted = 0 GROUP BY idGoods;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsStartSum_StockDelete AFTER DELETE ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsStartSum WHERE idGoods = OLD.idGoods;
  INSERT INTO M_GoodsStartSum (idGoods, Storage)
  SELECT idGoods, sum(StartCount) FROM T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods
  WHERE idGoods = OLD.idGoods AND Deleted = 0 GROUP BY idGoods;
END;

-- A row moved to another goods recomputes both goods.
CREATE TRIGGER IF NOT EXISTS TR_GoodsStartSum_StockUpdate AFTER UPDATE OF id, idGoods,
  StartCount, Deleted ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsStartSum WHERE idGoods IN (OLD.idGoods, NEW.idGoods);
  INSERT INTO M_GoodsStartSum (idGoods, Storage)
  SELECT idGoods, sum(StartCount) FROM T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods
  WHERE idGoods = OLD.idGoods AND Deleted = 0 GROUP BY idGoods;
  INSERT INTO M_GoodsStartSum (idGoods, Storage)
  SELECT idGoods, sum(StartCount) FROM T_GoodsStorage INDEXED BY IX_GoodsStorage_Goods
  WHERE idGoods = NEW.idGoods AND NEW.idGoods IS NOT OLD.idGoods AND Deleted = 0
  GROUP BY idGoods;
END;

-- The stock summary's opening figures of a goods at the start of a period, per warehouse
-- (0: all warehouses): the count, money and average price after every movement before
-- PeriodStart, exactly as the summary computed them: each double is kept as the integer of
-- its 64 bits, since a decimal text can come back one bit off. A later summary starts from the latest
-- of them at or before its own start and reads only the movements after it. Whatever could
-- change them takes them away: a movement of the goods those after its date, a change to
-- the goods' opening stock or list price all of the goods', a change to the shelves all.
-- The rows live in their key's own order (no row ids): a file holds about one per goods and
-- month, which are written in one pass and found by their key. (Files made before keep the
-- table with row ids, which works the same.)
CREATE TABLE IF NOT EXISTS M_GoodsOpening (
  idGoods INTEGER,
  idStorage INTEGER,
  PeriodStart DATETIME,
  LastCountBits INTEGER,
  LastMoneyBits INTEGER,
  LastPriceBits INTEGER,
  PRIMARY KEY (idGoods, idStorage, PeriodStart)
) WITHOUT ROWID;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_MoveInsert AFTER INSERT ON M_GoodsMove
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods = NEW.idGoods AND PeriodStart > NEW.CreateDate;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_MoveDelete AFTER DELETE ON M_GoodsMove
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods = OLD.idGoods AND PeriodStart > OLD.CreateDate;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_StockInsert AFTER INSERT ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods = NEW.idGoods;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_StockUpdate AFTER UPDATE ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods IN (OLD.idGoods, NEW.idGoods);
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_StockDelete AFTER DELETE ON T_GoodsStorage
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods = OLD.idGoods;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_GoodsUpdate AFTER UPDATE OF id, GoodsPrice, Deleted
  ON T_GoodsInfo
BEGIN
  DELETE FROM M_GoodsOpening WHERE idGoods IN (OLD.id, NEW.id);
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_ShelfInsert AFTER INSERT ON T_GoodsShelf
BEGIN
  DELETE FROM M_GoodsOpening;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_ShelfUpdate AFTER UPDATE OF id, idStorage, Deleted
  ON T_GoodsShelf
BEGIN
  DELETE FROM M_GoodsOpening;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsOpening_ShelfDelete AFTER DELETE ON T_GoodsShelf
BEGIN
  DELETE FROM M_GoodsOpening;
END;

-- A row here says that the opening figures of all warehouses were built from every
-- movement on file; the programs build them once, when a file that has no such row is
-- opened or upgraded, so that even the first summary of a month reads only its month.
-- Later summaries keep them up to date as they go.
CREATE TABLE IF NOT EXISTS M_GoodsOpeningBuilt (
  Built INTEGER
);
