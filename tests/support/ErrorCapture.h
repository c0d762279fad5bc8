#pragma once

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

}  // namespace vtest
