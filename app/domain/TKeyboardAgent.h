#pragma once

#include <memory>
#include <string>

// One candidate of the type-ahead list.
struct TKEYBOARD_AGENT_ITEM {
  // Goods id for goods, the entry's T_Value for a dictionary entry.
  int payload = 0;
  // 1 goods, 4 dictionary entry.
  int kind = 0;
  // Goods: mnemonic code; dictionary entry: its word.
  std::string text;
  // Goods: name; dictionary entry: its note.
  std::string code;
  std::unique_ptr<TKEYBOARD_AGENT_ITEM> next;
};

// What choosing a candidate does.
enum class TAgentCommand { None, InDepot, OutDepot, AdvancedSearch, MonthlyReport };

// The candidates of the keyboard agent for a typed text: entries of the agent's dictionary
// category whose word contains the text (letter case ignored), then the goods whose
// mnemonic code or name contains it.
class TKeyboardAgent {
 public:
  static constexpr int kGoods = 1;
  static constexpr int kDictEntry = 4;

  TKeyboardAgent();
  ~TKeyboardAgent();
  TKeyboardAgent(const TKeyboardAgent&) = delete;
  TKeyboardAgent& operator=(const TKeyboardAgent&) = delete;

  void Clear();
  const TKEYBOARD_AGENT_ITEM* First() const;
  const TKEYBOARD_AGENT_ITEM* Next(const TKEYBOARD_AGENT_ITEM* item) const;
  // The item at that position counted from 0, or none.
  const TKEYBOARD_AGENT_ITEM* GetItem(int index) const;
  // True when the list is not empty afterwards.
  bool Rebuild(const std::string& text);
  int Count() const { return count; }

  // Whether a key (an ASCII key code: digits, upper-case letters) opens the agent; never
  // with Ctrl or Alt held.
  static bool OpensAgent(int key, bool ctrl, bool alt);
  // The command a candidate text stands for (exact, case-sensitive).
  static TAgentCommand CommandOf(const std::string& text);
  // One line of the list: the first 10 bytes of the text, spaces up to 13 bytes and the
  // code. Bytes are GBK bytes (a Chinese character counts two); no character is cut.
  static std::string ListLine(const std::string& text, const std::string& code);

 private:
  void Append(int payload, int kind, const std::string& text, const std::string& code);

  std::unique_ptr<TKEYBOARD_AGENT_ITEM> sentinel;
  // The last item (the sentinel while the list is empty): appending never walks the list.
  TKEYBOARD_AGENT_ITEM* last;
  int count = 0;
};
