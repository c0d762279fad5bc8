/*
 * Rewrites SQL text for SQLite in one left-to-right pass. Rewriter copies the text to its output,
 * trying handlers at each position in a fixed order: quoted literals pass unchanged, bracketed
 * SELECTs become parenthesised subqueries, #...# dates become quoted canonical text, @@IDENTITY
 * becomes last_insert_rowid(), transaction keywords become savepoint statements and isnull(x)
 * becomes an IS NULL test. Anything else is copied one character at a time. Bracket and isnull
 * contents go through a fresh Rewriter with its own state, and inside a SET list the qualifier of
 * each assignment target is dropped.
 */
#include "JetDialect.h"

#include <cctype>
#include <regex>

#include "DateTime.h"

namespace QUOR {
namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A word preceded by '@' is not a word start, so "set" in "@set" or "error" in "@@error" is never
// taken for a keyword.
bool AtWordStart(const std::string& s, size_t i) {
  return IsWordChar(s[i]) && (i == 0 || (!IsWordChar(s[i - 1]) && s[i - 1] != '@'));
}

std::string ReadWord(const std::string& s, size_t i) {
  size_t end = i;
  while (end < s.size() && IsWordChar(s[end])) ++end;
  return s.substr(i, end - i);
}

// Compares whole lengths, ignoring case: "sel" against "select" is false because the second string
// has not ended.
bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

size_t SkipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// End (one past the closing quote) of the literal opening at i; a doubled quote inside
// belongs to the literal. An unclosed literal runs to the end of the text.
size_t LiteralEnd(const std::string& s, size_t i) {
  const char quote = s[i];
  for (size_t k = i + 1; k < s.size(); ++k) {
    if (s[k] != quote) continue;
    if (k + 1 < s.size() && s[k + 1] == quote) {
      ++k;
      continue;
    }
    return k + 1;
  }
  return s.size();
}

// Double-quoted names are skipped just like single-quoted literals, so nothing inside either is
// rewritten.
bool IsQuote(char c) { return c == '\'' || c == '"'; }

// Position of the bracket that closes the one at i, skipping literals and nested pairs;
// npos when it is not closed.
size_t MatchingClose(const std::string& s, size_t i, char open, char close) {
  int depth = 0;
  for (size_t k = i; k < s.size();) {
    if (IsQuote(s[k])) {
      k = LiteralEnd(s, k);
      continue;
    }
    if (s[k] == open) ++depth;
    if (s[k] == close && --depth == 0) return k;
    ++k;
  }
  return std::string::npos;
}

// match_continuous anchors the match at i, so a match further on does not count; length is set
// only on success.
bool MatchesAt(const std::string& s, size_t i, const std::regex& pattern, size_t& length) {
  std::smatch m;
  if (!std::regex_search(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), m, pattern,
                         std::regex_constants::match_continuous))
    return false;
  length = static_cast<size_t>(m.length(0));
  return true;
}

// Each pattern is a function-local static built once on first use; the trailing \b keeps "BEGIN
// TRANX" from matching.
const std::regex& BeginTran() {
  static const std::regex r(R"(BEGIN\s+TRAN(SACTION)?\b)", std::regex::icase);
  return r;
}
const std::regex& CommitTran() {
  static const std::regex r(R"(COMMIT\s+TRAN(SACTION)?\b)", std::regex::icase);
  return r;
}
const std::regex& ErrorRollback() {
  static const std::regex r(R"(IF\s+@@error\s*<>\s*0\s+ROLLBACK\s+TRAN(SACTION)?\b)",
                            std::regex::icase);
  return r;
}
const std::regex& IdentityPattern() {
  static const std::regex r(R"(@@IDENTITY\b)", std::regex::icase);
  return r;
}
// An identifier and its dot, with a lookahead that is not consumed: in "t.col = 1" only "t." is
// matched.
const std::regex& QualifiedTarget() {
  static const std::regex r(R"([A-Za-z_][A-Za-z0-9_]*\.(?=[A-Za-z_\[]))");
  return r;
}

class Rewriter {
 public:
  explicit Rewriter(const std::string& text) : s(text) {}

  // Every handler either consumes input and returns true or leaves i untouched, and Plain always
  // advances one character, so the loop ends. Literal runs first, so nothing inside quotes is
  // rewritten.
  std::string Run() {
    while (i < s.size()) {
      if (expectTarget) DropQualifier();
      if (!(Literal() || Bracket() || DateLiteral() || Identity() || Word())) Plain();
    }
    return out;
  }

