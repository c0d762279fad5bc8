#pragma once

#include <optional>
#include <string>

#include "domain/TDepotDoc.h"
#include "domain/TGoods.h"
#include "domain/TGoodsShelf.h"

// The rules of the document window, apart from its widgets: how the header fields go into
// the document at a save, how a line is made from a goods, and when a typed count needs
// the stock question.

// The header fields as the window holds them.
struct DocumentForm {
  // 0 inbound, 1 outbound.
  int direction = 0;
  std::string innerCode;
  // The selected kind entry; none when the kind list has no selection.
  std::optional<int> kindId;
  std::string kindWord;
  // The selected handling user; none when the list has no selection.
  std::optional<int> userId;
  std::string companyText;
  // The company taken from the picker or from the stored document; -1 for none.
  int chosenCompanyId = -1;
  double createDate = 0;
  std::string orignCode;
  std::string remark;
  bool checkOut = false;
};

// What came of copying the form into the document.
struct FormOutcome {
  bool ok = false;
  // The numbered message that says why not (0: stop without a message).
  int messageId = 0;
  // A language text that says why not, in place of a numbered message.
  std::string textKey;
  // The company the document now names (after a successful lookup or creation).
  int companyId = -1;
  // The number drawn for the document; empty when the typed number was kept.
  std::string drawnCode;
};

// The message numbers and text keys the form check gives.
constexpr int kMsgNumberEmpty = 38;
constexpr int kMsgNoLines = 16;
constexpr int kMsgNoCompany = 18;
constexpr int kMsgCompanyFailed = 32;
constexpr int kMsgBadNumber = 6;
constexpr int kMsgStockQuestion = 22;
extern const char* const kTextNumberFailed;

// The number box asks for a drawn number: it is empty or holds the placeholder's words.
bool IsAutoNumber(const std::string& code);

// Checks the form and copies it into the document, in this order: number box filled, kind
// and user selected, at least one line, a company (looked up by name for the direction and
// created when missing, unless one was chosen), the number (drawn when asked for). Nothing
// but a new company and the number counter is written; the document is not saved.
FormOutcome FormToDocument(const DocumentForm& form, TDepotDoc& document);

// A line of count units of the goods on its default shelf, priced by the list price or,
// with useAverage, the moving average price.
DOCUMENT_ITEM LineFromGoods(TGoods& goods, double count, bool useAverage);
// A line of one unit of a goods of a goods list, on the given shelf.
DOCUMENT_ITEM LineFromGoodsInfo(const viGoodsInfo& info, const SHELFTREEITEM& shelf,
                                bool useAverage);

// The money of all lines of the document.
double SumLineMoney(TDepotDoc& document);

// Whether a typed count of an outbound line must be confirmed: it is more than the shelf
// holds. A stored document has its own count already taken off the shelf, so there the
// line's current count is added to what the shelf holds. Inbound lines never ask.
bool CountNeedsStockQuestion(int direction, bool storedDocument, double newCount, double lineCount,
                             double shelfStock);

// A typed number of a cell or filter: a finite number, or none.
std::optional<double> ParseTypedNumber(const std::string& text);
