#include "JetDialect.h"

#include <cctype>
#include <initializer_list>
#include <optional>
#include <regex>
#include <vector>

#include "DateTime.h"

namespace QUOR {
namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool AtWordStart(const std::string& s, size_t i) {
  return IsWordChar(s[i]) && (i == 0 || (!IsWordChar(s[i - 1]) && s[i - 1] != '@'));
}

std::string ReadWord(const std::string& s, size_t i) {
  size_t end = i;
  while (end < s.size() && IsWordChar(s[end])) ++end;
  return s.substr(i, end - i);
}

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

bool MatchesAt(const std::string& s, size_t i, const std::regex& pattern, size_t& length) {
  std::smatch m;
  if (!std::regex_search(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), m, pattern,
                         std::regex_constants::match_continuous))
    return false;
  length = static_cast<size_t>(m.length(0));
  return true;
}

// The patterns are made once and never destroyed, so no statement pattern is torn down at
// process exit while another library's exit handlers may still run statements or free
// memory of their own.
const std::regex& BeginTran() {
  static const std::regex& r = *new std::regex(R"(BEGIN\s+TRAN(SACTION)?\b)", std::regex::icase);
  return r;
}
const std::regex& CommitTran() {
  static const std::regex& r = *new std::regex(R"(COMMIT\s+TRAN(SACTION)?\b)", std::regex::icase);
  return r;
}
const std::regex& ErrorRollback() {
  static const std::regex& r =
      *new std::regex(R"(IF\s+@@error\s*<>\s*0\s+ROLLBACK\s+TRAN(SACTION)?\b)", std::regex::icase);
  return r;
}
const std::regex& IdentityPattern() {
  static const std::regex& r = *new std::regex(R"(@@IDENTITY\b)", std::regex::icase);
  return r;
}
const std::regex& QualifiedTarget() {
  static const std::regex& r = *new std::regex(R"([A-Za-z_][A-Za-z0-9_]*\.(?=[A-Za-z_\[]))");
  return r;
}

