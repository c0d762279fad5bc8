/*
 * Decides whether the preview may show a written page, and gives sizes as megabyte texts for the
 * refusal message.
 */
#include "gui/printpreview/PreviewPage.h"

#include <filesystem>

#include "printing/PrintOutput.h"
#include "printing/THtml.h"

TPreviewRefusal CheckPreviewPage(const std::string& path, std::uint64_t maxBytes) {
  if (path.empty()) return {};
  const std::string refusedTemplate = RefusedPageTemplate(path);
  if (!refusedTemplate.empty())
    return {"Print_PageTooLarge", MegabytesText(THtml::kMaxPageBytes), refusedTemplate};
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  // A size that cannot be read, as for a missing file, lets the page be shown.
  if (error || bytes <= maxBytes) return {};
  return {"Print_PreviewTooLarge", MegabytesText(bytes), MegabytesText(maxBytes)};
}

std::string MegabytesText(std::uint64_t bytes) {
  // Adding 2^20 - 1 before the shift rounds up: 10 MB plus one byte is 104857610 byte-tenths,
  // giving 101 tenths, shown as "10.1".
  const std::uint64_t tenths = (bytes * 10 + (1u << 20) - 1) >> 20;
  const std::string whole = std::to_string(tenths / 10);
  return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}
