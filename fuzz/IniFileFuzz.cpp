// Fuzz target: INI files. The bytes are read as a configuration file and as a language
// file, and one value is written into them.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "IniFile.h"
#include "TLanguageIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile::Write(data, size, "input.ini");
  if (path.empty()) return 0;
  Platform::TIniFile ini(path);
  for (const char* section : {"DataBase", "Language", "Info", "Resource", "frmMain"})
    for (const std::string& key : ini.ReadSection(section)) {
      ini.ReadString(section, key, "");
      ini.ReadInteger(section, key, 0);
    }
  {
    QUOR::TLanguageIni language(path);
    language.Valid();
    language.GetValue("MSG12");
    language.GetValue("frmMain", "tbRefresh", "Caption");
  }
  // A value written is read back as it was written.
  const std::string value = "a=b;[c] 值";
  if (ini.WriteString("Fuzz", "Key", value) && ini.ReadString("Fuzz", "Key", "") != value)
    __builtin_trap();
  return 0;
}
