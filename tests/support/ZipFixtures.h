#pragma once

#include <cstdint>
#include <string>

namespace vtest {

// A small ZIP archive with one stored entry "xl/workbook.xml" of five bytes whose headers
// declare `declaredSize` bytes unpacked; sizes of 4 GiB and more are declared in ZIP64 form.
// Such a file is a few hundred bytes on disk, whatever it claims.
std::string ZipDeclaringSize(std::uint64_t declaredSize);

}  // namespace vtest
