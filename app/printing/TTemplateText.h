#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A template's text with values put into it. Only the template's own text is searched for
// placeholders: a value is put in once and never scanned again, so a value that holds the
// text of a placeholder (a remark reading "[$Records]", a goods name with "[$GoodsCount]")
// comes out as it was given, and the placeholder it names is still found where the
// template has it.
class TTemplateText {
 public:
  TTemplateText() = default;
  // `maxBytes`: the most bytes the text may grow to with the values put in; a longer
  // template text is too large from the start.
  explicit TTemplateText(std::string templateText, size_t maxBytes = SIZE_MAX);

  // Puts the value in place of every occurrence of the name in the template's own text
  // (case-sensitive); the number of occurrences. An empty name changes nothing. When the
  // text would grow beyond its most bytes, nothing is put in, the result is 0 and the text
  // is too large: no later Replace changes it.
  int Replace(const std::string& name, const std::string& value);
  // The text is, or a Replace would have made it, longer than its most bytes.
  bool TooLarge() const { return m_TooLarge; }
  // The length of Text(), without making it.
  size_t Size() const { return m_Size; }
  // Whether the template's own text, outside the values put in, holds the name.
  bool Contains(const std::string& name) const;
  // The template's text and the values, as they stand together.
  std::string Text() const;
  bool Empty() const;

 private:
  struct Piece {
    std::string text;
    // Put in by Replace: never searched.
    bool value = false;
  };

  // The occurrences of the name in the template's own text.
  size_t Occurrences(const std::string& name) const;

  std::vector<Piece> m_Pieces;
  size_t m_Size = 0;
  size_t m_MaxBytes = SIZE_MAX;
  bool m_TooLarge = false;
};
