#pragma once

#include <string_view>

// The launch arguments of the backup tool Vantrytool. The main program passes exactly one
// of them as the whole argument; the tool runs only when its argument equals one of them.
// Both have 19 characters and share the first 18; the backup one ends in "B".
namespace ToolLaunch {

inline constexpr std::string_view kBackup = "-VantryToolLaunch_B";
inline constexpr std::string_view kRestore = "-VantryToolLaunch_R";

// The modes of the tool's window.
inline constexpr int kNone = -1;
inline constexpr int kBackupMode = 0;
inline constexpr int kRestoreMode = 1;

// The mode an argument asks for: exact, case-sensitive comparison of the whole argument.
inline constexpr int ModeOf(std::string_view argument) {
  if (argument == kBackup) return kBackupMode;
  if (argument == kRestore) return kRestoreMode;
  return kNone;
}

}  // namespace ToolLaunch
