/*
 * Holds the document window's rules apart from its widgets. FormToDocument checks the form in a
 * fixed order and stops at the first failure, leaving a message number or text key in the outcome.
 * It resolves the company through ResolveCompany, which may insert one, and then either draws a
 * number or keeps the typed one before it copies the header into the document. LineFromGoods and
 * LineFromGoodsInfo build priced lines, SumLineMoney totals them, and CountNeedsStockQuestion and
 * ParseTypedNumber check what was typed.
 */
#include "domain/DocumentFormRules.h"

#include <cmath>

#include "QNutil.h"
#include "TextUtil.h"
#include "User.h"
#include "domain/TCompany.h"

const char* const kTextNumberFailed = "Doc_NumberFailed";

bool IsAutoNumber(const std::string& code) {
  // Either placeholder word anywhere in the text counts, so a typed code that contains one of them
  // also asks for a drawn number.
  return code.empty() || code.find("自动") != std::string::npos ||
         code.find("生成") != std::string::npos;
}

namespace {

// Finds the company by name among the direction's kind, or creates it. Fills the outcome's
// company or its message.
bool ResolveCompany(const DocumentForm& form, FormOutcome& outcome) {
  // A company taken from the picker or from the stored document is used as it is, without looking
  // up its name.
  if (form.chosenCompanyId > 0) {
    outcome.companyId = form.chosenCompanyId;
    return true;
  }
  if (form.companyText.empty()) {
    outcome.messageId = kMsgNoCompany;
    return false;
  }
  int id = TCompany::FindCompany(form.companyText, form.direction);
  // kFindFailed, a failed query, is kept apart from -1, no match, so a failed lookup never creates
  // the company a second time.
  if (id == TCompany::kFindFailed) {
    outcome.messageId = kMsgCompanyFailed;
    return false;
  }
  if (id == -1) {
    TCompany company;
    company.SetName(form.companyText);
    // A new company gets customer type "0" when the direction is 0 and "1" otherwise, and its code
    // is made from the name by GetPYString.
    company.SetCustomerType(form.direction == 0 ? "0" : "1");
    company.SetCode(QUOR::TUtil::GetPYString(form.companyText));
    if (!company.Save() || company.GetId() <= 0) {
      outcome.messageId = kMsgCompanyFailed;
      return false;
    }
    id = company.GetId();
  }
  outcome.companyId = id;
  return true;
}

}  // namespace

FormOutcome FormToDocument(const DocumentForm& form, TDepotDoc& document) {
  FormOutcome outcome;
  if (form.innerCode.empty()) {
    outcome.messageId = kMsgNumberEmpty;
    return outcome;
  }
  // A missing kind or user stops with messageId 0, which means no message is shown.
  if (!form.kindId || !form.userId) return outcome;
  if (document.GetItemCount() <= 0) {
    outcome.messageId = kMsgNoLines;
    return outcome;
  }
  if (!ResolveCompany(form, outcome)) return outcome;
  if (IsAutoNumber(form.innerCode)) {
    // The number is drawn only after every check has passed, so a form that fails earlier does not
    // use up a number.
    outcome.drawnCode = document.GenerateCode();
    if (outcome.drawnCode.empty()) {
      outcome.textKey = kTextNumberFailed;
      return outcome;
    }
  } else {
    document.SetCode(form.innerCode);
  }
  document.SetCompanyId(outcome.companyId);
  document.SetIOType(form.direction);
  document.SetInvType(*form.kindId);
  document.InvTypeWord = form.kindWord;
  document.SetCreateDate(form.createDate);
  document.SetOrignCode(form.orignCode);
  document.SetUserId(*form.userId);
  document.SetRemark(form.remark);
  document.SetDocStatus(1);
  document.SetCheckOut(form.checkOut);
  document.UserName = QUOR::User::GetUserNameA(*form.userId);
  document.CompanyName = form.companyText;
  outcome.ok = true;
  return outcome;
}

DOCUMENT_ITEM LineFromGoods(TGoods& goods, double count, bool useAverage) {
  DOCUMENT_ITEM line;
  const SHELFTREEITEM shelf = goods.GetDefaultShelf();
  line.idGoods = goods.GetId();
  line.IOCount = count;
  line.StockCount = goods.GetCurrentStock();
  line.IOPrice = useAverage ? goods.GetGoodsAVGPrice() : goods.GetGoodsPrice();
  // Example: a count of 3 at price 2.5 gives TMoney 7.5.
  line.TMoney = count * line.IOPrice;
  line.GoodsCode = goods.GetCode();
  line.GoodsName = goods.GetName();
  line.GoodsSpecial = goods.GetGoodsSpecial();
  line.GoodsUnit = QUOR::TUtil::GetDictWord(goods.GetGoodsUnit());
  line.idShelf = shelf.ShelfID;
  line.ShelfName = shelf.ShelfName;
  line.state = 1;
  return line;
}

DOCUMENT_ITEM LineFromGoodsInfo(const viGoodsInfo& info, const SHELFTREEITEM& shelf,
                                bool useAverage) {
  DOCUMENT_ITEM line;
  line.idGoods = info.id;
  // A line from a goods list always starts at one unit, so its money equals its price.
  line.IOCount = 1;
  line.StockCount = info.Storage;
  line.IOPrice = useAverage ? info.GoodsAVGPrice : info.GoodsPrice;
  line.TMoney = line.IOPrice;
  line.GoodsCode = info.T_Code;
  line.GoodsName = info.GoodsName;
  line.GoodsSpecial = info.GoodsSpecial;
  line.GoodsUnit = info.GoodsUnit;
  line.idShelf = shelf.ShelfID;
  line.ShelfName = shelf.ShelfName;
  line.state = 1;
  return line;
}

double SumLineMoney(TDepotDoc& document) {
  double sum = 0;
  for (int i = 0; i < document.GetItemCount(); ++i) {
    const DOCUMENT_ITEM* line = document.GetItem(i);
    // Lines whose goods id is -1 add nothing to the sum.
    if (line->idGoods != -1) sum += line->TMoney;
  }
  return sum;
}

bool CountNeedsStockQuestion(int direction, bool storedDocument, double newCount, double lineCount,
                             double shelfStock) {
  if (direction == 0) return false;
  // Example: in a stored document, with 5 on the shelf and a line count of 3, 8 is available; a
  // new count of 9 asks the question and 8 does not.
  const double available = storedDocument ? shelfStock + lineCount : shelfStock;
  return newCount > available;
}

std::optional<double> ParseTypedNumber(const std::string& text) {
  double value = 0;
  const std::string trimmed = QUOR::TextUtil::Trim(text);
  // The text is trimmed first, so blank text gives none. A value that parses but is not finite,
  // such as an infinity, is rejected as well.
  if (trimmed.empty() || !QUOR::TUtil::bIsDigital(trimmed, value) || !std::isfinite(value))
    return std::nullopt;
  return value;
}
