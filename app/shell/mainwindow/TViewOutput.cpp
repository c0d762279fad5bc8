#include "shell/mainwindow/TViewOutput.h"

#include <QAbstractButton>
#include <QWidget>

#include "LanguageText.h"
#include "User.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "gui/WindowServices.h"
#include "gui/printpreview/fmPrintPreview.h"
#include "reports/ListPrint.h"
#include "shell/mainwindow/TListLoader.h"
#include "shell/mainwindow/rules/MainCommandRules.h"

namespace {

// The lists print from the node that their tree has focused.
bool HasFocusedNode(PrintSource source, const TViewContent& content) {
  switch (source) {
    case kPrintGoodsList:
    case kPrintGoodsSearch:
      return content.goodsFocused;
    case kPrintPeriod:
    case kPrintPeriodSearch:
      return content.periodFocused;
    case kPrintCompany:
    case kPrintCompanySearch:
      return content.companyFocused;
    case kPrintShownDocument:
      return true;
    case kPrintNothing:
      break;
  }
  return false;
}

// Whether the export command puts out the data that the view's print holds: a document
// list is exported while one of its rows or its company is the item chosen, not a period.
bool ExportsWhatIsPrinted(const TViewContent& content) {
  const TItemKind kind = content.selected.kind;
  switch (ExportSourceOfView(content.view)) {
    case kExportGoodsList:
      return true;
    case kExportPeriodList:
    case kExportCompanyList:
      return kind == ikDocument || kind == ikCompany;
    case kExportDocument:
      return kind == ikDocument;
    case kExportNothing:
      break;
  }
  return false;
}

}  // namespace

TViewOutput::TViewOutput(QWidget* owner, TListLoader* loader, const QAbstractButton* exportButton,
                         ContentReader content)
    : QObject(owner),
      m_Owner(owner),
      m_Loader(loader),
      m_ExportButton(exportButton),
      m_Content(std::move(content)),
      m_ShowPreview(ShowPrintPreview) {}

std::string TViewOutput::PrintOfView(const TViewContent& content) {
  std::vector<DOCUMENT_LIST_ITEM> documents;
  int count = 0;
  const PrintSource source = PrintSourceOfView(content.view);
  switch (source) {
    case kPrintGoodsList:
    case kPrintGoodsSearch: {
      auto goods = std::make_unique<std::vector<viGoodsInfo>>();
      if (source == kPrintGoodsSearch)
        TGoods::SearchByKeyword(content.keyword, *goods);
      else
        TGoods::GetGoodsList(content.categoryId, *goods);
      return PrintGoodsList(LanguageText("GoodsList"), content.categoryName, std::move(goods));
    }
    case kPrintPeriod:
    case kPrintPeriodSearch: {
      if (source == kPrintPeriodSearch)
        TDepotDoc::GetDocumentList(documents, count, content.periodDate, content.keyword,
                                   content.byDay);
      else
        TDepotDoc::GetDocumentList(documents, count, content.periodDate, content.byDay);
      return PrintDocumentList(std::move(documents));
    }
    case kPrintCompany:
    case kPrintCompanySearch: {
      TCompany company(content.companyId);
      if (source == kPrintCompanySearch) {
        company.GetDocumentList(documents, count, content.keyword);
        return PrintDocumentList(std::move(documents));
      }
      company.GetDocumentList(documents, count);
      return PrintCompanyDocList(company, std::move(documents));
    }
    case kPrintShownDocument:
      return content.shownDocument;
    case kPrintNothing:
      break;
  }
  return {};
}

void TViewOutput::mmPrintExecute() {
  if (!CheckAccess(m_Owner, QUOR::uaPrint)) return;
  const TViewContent content = m_Content();
  // Without a focused node in the list's tree nothing happens.
  if (!HasFocusedNode(PrintSourceOfView(content.view), content)) return;
  // The preview opens even for an empty page: it then shows nothing.
  const std::string path = PrintOfView(content);
  m_ShowPreview(path, m_Owner, AlternativesOfView(content));
}

// A goods list prints a category of the goods tree, and a smaller category prints less.
TPrintAlternatives TViewOutput::AlternativesOfView(const TViewContent& content) const {
  TPrintAlternatives alternatives;
  if (ExportsWhatIsPrinted(content)) alternatives.exportButton = m_ExportButton->text();
  if (PrintSourceOfView(content.view) == kPrintGoodsList)
    alternatives.narrowerKey = "Print_NarrowGoodsList";
  return alternatives;
}

void TViewOutput::acExportExcelExecute() {
  if (!CheckAccess(m_Owner, QUOR::uaExportExcel)) return;
  // The lists export what they show: one still on its way from the loader is waited for,
  // so that the rows never belong to the item selected before.
  m_Loader->WaitIdle();
  const TViewContent content = m_Content();
  switch (ExportSourceOfView(content.view)) {
    case kExportGoodsList: {
      DELETE_ITEM goods = content.selected;
      goods.kind = ikGoods;
      ExportListToExcel(*content.goodsList, goods);
      break;
    }
    case kExportPeriodList:
      ExportListToExcel(*content.periodList, content.selected);
      break;
    case kExportCompanyList:
      ExportListToExcel(*content.companyList, content.selected);
      break;
    case kExportDocument: {
      if (content.selected.kind != ikDocument) break;
      TDepotDoc document(content.selected.id);
      document.ExportToExcel();
      break;
    }
    case kExportNothing:
      break;
  }
}
