#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "TGlobal.h"

namespace vtest {

// Collects the error boxes of the core while it lives, instead of printing them.
class ErrorCapture {
 public:
  ErrorCapture() {
    g.SetErrorSink([this](const std::string&, const std::string& text) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Texts.push_back(text);
    });
  }
  ~ErrorCapture() { g.SetErrorSink(nullptr); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  int Count() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Texts.size());
  }
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Texts;
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Texts;
};

// Passes when no error box was shown; a failure lists the texts of the boxes.
inline testing::AssertionResult NoErrorBox(const std::vector<std::string>& texts) {
  if (texts.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << texts.size() << " error box(es) shown:";
  for (const std::string& text : texts) failure << "\n" << text;
  return failure;
}

inline testing::AssertionResult NoErrorBox(const ErrorCapture& errors) {
  return NoErrorBox(errors.Texts());
}

}  // namespace vtest
