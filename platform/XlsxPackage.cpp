/*
 * Holds the parts of a ZIP package in memory as name and bytes pairs, in archive order. Load and
 * LoadBuffer open an archive with libzip and hand it to ReadParts, which reads every entry within
 * one shared byte budget and discards the archive before returning. Find, Set, Remove and Names
 * work on the list alone, and Save writes the whole list to a new archive that replaces the file
 * by rename.
 */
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

enum class ReadResult { kRead, kDamaged, kTooLarge };

// Reads one entry piece by piece, never trusting the size its headers declare: at most
// `budget` bytes are taken, and `budget` is reduced by what was read.
ReadResult ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t& budget, std::string& name,
                     std::string& bytes) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
    return ReadResult::kDamaged;
  name = stat.name;
  // The declared size only allows an early refusal. The loop below checks the budget again against
  // the bytes actually read, since a header can understate them.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > budget) return ReadResult::kTooLarge;
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return ReadResult::kDamaged;
  char buffer[64 * 1024];
  zip_int64_t read = 0;
  ReadResult result = ReadResult::kRead;
  while ((read = zip_fread(file, buffer, sizeof buffer)) > 0) {
    // A piece larger than what is left ends the read as too large, and nothing of that piece is
    // kept.
    if (static_cast<zip_uint64_t>(read) > budget) {
      result = ReadResult::kTooLarge;
      break;
    }
    budget -= static_cast<zip_uint64_t>(read);
    bytes.append(buffer, static_cast<size_t>(read));
  }
  zip_fclose(file);
  if (read < 0) result = ReadResult::kDamaged;
  return result;
}

// libzip deflates at its strongest level unless told otherwise, which for a large sheet
// takes several times as long as a fast level for a file only slightly smaller.
constexpr zip_uint32_t kDeflateLevel = 1;

bool AddEntry(zip_t* archive, const std::string& name, const std::string& bytes) {
  // The buffer is not copied, so `bytes` must stay unchanged until zip_close has written the
  // archive; Save, being const, leaves m_Parts as they are.
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return false;
  const zip_int64_t index =
      zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // When zip_file_add fails, the source is still the caller's to free; once it is added, the
    // archive owns it.
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                  kDeflateLevel) == 0;
}

// Reads every entry of `archive` into `parts` and discards the archive; on failure no part is
// kept.
bool ReadParts(zip_t* archive, const std::string& name, std::string* error,
               std::vector<std::pair<std::string, std::string>>& parts) {
  // One budget serves all entries, so kMaxUnpackedBytes bounds the whole package, not each entry.
  zip_uint64_t budget = XlsxPackage::kMaxUnpackedBytes;
  ReadResult result = ReadResult::kRead;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; result == ReadResult::kRead && i < count; ++i) {
    std::string entry;
    std::string bytes;
    result = ReadEntry(archive, static_cast<zip_uint64_t>(i), budget, entry, bytes);
    // Folder entries (names ending in '/') are read against the budget but are not kept as parts.
    if (result == ReadResult::kRead && !entry.ends_with('/'))
      parts.emplace_back(std::move(entry), std::move(bytes));
  }
  // The archive was opened read-only, so it is closed without writing anything.
  zip_discard(archive);
  if (result == ReadResult::kRead) return true;
  parts.clear();
  SetError(error, name + (result == ReadResult::kTooLarge
                              ? ": the archive unpacks to more than a workbook may hold"
                              : ": an archive entry cannot be read"));
  return false;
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
  return ReadParts(archive, path, error, m_Parts);
}

bool XlsxPackage::LoadBuffer(const std::string& bytes, const std::string& name,
                             std::string* error) {
  m_Parts.clear();
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  // Once it is opened, the archive owns the source and frees it when discarded; only a failed open
  // leaves the source to be freed here.
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
  if (!archive) {
    SetError(error, name + ": " + zip_error_strerror(&zipError));
    if (source) zip_source_free(source);
    zip_error_fini(&zipError);
    return false;
  }
  zip_error_fini(&zipError);
  return ReadParts(archive, name, error, m_Parts);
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
  // libzip compresses and writes everything at zip_close. When that fails, the archive is still
  // open and must be discarded.
  if (zip_close(archive) != 0) {
    SetError(error, path + ": " + zip_strerror(archive));
    zip_discard(archive);
    std::remove(partial.c_str());
    return false;
  }
  // rename replaces `path` in one step on the same file system, which is why the new archive is
  // written beside it.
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
  // A new name goes at the end while an existing one keeps its place, so the saved order follows
  // the loaded one.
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
