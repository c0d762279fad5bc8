#pragma once

#include <cstdint>
#include <string>

// The largest page, in bytes of HTML, that the preview hands to the browser engine. The
// engine's renderer lays a page out whole, and its time and memory grow with the page's
// table cells. On two processor cores a month summary's page of this size (sixteen short
// cells a row, the heaviest page per byte) is drawn in the preview within 3 s (5 s on a
// busy machine) with 350 MB of renderer memory, and the preview's own print preview of it
// takes 1.2 GB; at one and a half times this size that print preview passes 1.5 GB, and a
// page of 2 MB takes 10 s to be drawn on a busy machine (PreviewBench,
// docs/benchmarks.md). Far below THtml's own limit on the pages that prints write.
inline constexpr std::uint64_t kMaxPreviewPageBytes = 1u << 20;

// Why the preview does not show a page: the language key of the message, and the texts for
// its "%1" and "%2"; no key when the page may be shown.
struct TPreviewRefusal {
  std::string key;
  std::string arg1;
  std::string arg2;
};

// A page refused when it was written (RefusedPageTemplate) and a file larger than maxBytes
// are refused; any other path is shown, a missing file (the browser shows its own page for
// it) or none (an empty page) included.
TPreviewRefusal CheckPreviewPage(const std::string& path,
                                 std::uint64_t maxBytes = kMaxPreviewPageBytes);

// Bytes as megabytes (2^20 bytes) with one decimal, rounded up, without a ".0": 10 MB and
// one byte is "10.1", 10 MB "10".
std::string MegabytesText(std::uint64_t bytes);
