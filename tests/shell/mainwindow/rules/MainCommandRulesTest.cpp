/*
 * Checks the rules that turn a main-window view code, an item kind or a popup place into command
 * choices. They decide what print and export draw on, which list check-out applies to, which lists
 * the refresh reloads, which right deleting each kind needs, and which context menu and enabled
 * entries a right click gets. Each test loops over a table of inputs with their expected answers,
 * so a new view or place needs only one more row.
 */
#include <gtest/gtest.h>

#include "shell/mainwindow/rules/MainCommandRules.h"
#include "shell/mainwindow/rules/MainViewRules.h"

TEST(MainCommandRules, PrintAndExportOfEachView) {
  struct Case {
    int view;
    PrintSource print;
    ExportSource export_;
  };
  // View codes are single bits. Views 2, 16, 64 and 512 all print and export the document shown,
  // while 4, 1024 and 0 have nothing to print or export.
  const Case cases[] = {
      {1, kPrintGoodsList, kExportGoodsList},
      {2, kPrintShownDocument, kExportDocument},
      {4, kPrintNothing, kExportNothing},
      {8, kPrintPeriod, kExportPeriodList},
      {16, kPrintShownDocument, kExportDocument},
      {32, kPrintCompany, kExportCompanyList},
      {64, kPrintShownDocument, kExportDocument},
      {256, kPrintGoodsSearch, kExportGoodsList},
      {512, kPrintShownDocument, kExportDocument},
      {1024, kPrintNothing, kExportNothing},
      {2048, kPrintPeriodSearch, kExportPeriodList},
      {4096, kPrintCompanySearch, kExportCompanyList},
      {0, kPrintNothing, kExportNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintSourceOfView(c.view), c.print) << c.view;
    EXPECT_EQ(ExportSourceOfView(c.view), c.export_) << c.view;
  }
}

TEST(MainCommandRules, CheckOutRefreshListsAndDeleteRights) {
  // Check-out has a list only for views 8 and 32; every other view tried answers kCheckOutNone.
  EXPECT_EQ(CheckOutListOfView(8), kCheckOutPeriodList);
  EXPECT_EQ(CheckOutListOfView(32), kCheckOutCompanyList);
  for (int view : {1, 2, 16, 64, 2048, 4096}) EXPECT_EQ(CheckOutListOfView(view), kCheckOutNone);
  // Each list is read with its tree.
  constexpr int period = kReloadDocumentTree | kRefreshPeriodList;
  constexpr int company = kReloadCompanyTree | kRefreshCompanyDocuments;
  EXPECT_EQ(RefreshListsMaskOfView(kViewPeriodList), period);
  EXPECT_EQ(RefreshListsMaskOfView(kViewCompany), company);
  // Views other than the period list and the company view refresh both lists, each together with
  // its own tree reload.
  for (int view : {1, 2, 4, 16, 64, 2048, 4096})
    EXPECT_EQ(RefreshListsMaskOfView(view), period | company);
  // Kind 0 needs no right; kinds 1 and 2 share 0x80, kinds 3 and 4 share 0x10, and kind 5 needs
  // 0x400.
  const std::pair<int, unsigned> rights[] = {{0, 0},    {1, 0x80}, {2, 0x80},
                                             {3, 0x10}, {4, 0x10}, {5, 0x400}};
  for (auto [kind, right] : rights) EXPECT_EQ(DeleteRightOfKind(kind), right) << kind;
}

TEST(MainCommandRules, PopupMenuAndItsEntriesByPlace) {
  struct Case {
    PopupPlace place;
    PopupChoice choice;
  };
  // PopupPlace and PopupChoice are filled by position, and trailing fields left out keep their
  // defaults. A default PopupChoice is expected where the time list hits a period or nothing, and
  // where the documents list hits no row.
  const Case cases[] = {
      {{kPopupGoodsTree, true}, {kPopupGoodsNode}},
      {{kPopupGoodsTree, false}, {kPopupGoodsEmpty}},
      {{kPopupDocumentTree, true, true}, {kPopupDocumentNode, false, true}},
      // A period node: no edit-document entry.
      {{kPopupDocumentTree, true, false}, {kPopupDocumentNode, false, false}},
      {{kPopupDocumentTree, false}, {kPopupDocumentEmpty}},
      {{kPopupCompanyTree, true, false, true}, {kPopupCompanyNode, true, false}},
      // A document or group node of the company tree edits documents, not the company.
      {{kPopupCompanyTree, true, true, false}, {kPopupCompanyNode, false, true}},
      {{kPopupCompanyTree, true, false, false}, {kPopupCompanyNode, false, true}},
      {{kPopupCompanyTree, false}, {kPopupCompanyEmpty}},
      {{kPopupTimeList, true, true}, {kPopupTimeListDocument, false, true}},
      {{kPopupTimeList, true, false}, {}},
      {{kPopupTimeList, false}, {}},
      {{kPopupDocumentsList, true, true, false, true}, {kPopupDocumentsRow, false, true, true}},
      {{kPopupDocumentsList, true, true, false, false}, {kPopupDocumentsRow, false, true, false}},
      {{kPopupDocumentsList, false}, {}},
  };
  // The case index tags each failure, since the place structs are not printed.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ChoosePopup(cases[i].place), cases[i].choice) << i;
}

// Edit document and delete act on the target that the click chose: they are enabled as the
// tool bar's commands are for it, whatever the node before was.
TEST(MainCommandRules, PopupEntriesThatActOnTheTargetAreEnabledForItOnly) {
  struct Case {
    const char* name;
    PopupPlace place;
    bool editDocument;
    bool remove;
  };
  // The enabled entries follow the target kind and flag at the end of the place. A group or the
  // goods root enables neither, a company or a period enables only delete, and a document enables
  // both.
  const Case cases[] = {
      {"group of the company tree",
       {kPopupCompanyTree, true, false, false, false, ikNone, false},
       false,
       false},
      {"document of the company tree",
       {kPopupCompanyTree, true, true, false, false, ikDocument, true},
       true,
       true},
      {"company", {kPopupCompanyTree, true, false, true, false, ikCompany, true}, false, true},
      {"period", {kPopupDocumentTree, true, false, false, false, ikPeriod, true}, false, true},
      {"root of the goods tree",
       {kPopupGoodsTree, true, false, false, false, ikNone, false},
       false,
       false},
      {"row of a document list",
       {kPopupDocumentsList, true, true, false, false, ikDocument, true},
       true,
       true},
  };
  for (const Case& c : cases) {
    const PopupChoice choice = ChoosePopup(c.place);
    EXPECT_EQ(choice.editDocumentEnabled, c.editDocument) << c.name;
    EXPECT_EQ(choice.deleteEnabled, c.remove) << c.name;
  }
}
