#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../domain/DocumentFixture.h"
#include "TLanguageIni.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "printing/ExportProgress.h"
#include "printing/Texcel.h"

namespace vtest {

// The business name the headers print: it carries markup characters, which must come out
// as text.
inline const std::string kUserCompany = "星光<b>&商贸";

// The document fixtures (tests/fixtures/stock-documents.sql, or the scripts given) plus
// what prints need: the program's templates and language file, two decimals, the business
// name, a private temporary folder, and an opener and a progress window that record
// instead of showing.
class PrintFixture : public DocumentFixture {
 protected:
  explicit PrintFixture(std::initializer_list<const char*> scripts = {"stock-documents.sql"})
      : DocumentFixture(scripts), language(SourcePath("resources/QNLanguage_zhCN.ini")) {
    std::filesystem::create_directory_symlink(QUOR::ExecutableFolder() + "Templates",
                                              database.Folder() + "Templates");
    WriteFile(g.m_ConfigFile,
              ReadFile(g.m_ConfigFile) + "\n[Other]\nCompanyName=" + kUserCompany + "\n");
    savedLanguage = g.m_Language;
    g.m_Language = &language;
    savedDigits = g.m_DBConfig.FloatDigital;
    g.m_DBConfig.FloatDigital = 2;
    savedTempFolder = g.m_TempFolder;
    g.m_TempFolder = temp.Path();
    savedOpener = TExcel::SetOpener([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    savedProgress = TExportProgress::SetFactory(
        [this](const std::string& title, const std::string&, const std::string&) {
          progressTitles.push_back(title);
          return std::unique_ptr<TExportProgress>();
        });
  }
  ~PrintFixture() override {
    TExportProgress::SetFactory(savedProgress);
    TExcel::SetOpener(savedOpener);
    g.m_TempFolder = savedTempFolder;
    g.m_DBConfig.FloatDigital = savedDigits;
    g.m_Language = savedLanguage;
  }

  std::string ExportsFolder() const { return database.Folder() + "Exports/"; }

  // An inbound purchase of 甲公司 with a CJK line, a line whose name is markup and whose
  // model text, unit and code are empty, and a line of goods 3; the total is negative.
  static TDepotDoc FixtureDocument(int ioType = 0) {
    TDepotDoc document;
    document.SetCode("RK/2024<01>");
    document.SetOrignCode("PO-7");
    document.SetIOType(ioType);
    document.SetCompanyId(kSupplierJia);
    document.SetCreateDate(Date("2024-03-05 14:30:00"));
    document.SetRemark("急件 & \"加急\"");
    document.CompanyName = "甲公司";
    document.UserName = "管理员";
    document.InvTypeWord = ioType == 0 ? "采购入库" : "销售出库";
    document.AddItem(Line(kScrew, "螺丝", "M6", "个", "007", 3, 2.5));
    document.AddItem(Line(kNut, "<b>&", "", "", "", 1, -20));
    document.AddItem(Line(kWasher, "垫片", "Φ8", "片", "G003", 2, 1));
    return document;
  }

  static DOCUMENT_ITEM Line(int goods, const std::string& name, const std::string& special,
                            const std::string& unit, const std::string& code, double count,
                            double price) {
    DOCUMENT_ITEM item;
    item.idGoods = goods;
    item.idShelf = kShelf1;
    item.GoodsName = name;
    item.GoodsSpecial = special;
    item.GoodsUnit = unit;
    item.GoodsCode = code;
    item.IOCount = count;
    item.IOPrice = price;
    item.TMoney = count * price;
    return item;
  }

  QUOR::TLanguageIni language;
  TempDir temp;
  std::vector<std::string> opened;
  std::vector<std::string> progressTitles;

 private:
  QUOR::TLanguageIni* savedLanguage = nullptr;
  int savedDigits = 0;
  std::string savedTempFolder;
  TExcel::TOpener savedOpener;
  TExportProgress::TFactory savedProgress;
};

// A goods of a goods list with the unit "个".
inline viGoodsInfo GoodsRow(const std::string& code, const std::string& name,
                              const std::string& special, double storage, double price,
                              const std::string& category, const std::string& remark = {}) {
  viGoodsInfo goods;
  goods.T_Code = code;
  goods.GoodsName = name;
  goods.GoodsSpecial = special;
  goods.Storage = storage;
  goods.GoodsPrice = price;
  goods.CategoryName = category;
  goods.GoodsUnit = "个";
  goods.CommodityDescribe = remark;
  return goods;
}

// A purchase of 3 pieces on 2024-03-05 in a document list.
inline DOCUMENT_LIST_ITEM ListedDocument(int id, const std::string& code, double money, bool paid,
                                          const std::string& company) {
  DOCUMENT_LIST_ITEM item;
  item.id = id;
  item.T_Code = code;
  item.CreateDate = Date("2024-03-05 10:00:00");
  item.InvTypeWord = "采购入库";
  item.TCount = 3;
  item.TMoney = money;
  item.CompanyName = company;
  item.UserName = "管理员";
  item.checkOut = paid;
  return item;
}

// Occurrences of a text.
inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace vtest
