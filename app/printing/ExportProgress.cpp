/*
 * Makes the progress of an export through a factory the program can replace, and keeps a progress
 * that ignores every call for when there is none.
 */
#include "printing/ExportProgress.h"

namespace {

class TSilentProgress : public TExportProgress {
 public:
  void SetMax(int) override {}
  void SetPosition(int) override {}
  void SetStatus(const std::string&) override {}
};

// A function-local static, empty until SetFactory is called.
TExportProgress::TFactory& Factory() {
  static TExportProgress::TFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<TExportProgress> TExportProgress::Create(const std::string& title,
                                                         const std::string& description,
                                                         const std::string& status) {
  std::unique_ptr<TExportProgress> progress;
  if (Factory()) progress = Factory()(title, description, status);
  // Also taken when the factory returns null, so Create never returns null.
  if (!progress) progress = std::make_unique<TSilentProgress>();
  return progress;
}

TExportProgress::TFactory TExportProgress::SetFactory(TFactory factory) {
  // The old factory is moved out and handed back, so a caller can put it back later.
  TFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}