class Rewriter {
 public:
  explicit Rewriter(const std::string& text) : s(text) {}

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
  int depth = 0;
  // Inside the assignment list of an UPDATE, at the start of an assignment.
  bool inSetList = false;
  int setDepth = 0;
  bool expectTarget = false;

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
    if (close == std::string::npos) return false;
    const size_t word = SkipBlanks(s, i + 1);
    if (!EqualsNoCase(ReadWord(s, word), "select")) {
      out.append(s, i, close + 1 - i);
      i = close + 1;
      return true;
    }
    out += "(" + Rewriter(s.substr(i + 1, close - i - 1)).Run() + ")";
    i = close + 1;
    if (i < s.size() && s[i] == '.') ++i;
    return true;
  }

  bool DateLiteral() {
    if (s[i] != '#') return false;
    const size_t close = s.find('#', i + 1);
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
    const std::string savepoint = JetDialect::kTransactionSavepoint;
    if (EqualsNoCase(word, "begin") && Replace(BeginTran(), "SAVEPOINT " + savepoint)) return true;
    if (EqualsNoCase(word, "commit") && Replace(CommitTran(), "RELEASE " + savepoint)) return true;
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

// Data definition. Jet names its own column types, writes an auto-numbered key as
// "id AUTOINCREMENT (1, 1) PRIMARY KEY" and adds several columns in one ALTER TABLE; SQLite
// takes one column per ALTER TABLE and keeps text of any length in a TEXT column.

// Pieces of a list split at the commas outside brackets and literals.
std::vector<std::string> SplitTopLevel(const std::string& s) {
  std::vector<std::string> pieces(1);
  int depth = 0;
  for (size_t i = 0; i < s.size();) {
    if (IsQuote(s[i])) {
      const size_t end = LiteralEnd(s, i);
      pieces.back().append(s, i, end - i);
      i = end;
      continue;
    }
    if (s[i] == '(') ++depth;
    if (s[i] == ')') --depth;
    if (s[i] == ',' && depth == 0)
      pieces.emplace_back();
    else
      pieces.back() += s[i];
    ++i;
  }
  return pieces;
}

std::string Trim(const std::string& s) {
  const size_t start = SkipBlanks(s, 0);
  size_t end = s.size();
  while (end > start && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(start, end - start);
}

bool IsAnyOf(const std::string& word, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (EqualsNoCase(word, name)) return true;
  return false;
}

// The SQLite type of a Jet type name; empty when it is not one of Jet's. Jet compares text
// without regard to case, so text columns do too.
std::string SqliteType(const std::string& jetType) {
  if (IsAnyOf(jetType, {"varchar", "char", "text", "memo", "longtext", "string"}))
    return "TEXT COLLATE NOCASE";
  if (IsAnyOf(jetType, {"float", "double", "real", "single", "number"})) return "REAL";
  if (IsAnyOf(jetType, {"integer", "int", "long", "smallint", "short", "byte"})) return "INTEGER";
  if (IsAnyOf(jetType, {"datetime", "date"})) return "DATETIME";
  return {};
}

const std::regex& PrimaryKey() {
  static const std::regex& r = *new std::regex(R"(\bPRIMARY\s+KEY\b)", std::regex::icase);
  return r;
}

// "name type[(size)] rest" with the type in SQLite's words; a table constraint or an
// unknown type stays as written.
std::string ColumnDefinition(const std::string& definition) {
  const std::string def = Trim(definition);
  const std::string name = ReadWord(def, 0);
  if (name.empty() || IsAnyOf(name, {"constraint", "primary", "unique", "foreign", "check"}))
    return def;
  const size_t typeStart = SkipBlanks(def, name.size());
  const std::string type = ReadWord(def, typeStart);
  size_t typeEnd = typeStart + type.size();
  const size_t open = SkipBlanks(def, typeEnd);
  if (open < def.size() && def[open] == '(') {
    const size_t close = MatchingClose(def, open, '(', ')');
    if (close != std::string::npos) typeEnd = close + 1;
  }
  std::string rest = def.substr(typeEnd);
  if (IsAnyOf(type, {"autoincrement", "counter"})) {
    // SQLite numbers rows itself only in an INTEGER PRIMARY KEY, counting from 1 by 1.
    rest = std::regex_replace(rest, PrimaryKey(), "");
    return Trim(name + " INTEGER PRIMARY KEY AUTOINCREMENT " + Trim(rest));
  }
  const std::string sqliteType = SqliteType(type);
  if (sqliteType.empty()) return def;
  return Trim(name + " " + sqliteType + rest);
}

std::string DropTrailingSemicolon(const std::string& text) {
  std::string s = Trim(text);
  if (!s.empty() && s.back() == ';') s.pop_back();
  return s;
}

std::string CreateTable(const std::string& head, const std::string& columns,
                        const std::string& tail) {
  std::string out = head;
  const std::vector<std::string> pieces = SplitTopLevel(columns);
  for (size_t k = 0; k < pieces.size(); ++k)
    out += (k == 0 ? "" : ", ") + ColumnDefinition(pieces[k]);
  return out + ")" + tail;
}

std::string AddColumns(const std::string& table, const std::string& columns) {
  std::string out;
  for (const std::string& column : SplitTopLevel(DropTrailingSemicolon(columns))) {
    if (!out.empty()) out += "; ";
    out += "ALTER TABLE " + table + " ADD COLUMN " + ColumnDefinition(column);
  }
  return out;
}

const std::regex& CreateTablePattern() {
  static const std::regex& r =
      *new std::regex(R"(^\s*CREATE\s+TABLE\s+[^\s(]+\s*\()", std::regex::icase);
  return r;
}
const std::regex& AddColumnPattern() {
  static const std::regex& r =
      *new std::regex(R"(^\s*ALTER\s+TABLE\s+(\S+)\s+ADD\s+(COLUMN\s+)?)", std::regex::icase);
  return r;
}
// Widening a column to a text kind: an SQLite column already holds text of any length.
const std::regex& AlterToTextPattern() {
  static const std::regex& r = *new std::regex(
      R"(^\s*ALTER\s+TABLE\s+\S+\s+ALTER\s+COLUMN\s+\S+\s+(memo|longtext|text)\s*;?\s*$)",
      std::regex::icase);
  return r;
}

// The SQLite text of a Jet data-definition statement; none for any other statement.
std::optional<std::string> DataDefinition(const std::string& text) {
  std::smatch m;
  if (std::regex_search(text, m, AlterToTextPattern())) return std::string("SELECT NULL WHERE 0");
  if (std::regex_search(text, m, AddColumnPattern()))
    return AddColumns(m.str(1), text.substr(static_cast<size_t>(m.length(0))));
  if (!std::regex_search(text, m, CreateTablePattern())) return std::nullopt;
  const size_t open = static_cast<size_t>(m.length(0)) - 1;
  const size_t close = MatchingClose(text, open, '(', ')');
  if (close == std::string::npos) return std::nullopt;
  return CreateTable(text.substr(0, open + 1), text.substr(open + 1, close - open - 1),
                     text.substr(close + 1));
}

}  // namespace

std::string JetDialect::Rewrite(const std::string& text) {
  if (auto definition = DataDefinition(text)) return *definition;
  return Rewriter(text).Run();
}

}  // namespace QUOR