 private:
  const std::string& s;
  std::string out;
  size_t i = 0;
  // Counted by Plain only; parentheses consumed inside brackets or isnull calls do not change it.
  int depth = 0;
  // Inside the assignment list of an UPDATE, at the start of an assignment.
  bool inSetList = false;
  // Commas count only at this depth: in "SET a = f(x, y), t.b = 2" only the comma after ")" marks
  // a new target, so "t." is dropped.
  int setDepth = 0;
  bool expectTarget = false;

  // Copies leading blanks, then removes at most one qualifier; the flag clears either way, so only
  // the token right after SET or a comma is examined.
  void DropQualifier() {
    const size_t start = SkipBlanks(s, i);
    out.append(s, i, start - i);
    i = start;
    size_t length = 0;
    if (MatchesAt(s, i, QualifiedTarget(), length)) i += length;
    expectTarget = false;
  }

  bool Literal() {
    if (!IsQuote(s[i])) return false;
    const size_t end = LiteralEnd(s, i);
    out.append(s, i, end - i);
    i = end;
    return true;
  }

  // A bracketed derived table becomes a parenthesised one; any other bracketed name is
  // copied as it stands (SQLite reads [name] as a quoted name).
  bool Bracket() {
    if (s[i] != '[') return false;
    const size_t close = MatchingClose(s, i, '[', ']');
    // An unclosed '[' is not consumed here and falls through to Plain.
    if (close == std::string::npos) return false;
    const size_t word = SkipBlanks(s, i + 1);
    if (!EqualsNoCase(ReadWord(s, word), "select")) {
      out.append(s, i, close + 1 - i);
      i = close + 1;
      return true;
    }
    // "[SELECT x FROM t]. AS q" becomes "(SELECT x FROM t) AS q"; the dot after the bracket is
    // dropped on the next lines.
    out += "(" + Rewriter(s.substr(i + 1, close - i - 1)).Run() + ")";
    i = close + 1;
    if (i < s.size() && s[i] == '.') ++i;
    return true;
  }

  bool DateLiteral() {
    if (s[i] != '#') return false;
    const size_t close = s.find('#', i + 1);
    // With no closing '#', or with text DateTime::Parse rejects, the '#' is left for Plain to
    // copy.
    if (close == std::string::npos) return false;
    const auto date = DateTime::Parse(s.substr(i + 1, close - i - 1));
    if (!date) return false;
    out += "'" + DateTime::ToCanonicalText(*date) + "'";
    i = close + 1;
    return true;
  }

  bool Identity() {
    size_t length = 0;
    if (s[i] != '@' || !MatchesAt(s, i, IdentityPattern(), length)) return false;
    out += "last_insert_rowid()";
    i += length;
    return true;
  }

  bool Replace(const std::regex& pattern, const std::string& replacement) {
    size_t length = 0;
    if (!MatchesAt(s, i, pattern, length)) return false;
    out += replacement;
    i += length;
    return true;
  }

  bool IsNullCall(const std::string& word) {
    if (!EqualsNoCase(word, "isnull")) return false;
    // i still points at the word start, so the '(' is searched after the word: "isnull (a + b)"
    // becomes "((a + b) IS NULL)".
    const size_t open = SkipBlanks(s, i + word.size());
    if (open >= s.size() || s[open] != '(') return false;
    const size_t close = MatchingClose(s, open, '(', ')');
    if (close == std::string::npos) return false;
    out += "((" + Rewriter(s.substr(open + 1, close - open - 1)).Run() + ") IS NULL)";
    i = close + 1;
    return true;
  }

  bool Word() {
    if (!AtWordStart(s, i)) return false;
    const std::string word = ReadWord(s, i);
    // The same name in both replacements makes the RELEASE target the savepoint that BEGIN opened.
    const std::string savepoint = JetDialect::kTransactionSavepoint;
    if (EqualsNoCase(word, "begin") && Replace(BeginTran(), "SAVEPOINT " + savepoint)) return true;
    if (EqualsNoCase(word, "commit") && Replace(CommitTran(), "RELEASE " + savepoint)) return true;
    // The whole error-check rollback statement is dropped; any other IF is copied as a word.
    if (EqualsNoCase(word, "if") && Replace(ErrorRollback(), "")) return true;
    if (IsNullCall(word)) return true;
    if (EqualsNoCase(word, "set")) {
      inSetList = true;
      setDepth = depth;
      expectTarget = true;
    } else if (EqualsNoCase(word, "where") || EqualsNoCase(word, "from")) {
      inSetList = false;
    }
    out += word;
    i += word.size();
    return true;
  }

  void Plain() {
    const char c = s[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ';') inSetList = false;
    if (c == ',' && inSetList && depth == setDepth) expectTarget = true;
    out += c;
    ++i;
  }
};

}  // namespace

std::string JetDialect::Rewrite(const std::string& text) { return Rewriter(text).Run(); }

}  // namespace QUOR
