-- Additions to structure version 106, made after files of that version were in use. Every
-- statement may run again over a file that holds part of them, so a version-106 file that
-- lacks one of them gets the whole script run when it is opened, and the upgrade's last
-- step runs it too. Each object is named after IF NOT EXISTS: that is how the programs
-- find out what a file lacks. Maintained tables (M_...) are kept by triggers inside the
-- writer's own transaction, so every writer keeps them right; the script fills them from
-- the stored rows.

-- The time list reads the live documents newest first (equal dates by id, newest first)
-- from this index alone. It leads with the date, so the planner never takes it for a
-- selective lookup of the Deleted flag.
CREATE INDEX IF NOT EXISTS IX_DepotDoc_TimeList ON T_DepotDoc (CreateDate, id, Deleted, T_Code,
  IOType);

-- Inbound and outbound sums per goods: the line counts of live inbound (IOType 0) and of
-- live outbound (IOType 1) documents, Null when there is none. A change recomputes a goods'
-- whole sum the way the stock lists' own sums add it: the goods' lines in the order of
-- IX_DocumentList_GoodsShelf, each joined to its document. So the figures are the same to
-- the last bit. The lines' own Deleted flag does not count, as in the lists.
CREATE TABLE IF NOT EXISTS M_GoodsIOSum (
  idGoods INTEGER PRIMARY KEY,
  ICount REAL,
  OCount REAL
);

INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
SELECT G.idGoods,
  (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
    T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
    X.idGoods = G.idGoods),
  (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
    T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
    X.idGoods = G.idGoods)
FROM (SELECT DISTINCT idGoods FROM T_DocumentList WHERE idGoods IS NOT NULL) G;

-- A line counts only while its document is a live inbound or outbound one.
CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_LineInsert AFTER INSERT ON T_DocumentList
WHEN NEW.idGoods IS NOT NULL AND EXISTS (SELECT 1 FROM T_DepotDoc WHERE id = NEW.idDepotDoc AND
  Deleted = 0 AND IOType IN (0, 1))
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT NEW.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = NEW.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = NEW.idGoods);
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_LineDelete AFTER DELETE ON T_DocumentList
WHEN OLD.idGoods IS NOT NULL AND EXISTS (SELECT 1 FROM T_DepotDoc WHERE id = OLD.idDepotDoc AND
  Deleted = 0 AND IOType IN (0, 1))
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT OLD.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = OLD.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = OLD.idGoods);
END;

-- Marking lines deleted changes no column named here, so it costs nothing.
CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_LineUpdate AFTER UPDATE OF idDepotDoc, idGoods,
  IOCount ON T_DocumentList
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT G.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods)
  FROM (SELECT OLD.idGoods AS idGoods UNION SELECT NEW.idGoods) G
  WHERE G.idGoods IS NOT NULL;
END;

-- A document that comes, goes, changes its direction or is marked deleted moves the sums
-- of every goods on its lines.
CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_DocInsert AFTER INSERT ON T_DepotDoc
WHEN NEW.Deleted = 0 AND NEW.IOType IN (0, 1)
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT G.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods)
  FROM (SELECT DISTINCT idGoods FROM T_DocumentList WHERE idDepotDoc = NEW.id AND
    idGoods IS NOT NULL) G;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_DocDelete AFTER DELETE ON T_DepotDoc
WHEN OLD.Deleted = 0 AND OLD.IOType IN (0, 1)
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT G.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods)
  FROM (SELECT DISTINCT idGoods FROM T_DocumentList WHERE idDepotDoc = OLD.id AND
    idGoods IS NOT NULL) G;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsIOSum_DocUpdate AFTER UPDATE OF id, IOType, Deleted ON
  T_DepotDoc
WHEN OLD.id IS NOT NEW.id OR OLD.IOType IS NOT NEW.IOType OR OLD.Deleted IS NOT NEW.Deleted
BEGIN
  INSERT OR REPLACE INTO M_GoodsIOSum (idGoods, ICount, OCount)
  SELECT G.idGoods,
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 0 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods),
    (SELECT sum(X.IOCount) FROM T_DocumentList X INDEXED BY IX_DocumentList_GoodsShelf,
      T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.IOType = 1 AND Y.Deleted = 0 AND
      X.idGoods = G.idGoods)
  FROM (SELECT DISTINCT idGoods FROM T_DocumentList WHERE idDepotDoc IN (OLD.id, NEW.id) AND
    idGoods IS NOT NULL) G;
END;

-- The movements of the summary report: one row per line of a live document (any
-- direction), with the document's number, direction and date, read per goods in date
-- order from IX_GoodsMove_Order without a sort. Equal dates of a goods come by document
-- number (binary), direction, count, price, document id and line id. The columns keep the
-- declared types of the columns they copy.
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

INSERT OR REPLACE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
  IOPrice, idDepotDoc, idShelf)
SELECT X.id, X.idGoods, Y.CreateDate, Y.T_Code, Y.IOType, X.IOCount, X.IOPrice, Y.id, X.idShelf
FROM T_DocumentList X, T_DepotDoc Y WHERE Y.id = X.idDepotDoc AND Y.Deleted = 0;

CREATE INDEX IF NOT EXISTS IX_GoodsMove_Order ON M_GoodsMove (idGoods, CreateDate, DepotCode,
  IOType, IOCount, IOPrice, idDepotDoc, idLine, idShelf);

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_LineInsert AFTER INSERT ON T_DocumentList
BEGIN
  INSERT OR REPLACE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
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
  INSERT OR REPLACE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT NEW.id, NEW.idGoods, Y.CreateDate, Y.T_Code, Y.IOType, NEW.IOCount, NEW.IOPrice, Y.id,
    NEW.idShelf
  FROM T_DepotDoc Y WHERE Y.id = NEW.idDepotDoc AND Y.Deleted = 0;
END;

CREATE TRIGGER IF NOT EXISTS TR_GoodsMove_DocInsert AFTER INSERT ON T_DepotDoc
WHEN NEW.Deleted = 0
BEGIN
  INSERT OR REPLACE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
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
  INSERT OR REPLACE INTO M_GoodsMove (idLine, idGoods, CreateDate, DepotCode, IOType, IOCount,
    IOPrice, idDepotDoc, idShelf)
  SELECT X.id, X.idGoods, NEW.CreateDate, NEW.T_Code, NEW.IOType, X.IOCount, X.IOPrice, NEW.id,
    X.idShelf
  FROM T_DocumentList X WHERE X.idDepotDoc = NEW.id AND NEW.Deleted = 0;
END;
