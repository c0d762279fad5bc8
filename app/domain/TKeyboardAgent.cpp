/*
 * Keeps the type-ahead candidates in a singly linked list. The links own the items through
 * unique_ptr, starting from an empty sentinel, and a raw tail pointer lets Append add at the end.
 * Rebuild clears the list, appends dictionary entries whose upper-cased word contains the
 * upper-cased text, then appends the goods from the quick search. Readers walk the list with First
 * and Next, or index it with GetItem. ListLine lays out one candidate by GBK width, using the
 * UTF-8 splitting and width helpers above it.
 */
#include "domain/TKeyboardAgent.h"

#include <vector>

#include "Dict.h"
#include "TextEncoding.h"
#include "domain/TGoods.h"

namespace {

// GBK bytes of one UTF-8 character (a character GBK lacks is written as one "?"). An ASCII
// character is one byte in both, which spares a conversion for most characters of a list.
size_t GbkWidth(const std::string& character) {
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) return 1;
  return Platform::Utf8ToGbk(character).size();
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t length = 1;
    // A byte that fails to decode is taken as a character of its own, so the loop still moves
    // forward.
    if (!Platform::DecodeUtf8At(text, pos, length)) length = 1;
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

std::string Upper(std::string text) {
  // Only ASCII letters change; the bytes of multi-byte UTF-8 characters pass through untouched, so
  // case is ignored for Latin letters alone.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

TKeyboardAgent::TKeyboardAgent()
    : sentinel(std::make_unique<TKEYBOARD_AGENT_ITEM>()), last(sentinel.get()) {}

TKeyboardAgent::~TKeyboardAgent() { Clear(); }

void TKeyboardAgent::Clear() {
  // Freed one by one so that a long list never recurses through the destructors.
  std::unique_ptr<TKEYBOARD_AGENT_ITEM> item = std::move(sentinel->next);
  while (item) item = std::move(item->next);
  // The tail goes back to the sentinel, so the next Append links onto the head instead of onto a
  // freed item.
  last = sentinel.get();
}

const TKEYBOARD_AGENT_ITEM* TKeyboardAgent::First() const { return sentinel->next.get(); }

const TKEYBOARD_AGENT_ITEM* TKeyboardAgent::Next(const TKEYBOARD_AGENT_ITEM* item) const {
  return item ? item->next.get() : nullptr;
}

const TKEYBOARD_AGENT_ITEM* TKeyboardAgent::GetItem(int index) const {
  if (index < 0) return nullptr;
  const TKEYBOARD_AGENT_ITEM* item = First();
  // The walk stops at the end of the list, so an index past the last item yields null.
  for (int i = 0; item && i < index; ++i) item = item->next.get();
  return item;
}

void TKeyboardAgent::Append(int payload, int kind, const std::string& text,
                            const std::string& code) {
  // The new item is linked and becomes the tail before it is filled, so the tail always points at
  // the newest item.
  last->next = std::make_unique<TKEYBOARD_AGENT_ITEM>();
  last = last->next.get();
  last->payload = payload;
  last->kind = kind;
  last->text = text;
  last->code = code;
  ++count;
}

bool TKeyboardAgent::Rebuild(const std::string& text) {
  Clear();
  // Upper-cased once here, while each dictionary word is upper-cased in the loop. Typing "rk"
  // therefore matches the word "RK".
  const std::string upper = Upper(text);
  std::vector<QUOR::Dict> entries;
  int entryCount = 0;
  QUOR::Dict::GetItemList(QUOR::DICT_AGENT_WORD, entries, entryCount);
  for (const QUOR::Dict& entry : entries)
    if (Upper(entry.GetWord()).find(upper) != std::string::npos)
      Append(entry.GetValue(), kDictEntry, entry.GetWord(), entry.GetNote());
  std::vector<viGoodsInfo> goods;
  // The goods search gets the text exactly as typed, not upper-cased.
  TGoods::QuickSearch(text, goods);
  for (const viGoodsInfo& info : goods) Append(info.id, kGoods, info.T_AstRember, info.GoodsName);
  return First() != nullptr;
}

bool TKeyboardAgent::OpensAgent(int key, bool ctrl, bool alt) {
  if (ctrl || alt) return false;
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

TAgentCommand TKeyboardAgent::CommandOf(const std::string& text) {
  if (text == "RK") return TAgentCommand::InDepot;
  if (text == "CK") return TAgentCommand::OutDepot;
  if (text == "GJCX") return TAgentCommand::AdvancedSearch;
  if (text == "BBZX") return TAgentCommand::MonthlyReport;
  return TAgentCommand::None;
}

std::string TKeyboardAgent::ListLine(const std::string& text, const std::string& code) {
  std::string head;
  size_t headWidth = 0;
  size_t width = 0;
  for (const std::string& character : Characters(text)) {
    const size_t w = GbkWidth(character);
    // headWidth equals width only while every earlier character went into the head, so once one
    // character does not fit, no later, narrower one is taken. Example: "AB" followed by five
    // Chinese characters has widths 1, 1, 2, 2, 2, 2, 2. The head takes A, B and four Chinese
    // characters (10 bytes); the fifth would make 12 and is skipped. The width ends at 12, so the
    // pad is 1.
    if (headWidth + w <= 10 && headWidth == width) {
      head += character;
      headWidth += w;
    }
    width += w;
  }
  // A text of 13 bytes or more gets no padding, and the code then follows the cut head directly.
  const size_t pad = width < 13 ? 13 - width : 0;
  return head + std::string(pad, ' ') + code;
}
