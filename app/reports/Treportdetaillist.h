#pragma once

#include <string>
#include <vector>

#include "reports/Treportbase.h"

// One document line of the in/out detail report.
struct TRT_DETAIL_LIST_ITEM {
  int documentId = 0;
  double createDate = 0;
  std::string kindName;
  std::string goodsCode;
  std::string goodsName;
  std::string specification;
  std::string unitName;
  std::string companyName;
  std::string documentNo;
  std::string originNo;
  std::string userName;
  double count = 0;
  // 0 when the user may not view prices.
  double price = 0;
};

// The document lines that match the report centre's criteria, oldest first.
class TReportDetailList : public TReportBase {
 public:
  TReportDetailList();
  ~TReportDetailList() override;

  std::string ColumnCaption(int column) const override;
  int ItemCount() const override { return static_cast<int>(m_Items.size()); }
  std::string CellText(int row, int column) const override;
  bool NumberColumn(int column) const override { return column >= 6 && column <= 8; }
  std::string Print() override;
  bool ExportExcel() override;

  const std::vector<TRT_DETAIL_LIST_ITEM>& Items() const { return m_Items; }
  // The statement's arguments, from the criteria (filter texts with quotes doubled).
  QUOR::TVarRecs StatementArgs() const override;

 protected:
  int StatementNumber() const override { return 56; }
  bool ReadItems(bool& found) override;
  void FreeItems() override { m_Items.clear(); }
  std::vector<std::string> RowValues(int row) const override;

 private:
  // Builds the result from the query's rows; false when the run was stopped between rows.
  bool BuildItems(const QUOR::DataTable& table);
  std::string ReportPeriod() const;

  std::vector<TRT_DETAIL_LIST_ITEM> m_Items;
};
