/*
 * Wraps one INI file for reads and writes by section and key. The constructor opens a
 * Platform::TIniFile on the path and keeps the path. Each accessor forwards to that file with a
 * fixed default: -1 for integers and empty text for strings. Callers therefore cannot tell a
 * missing key from a stored -1 or empty value.
 */
#include "TIniConfiguration.h"

#include "IniFile.h"

namespace QUOR {

TIniConfiguration::TIniConfiguration(const std::string& path)
    : m_IniFile(std::make_unique<Platform::TIniFile>(path)), m_Path(path) {}

TIniConfiguration::~TIniConfiguration() = default;

int TIniConfiguration::GetIntValue(const std::string& section, const std::string& key) const {
  return m_IniFile->ReadInteger(section, key, -1);
}

std::string TIniConfiguration::GetStringValue(const std::string& section,
                                              const std::string& key) const {
  return m_IniFile->ReadString(section, key, "");
}

// Forwards the file's own report unchanged; the constructor itself raises no error for an
// unreadable file.
std::string TIniConfiguration::ReadError() const { return m_IniFile->ReadError(); }

void TIniConfiguration::SetIntValue(const std::string& section, const std::string& key, int value) {
  // A write that fails (read-only file) is silent; callers go on with the value they hold.
  m_IniFile->WriteInteger(section, key, value);
}

void TIniConfiguration::SetStringValue(const std::string& section, const std::string& key,
                                       const std::string& value) {
  m_IniFile->WriteString(section, key, value);
}

}  // namespace QUOR
