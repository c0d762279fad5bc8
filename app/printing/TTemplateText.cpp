#include "printing/TTemplateText.h"

#include <utility>

TTemplateText::TTemplateText(std::string templateText) {
  if (!templateText.empty()) m_Pieces.push_back({std::move(templateText), false});
}

int TTemplateText::Replace(const std::string& name, const std::string& value) {
  if (name.empty() || !Contains(name)) return 0;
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
