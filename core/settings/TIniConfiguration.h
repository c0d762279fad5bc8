#pragma once

#include <memory>
#include <string>

namespace Platform {
class TIniFile;
}

namespace QUOR {

// Values of one INI file by section and key.
class TIniConfiguration {
 public:
  explicit TIniConfiguration(const std::string& path);
  virtual ~TIniConfiguration();

  // -1 when the key is missing or not an integer.
  int GetIntValue(const std::string& section, const std::string& key) const;
  // The empty text when the key is missing.
  std::string GetStringValue(const std::string& section, const std::string& key) const;
  void SetIntValue(const std::string& section, const std::string& key, int value);
  void SetStringValue(const std::string& section, const std::string& key, const std::string& value);

  const std::string& Path() const { return m_Path; }
  // Why the file, which is there, could not be read (a folder, a pipe, a device, too
  // large), naming it; empty when it was read or is missing. Such a file reads as empty.
  std::string ReadError() const;

 protected:
  std::unique_ptr<Platform::TIniFile> m_IniFile;
  std::string m_Path;
};

}  // namespace QUOR
