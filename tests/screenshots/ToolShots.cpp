// Pictures of the backup tool's window, opened for a backup and for a restore.
#include <QLineEdit>
#include <QProgressDialog>

#include "FmRestoreMain.h"
#include "Screenshots.h"
#include "ToolLaunch.h"

VANTRY_SCREENSHOT(DBRestoreBackup) {
  auto window = std::make_unique<TfmDBRestore>(QString(ToolLaunch::kBackup.data()));
  window->findChild<QLineEdit*>("edtFileName")
      ->setText("/home/user/Vantry/DataBackup/Backup_20261214.VSBK");
  return window;
}

VANTRY_SCREENSHOT(DBRestoreRestore) {
  return std::make_unique<TfmDBRestore>(QString(ToolLaunch::kRestore.data()));
}

// The progress window of a restore while it checks the archive's database.
VANTRY_SCREENSHOT(DBRestoreProgress) {
  auto progress =
      TfmDBRestore::MakeProgressWindow(nullptr, TfmDBRestore::StageText(TBackup::kChecking), true);
  progress->setValue(40);
  return progress;
}
