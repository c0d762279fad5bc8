#include "XlsxPackage.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>

#include "ZipArchive.h"

namespace Platform {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& name, std::string& bytes) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) return false;
  name = stat.name;
  bytes.assign(stat.size, '\0');
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return false;
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  return read == static_cast<zip_int64_t>(stat.size);
}

bool AddEntry(zip_t* archive, const std::string& name, const std::string& bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return false;
  if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    return false;
  }
  return true;
}

}  // namespace

bool XlsxPackage::Load(const std::string& path, std::string* error) {
  m_Parts.clear();
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    SetError(error, path + ": " + ZipArchive::ErrorText(code));
    return false;
  }
  bool ok = true;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    std::string name;
    std::string bytes;
    ok = ReadEntry(archive, static_cast<zip_uint64_t>(i), name, bytes);
    if (ok && !name.ends_with('/')) m_Parts.emplace_back(std::move(name), std::move(bytes));
  }
  zip_discard(archive);
  if (!ok) SetError(error, path + ": an archive entry cannot be read");
  return ok;
}

bool XlsxPackage::Save(const std::string& path, std::string* error) const {
  const std::string partial = path + ".partial";
  std::remove(partial.c_str());
  int code = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    SetError(error, partial + ": " + ZipArchive::ErrorText(code));
    return false;
  }
  for (const auto& [name, bytes] : m_Parts) {
    if (!AddEntry(archive, name, bytes)) {
      SetError(error, path + ": " + zip_strerror(archive));
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    SetError(error, path + ": " + zip_strerror(archive));
    zip_discard(archive);
    std::remove(partial.c_str());
    return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    SetError(error, path + ": the saved workbook cannot take its name");
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

const std::string* XlsxPackage::Find(const std::string& name) const {
  for (const auto& part : m_Parts)
    if (part.first == name) return &part.second;
  return nullptr;
}

void XlsxPackage::Set(const std::string& name, std::string bytes) {
  for (auto& part : m_Parts) {
    if (part.first == name) {
      part.second = std::move(bytes);
      return;
    }
  }
  m_Parts.emplace_back(name, std::move(bytes));
}

void XlsxPackage::Remove(const std::string& name) {
  std::erase_if(m_Parts, [&](const auto& part) { return part.first == name; });
}

std::vector<std::string> XlsxPackage::Names() const {
  std::vector<std::string> names;
  for (const auto& part : m_Parts) names.push_back(part.first);
  return names;
}

}  // namespace Platform
