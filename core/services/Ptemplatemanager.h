#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QUOR {

// Which documents a template prints.
enum TTEMPLATE : uint8_t { TT_IN = 1, TT_OUT = 2 };
// HTML print templates or Excel export workbooks.
enum TTEMPLATE_KIND : uint8_t { TK_HTM = 1, TK_XLS = 2 };

// One document template in the program's Templates/ folder. Users add templates beside the
// defaults by naming them "DocumentTemplate_In" or "DocumentTemplate_Out", any text, and the
// extension; the display name is the part between the last "_" and the first ".".
class PTemplate {
 public:
  static constexpr size_t kMaxTemplates = 32;

  PTemplate() = default;
  ~PTemplate() = default;

  // The templates of a direction and kind, sorted by file name, at most kMaxTemplates of
  // them; empty when there are none or either value is unknown.
  static std::vector<PTemplate> GetTemplates(TTEMPLATE direction, TTEMPLATE_KIND kind);
  static std::string DisplayNameOf(const std::string& fileName);

  std::string FileName;
  std::string DisplayName;
  TTEMPLATE Direction = TT_IN;
  TTEMPLATE_KIND Kind = TK_HTM;
};

}  // namespace QUOR
