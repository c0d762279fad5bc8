#pragma once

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
  explicit TTemplateText(std::string templateText);

  // Puts the value in place of every occurrence of the name in the template's own text
  // (case-sensitive); the number of occurrences. An empty name changes nothing.
  int Replace(const std::string& name, const std::string& value);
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

  std::vector<Piece> m_Pieces;
};
