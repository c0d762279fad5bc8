#include "PlatformText.h"

#include <atomic>
#include <cctype>

namespace Platform {
namespace {

std::atomic<TextSource> s_source{nullptr};

std::string Fill(const std::string& text, const std::vector<std::string>& args) {
  std::string filled;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool mark = text[i] == '%' && i + 1 < text.size() &&
                      std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
    const size_t index = mark ? static_cast<size_t>(text[i + 1] - '1') : args.size();
    if (index < args.size()) {
      filled += args[index];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace

void SetTextSource(TextSource source) { s_source = source; }

std::string Message(const std::string& key, const std::string& fallback,
                    const std::vector<std::string>& args) {
  const TextSource source = s_source;
  const std::string wording = source != nullptr ? source(key) : std::string();
  return Fill(wording.empty() ? fallback : wording, args);
}

}  // namespace Platform
