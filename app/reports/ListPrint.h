#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/ItemKind.h"
#include "domain/TCompany.h"
#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"

// Prints and workbook exports of the lists the main window and the search window show.
//
// Each print fills its template of the program folder's Templates/, writes the page into
// the temporary folder as "~$Print_" + the time + ".htm" and returns its path, for
// ShowPrintPreview. The result is empty when there is nothing to print, and when the page
// was not written (an error box has said why) unless it was refused as too large: the
// preview then says so. The caller checks the user's rights.

// A goods list; null prints nothing, an empty list a page without rows.
std::string PrintGoodsList(const std::string& title, const std::string& categoryText,
                           std::unique_ptr<std::vector<viGoodsInfo>> goods);
// Documents, one row each.
std::string PrintDocumentList(std::vector<DOCUMENT_LIST_ITEM> documents);
// Documents, each loaded by its id and printed as its whole document table.
std::string PrintDocumentListDetail(std::vector<DOCUMENT_LIST_ITEM> documents);
// The documents of one company under the company's data.
std::string PrintCompanyDocList(TCompany& company, std::vector<DOCUMENT_LIST_ITEM> documents);
// Companies.
std::string PrintCompanyList(std::vector<TCOMPANY_ITEM> companies);

// The main window's list into a workbook of the program folder's Exports/, opened with the
// desktop's spreadsheet program: goods when the item's kind is ikGoods; documents when it
// is ikDocument, or ikCompany for the documents of the company with the item's id. Any
// other kind, or rows of the other sort, export nothing.
void ExportListToExcel(const std::vector<viGoodsInfo>& goods, DELETE_ITEM item);
void ExportListToExcel(const std::vector<DOCUMENT_LIST_ITEM>& documents, DELETE_ITEM item);
