#include "printing/TTemplateText.h"

#include <utility>

TTemplateText::TTemplateText(std::string templateText, size_t maxBytes)
    : m_Size(templateText.size()), m_MaxBytes(maxBytes), m_TooLarge(m_Size > maxBytes) {
  if (!templateText.empty()) m_Pieces.push_back({std::move(templateText), false});
}

size_t TTemplateText::Occurrences(const std::string& name) const {
  size_t count = 0;
  for (const Piece& piece : m_Pieces) {
    if (piece.value) continue;
    for (size_t at = piece.text.find(name); at != std::string::npos;
         at = piece.text.find(name, at + name.size()))
      ++count;
  }
  return count;
}

int TTemplateText::Replace(const std::string& name, const std::string& value) {
  if (m_TooLarge || name.empty() || !Contains(name)) return 0;
  // The growth is known before any value is copied: a template that repeats a placeholder
  // often enough would otherwise ask for more memory than there is.
  const size_t count = Occurrences(name);
  const size_t removed = count * name.size();
  const size_t room = m_MaxBytes - (m_Size - removed);
  if (value.size() > 0 && count > room / value.size()) {
    m_TooLarge = true;
    return 0;
  }
  m_Size = m_Size - removed + count * value.size();
  int replaced = 0;
  std::vector<Piece> pieces;
  pieces.reserve(m_Pieces.size() + 2);
  for (Piece& piece : m_Pieces) {
    if (piece.value) {
      pieces.push_back(std::move(piece));
      continue;
    }
    // The template text around the occurrences stays template text, each stretch a piece of
    // its own: a placeholder is never made up of text from both sides of a value.
    size_t start = 0;
    for (size_t at = piece.text.find(name); at != std::string::npos;
         at = piece.text.find(name, start)) {
      if (at > start) pieces.push_back({piece.text.substr(start, at - start), false});
      if (!value.empty()) pieces.push_back({value, true});
      start = at + name.size();
      ++replaced;
    }
    if (start == 0) {
      pieces.push_back(std::move(piece));
    } else if (start < piece.text.size()) {
      pieces.push_back({piece.text.substr(start), false});
    }
  }
  m_Pieces = std::move(pieces);
  return replaced;
}

bool TTemplateText::Contains(const std::string& name) const {
  for (const Piece& piece : m_Pieces)
    if (!piece.value && piece.text.find(name) != std::string::npos) return true;
  return false;
}

std::string TTemplateText::Text() const {
  size_t size = 0;
  for (const Piece& piece : m_Pieces) size += piece.text.size();
  std::string text;
  text.reserve(size);
  for (const Piece& piece : m_Pieces) text += piece.text;
  return text;
}

bool TTemplateText::Empty() const {
  for (const Piece& piece : m_Pieces)
    if (!piece.text.empty()) return false;
  return true;
}
