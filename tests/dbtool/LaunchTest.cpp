/*
 * Checks that ToolLaunch::ModeOf gives a mode only for the two exact launch arguments, and gives
 * kNone for every near miss: changed case, added spaces, a missing or wrong last character, or an
 * empty string.
 */
#include <gtest/gtest.h>

#include "ToolLaunch.h"

namespace {

TEST(ToolLaunchTest, OnlyTheExactStringsStartTheTool) {
  EXPECT_EQ(ToolLaunch::kBackup.size(), 19u);
  EXPECT_EQ(ToolLaunch::kRestore.size(), 19u);
  // Both strings are 19 characters long and share their first 18, so only the last character tells
  // backup from restore.
  EXPECT_EQ(ToolLaunch::kBackup.substr(0, 18), ToolLaunch::kRestore.substr(0, 18));
  EXPECT_EQ(ToolLaunch::kBackup.back(), 'B');
  EXPECT_NE(ToolLaunch::kRestore.back(), 'B');

  const struct {
    std::string argument;
    int mode;
  } cases[] = {
      {std::string(ToolLaunch::kBackup), ToolLaunch::kBackupMode},
      {std::string(ToolLaunch::kRestore), ToolLaunch::kRestoreMode},
      {"", ToolLaunch::kNone},
      {"-vantrytoollaunch_b", ToolLaunch::kNone},
      {"-VANTRYTOOLLAUNCH_R", ToolLaunch::kNone},
      {std::string(ToolLaunch::kBackup) + " ", ToolLaunch::kNone},
      {" " + std::string(ToolLaunch::kRestore), ToolLaunch::kNone},
      {std::string(ToolLaunch::kBackup.substr(0, 18)), ToolLaunch::kNone},
      {std::string(ToolLaunch::kBackup.substr(0, 18)) + "X", ToolLaunch::kNone},
      {"B", ToolLaunch::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolLaunch::ModeOf(c.argument), c.mode) << c.argument;
}

}  // namespace
