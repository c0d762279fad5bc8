/*
 * Tests of TKeyboardAgent: which keys open it, exact matching of its command words, the list line
 * padded by GBK byte width, and the candidate list rebuilt from dictionary words and goods. Only
 * the last test needs a database, because its goods search reads the goods tables.
 */
#include <gtest/gtest.h>

#include "DomainDatabase.h"
#include "domain/TKeyboardAgent.h"

// Digits and capital letters open the agent unless Ctrl or Alt is held; the neighbouring
// punctuation, space and a key code beyond the character range do not.
TEST(KeyboardAgentTest, KeysThatOpenTheAgent) {
  struct Case {
    int key;
    bool ctrl;
    bool alt;
    bool opens;
  } const cases[] = {
      {'0', false, false, true},  {'9', false, false, true},  {'A', false, false, true},
      {'Z', false, false, true},  {'R', true, false, false},  {'R', false, true, false},
      {'/', false, false, false}, {':', false, false, false}, {'@', false, false, false},
      {'[', false, false, false}, {' ', false, false, false}, {0x01000030, false, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TKeyboardAgent::OpensAgent(c.key, c.ctrl, c.alt), c.opens) << c.key;
}

TEST(KeyboardAgentTest, CommandWordsAreExact) {
  // Matching is whole-word and case-sensitive: lower case or an extra letter gives None.
  EXPECT_EQ(TKeyboardAgent::CommandOf("RK"), TAgentCommand::InDepot);
  EXPECT_EQ(TKeyboardAgent::CommandOf("CK"), TAgentCommand::OutDepot);
  EXPECT_EQ(TKeyboardAgent::CommandOf("GJCX"), TAgentCommand::AdvancedSearch);
  EXPECT_EQ(TKeyboardAgent::CommandOf("BBZX"), TAgentCommand::MonthlyReport);
  EXPECT_EQ(TKeyboardAgent::CommandOf("rk"), TAgentCommand::None);
  EXPECT_EQ(TKeyboardAgent::CommandOf("RKX"), TAgentCommand::None);
}

TEST(KeyboardAgentTest, ListLinePaddingCountsGbkBytes) {
  struct Case {
    const char* text;
    const char* line;
  } const cases[] = {
      {"RK", "RK           入库单"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJ 入库单"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJ入库单"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJ入库单"},
      // Six Chinese characters are 12 bytes: five fit in the first ten, one space follows.
      {"苹果手机充电", "苹果手机充 入库单"},
      // Nine bytes and then a Chinese character: it would be cut, so it is left out.
      {"ABCDEFGHI苹", "ABCDEFGHI  入库单"},
      {"苹果", "苹果         入库单"},
      {"", "             入库单"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TKeyboardAgent::ListLine(c.text, "入库单"), c.line) << c.text;
}

TEST(KeyboardAgentTest, CandidatesOfDictionaryWordsThenGoods) {
  // Goods 20 has the mnemonic RKK, so typing "rk" finds both the RK dictionary word and this
  // goods.
  vtest::DomainDatabase database(
      "INSERT INTO T_GoodsInfo (id, T_Name, T_Code, idCategory, T_AstRember, DefaultShelfID, "
      "Deleted) VALUES (20, 'Rack kit', 'G020', 2, 'RKK', 1, 0);"
      "INSERT INTO T_GoodsStorage (idGoods, idShelf, StartCount, CurrentCount, Deleted) "
      "VALUES (20, 1, 0, 0, 0);");
  database.LogIn(vtest::DomainDatabase::kAdmin);
  TKeyboardAgent agent;
  ASSERT_TRUE(agent.Rebuild("rk"));
  // The dictionary match ignores case; the goods search gets the text as typed.
  const TKEYBOARD_AGENT_ITEM* first = agent.First();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "RK");
  EXPECT_EQ(first->kind, TKeyboardAgent::kDictEntry);
  EXPECT_EQ(first->payload, 1);
  const TKEYBOARD_AGENT_ITEM* goods = agent.Next(first);
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->kind, TKeyboardAgent::kGoods);
  EXPECT_EQ(goods->payload, 20);
  // For a goods candidate the code field holds the goods name.
  EXPECT_EQ(goods->code, "Rack kit");
  EXPECT_EQ(agent.GetItem(1), goods);
  // GetItem counts from 0; index 2 is past the two candidates.
  EXPECT_EQ(agent.GetItem(2), nullptr);

  ASSERT_TRUE(agent.Rebuild("AP"));
  // "AP" matches goods 1's mnemonic, and no dictionary word comes before it.
  EXPECT_EQ(agent.First()->payload, 1);
  EXPECT_EQ(agent.First()->code, "Alpha phone");
  EXPECT_FALSE(agent.Rebuild("nothing-like-this"));
  // No match: Rebuild returns false and the candidate list is empty.
  EXPECT_EQ(agent.First(), nullptr);
}
