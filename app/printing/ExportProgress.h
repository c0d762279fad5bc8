#pragma once

#include <functional>
#include <memory>
#include <string>

// The progress shown while an export fills a workbook. Exports are plain code; the
// program sets a factory that makes its progress window, and without one an export shows
// nothing.
class TExportProgress {
 public:
  using TFactory = std::function<std::unique_ptr<TExportProgress>(
      const std::string& title, const std::string& description, const std::string& status)>;

  virtual ~TExportProgress() = default;

  virtual void SetMax(int max) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetStatus(const std::string& status) = 0;

  // Shown at once without blocking, at position 0; it goes when the object goes.
  static std::unique_ptr<TExportProgress> Create(const std::string& title,
                                                 const std::string& description,
                                                 const std::string& status);
  // Sets how progress is shown and returns the factory used so far.
  static TFactory SetFactory(TFactory factory);
};
