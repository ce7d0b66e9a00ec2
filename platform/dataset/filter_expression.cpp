/*
 * Compiles a filter text into a tree of nodes and evaluates that tree against the cells of a row.
 * Lexer cuts the text into tokens, and Parser reads them with one token of lookahead by recursive
 * descent, from OR down to single comparisons. Field names become cell indexes and literals are
 * fitted to the compared field during parsing, so bad names and literals fail there and not per
 * row. Evaluation then walks the tree with Eval, which fetches operands through ValueOf and orders
 * them with Compare. The tree copies its texts and does not refer to the expression afterwards.
 */
#include "platform/dataset/filter_expression.h"

#include <cmath>

#include "platform/dataset/conversions.h"
#include "platform/rtl/unicode.h"

namespace dataset {

namespace {

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };

// A literal or a field; literals compared with a field take the field's kind.
struct Operand {
  // The kind decides which members count: field and storage for Field, number for Number, text for
  // Text. A literal date ends up as Number, a literal GUID as Text holding raw bytes.
  enum Kind { Field, Number, Text, Null } kind = Null;
  int field = -1;
  TFieldStorage storage = TFieldStorage::Text;  // of a field
  double number = 0;
  std::string text;
};

enum class TokenKind { End, Name, Number, Text, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
};

// Being noreturn, it may end a function that returns a value, as at the end of Next and
// QuotedText.
[[noreturn]] void SyntaxError(std::string_view expr, const std::string& detail) {
  throw rtl::EDatabaseError(
      rtl::Format("Invalid filter expression \"%s\": %s", std::string(expr), detail));
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token Next() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
    // Every call after the last token gives End again, so the parser can test current_ without
    // asking whether text is left.
    if (pos_ >= text_.size()) return {};
    char c = text_[pos_];
    if (c == '\'') return QuotedText();
    // Brackets allow names with spaces or signs. The name runs to the first ], so it cannot
    // contain that character itself.
    if (c == '[') {
      size_t end = text_.find(']', pos_);
      if (end == std::string_view::npos) SyntaxError(text_, "missing ]");
      Token t{TokenKind::Name, std::string(text_.substr(pos_ + 1, end - pos_ - 1))};
      pos_ = end + 1;
      return t;
    }
    // A minus belongs to the number only when a digit follows directly; there is no subtraction in
    // this grammar.
    if ((c >= '0' && c <= '9') || c == '.' ||
        (c == '-' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' && text_[pos_ + 1] <= '9')) {
      size_t start = pos_++;
      // Collects number characters without checking their arrangement, so "1.2.3" is one token;
      // ParseOperand passes it to conv::TextToFloat, which decides whether it is a number.
      while (pos_ < text_.size() &&
             ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
              text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
      }
      return {TokenKind::Number, std::string(text_.substr(start, pos_ - start))};
    }
    if (IsNameStart(c)) {
      size_t start = pos_;
      while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
      return {TokenKind::Name, std::string(text_.substr(start, pos_ - start))};
    }
    // Two-character symbols are tried before single ones; otherwise "<=" would come out as "<"
    // followed by "=".
    for (std::string_view two : {"<>", "<=", ">=", "!="}) {
      if (text_.substr(pos_, 2) == two) {
        pos_ += 2;
        return {TokenKind::Symbol, std::string(two)};
      }
    }
    if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')') {
      ++pos_;
      return {TokenKind::Symbol, std::string(1, c)};
    }
    SyntaxError(text_, rtl::Format("unexpected character '%c'", c));
  }

 private:
  static bool IsNameStart(char c) {
    // Bytes from 0x80 up are parts of UTF-8 characters, so names with non-ASCII letters need no
    // brackets.
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

  Token QuotedText() {
    std::string out;
    ++pos_;
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\'') {
        // A doubled quote stands for one quote: 'it''s' gives it's. It has to be tested before the
        // closing quote.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          out += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return {TokenKind::Text, out};
      }
      out += text_[pos_++];
    }
    SyntaxError(text_, "unterminated text");
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Only a Name token can be a keyword, so a quoted 'AND' stays a text.
bool IsKeyword(const Token& t, std::string_view word) {
  return t.kind == TokenKind::Name && rtl::SameTextAscii(t.text, word);
}

}  // namespace

// Or and And use left and right, and Not uses left only. Compare uses a, b and op; the two null
// tests and Truth use a only.
struct TFilterExpression::Node {
  enum Kind { Or, And, Not, Compare, IsNull, IsNotNull, Truth } kind = Truth;
  std::unique_ptr<Node> left, right;
  Operand a, b;
  CompareOp op = CompareOp::Eq;
};

namespace {

using Node = TFilterExpression::Node;

class Parser {
 public:
  Parser(std::string_view text, const TDataSet& ds) : text_(text), lexer_(text), ds_(ds) {
    // Loads the first token; each parse method expects current_ to hold the first token it has not
    // yet consumed.
    Advance();
  }

  std::unique_ptr<Node> ParseAll() {
    auto node = ParseOr();
    // Catches leftovers after a complete expression, such as the second operand in "A=1 B=2" or a
    // stray closing parenthesis.
    if (current_.kind != TokenKind::End) SyntaxError(text_, "unexpected \"" + current_.text + "\"");
    return node;
  }

 private:
  void Advance() { current_ = lexer_.Next(); }

  std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  // OR binds weakest because it is parsed outermost: "A=1 OR B=2 AND C=3" becomes Or(A=1, And(B=2,
  // C=3)). Repeated operators group from the left.
  std::unique_ptr<Node> ParseOr() {
    auto left = ParseAnd();
    while (IsKeyword(current_, "OR")) {
      Advance();
      left = Binary(Node::Or, std::move(left), ParseAnd());
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto left = ParseNot();
    while (IsKeyword(current_, "AND")) {
      Advance();
      left = Binary(Node::And, std::move(left), ParseNot());
    }
    return left;
  }

  std::unique_ptr<Node> ParseNot() {
    // Nesting is bounded so that no expression can exhaust the stack.
    if (++depth_ > kMaxDepth) SyntaxError(text_, "nested too deeply");
    // Lowers the depth on every way out, so terms side by side do not add up; only nested ones do.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    if (IsKeyword(current_, "NOT")) {
      Advance();
      // NOT applies to the next term only: "NOT A=1 AND B=2" means And(Not(A=1), B=2).
      return Binary(Node::Not, ParseNot(), nullptr);
    }
    return ParsePrimary();
  }

  std::unique_ptr<Node> ParsePrimary() {
    // Parentheses enclose whole conditions, not operands: "(A)=1" fails, because "=" cannot follow
    // a finished condition.
    if (current_.kind == TokenKind::Symbol && current_.text == "(") {
      Advance();
      auto inner = ParseOr();
      if (current_.kind != TokenKind::Symbol || current_.text != ")")
        SyntaxError(text_, "missing )");
      Advance();
      return inner;
    }
    auto n = std::make_unique<Node>();
    n->a = ParseOperand();
    if (IsKeyword(current_, "IS")) {
      Advance();
      n->kind = Node::IsNull;
      if (IsKeyword(current_, "NOT")) {
        n->kind = Node::IsNotNull;
        Advance();
      }
      if (!IsKeyword(current_, "NULL")) SyntaxError(text_, "NULL expected after IS");
      Advance();
      return n;
    }
    // The symbols left after excluding parentheses are exactly those in kOps, so the loop below
    // always finds the operator.
    if (current_.kind == TokenKind::Symbol && current_.text != "(" && current_.text != ")") {
      static const std::pair<std::string_view, CompareOp> kOps[] = {
          {"=", CompareOp::Eq}, {"<>", CompareOp::Ne}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
          {">", CompareOp::Gt}, {"<=", CompareOp::Le}, {">=", CompareOp::Ge}};
      for (auto [symbol, op] : kOps) {
        if (current_.text == symbol) n->op = op;
      }
      Advance();
      n->kind = Node::Compare;
      n->b = ParseOperand();
      // Tried in both directions, since the literal may stand on either side. At most one call
      // changes anything, as it needs a text literal facing a field.
      FitLiteral(n->b, n->a);
      FitLiteral(n->a, n->b);
      return n;
    }
    // Without an operator only a field with integer storage can stand alone; a bare TRUE, a number
    // or a text field is rejected.
    if (n->a.kind != Operand::Field || n->a.storage != TFieldStorage::Integer) {
      SyntaxError(text_, "comparison expected");
    }
    n->kind = Node::Truth;  // a Boolean (or integer) field on its own
    return n;
  }

  Operand ParseOperand() {
    Operand o;
    switch (current_.kind) {
      case TokenKind::Number: {
        auto f = conv::TextToFloat(current_.text);
        if (!f) SyntaxError(text_, "invalid number " + current_.text);
        o.kind = Operand::Number;
        o.number = *f;
        break;
      }
      case TokenKind::Text:
        o.kind = Operand::Text;
        o.text = current_.text;
        break;
      case TokenKind::Name:
        // The words NULL, TRUE and FALSE are tested before the field lookup and so take precedence
        // over fields of the same name.
        if (IsKeyword(current_, "NULL")) {
          o.kind = Operand::Null;
        } else if (IsKeyword(current_, "TRUE") || IsKeyword(current_, "FALSE")) {
          o.kind = Operand::Number;
          o.number = IsKeyword(current_, "TRUE") ? 1 : 0;
        } else {
          const TField* f = ds_.FindField(current_.text);
          if (!f) SyntaxError(text_, rtl::Format("Field '%s' not found", current_.text));
          o.kind = Operand::Field;
          // The index is fixed at parse time, so rows evaluated later must have their cells in
          // this dataset's field order.
          o.field = f->Index();
          o.storage = StorageOf(f->DataType());
        }
        break;
      default:
        SyntaxError(text_, current_.kind == TokenKind::End
                               ? std::string("operand expected")
                               : "unexpected \"" + current_.text + "\"");
    }
    Advance();
    return o;
  }

  // A text literal compared with a numeric or date field becomes a number.
  void FitLiteral(Operand& literal, const Operand& other) {
    if (literal.kind != Operand::Text || other.kind != Operand::Field) return;
    switch (other.storage) {
      case TFieldStorage::Integer:
      case TFieldStorage::Float: {
        auto f = conv::TextToFloat(literal.text);
        if (!f) {
          // Words such as those for true and false are tried after the number fails, and become 1
          // or 0 to match the integer form of Boolean fields.
          auto b = conv::TextToBool(literal.text);
          if (!b) SyntaxError(text_, "'" + literal.text + "' is not a number");
          f = *b ? 1 : 0;
        }
        literal.kind = Operand::Number;
        literal.number = *f;
        return;
      }
      case TFieldStorage::DateTime: {
        auto d = conv::TextToDateTime(literal.text);
        if (!d) SyntaxError(text_, "'" + literal.text + "' is not a date");
        literal.kind = Operand::Number;
        literal.number = *d;
        return;
      }
      case TFieldStorage::Guid: {
        auto g = TryStringToGuid(literal.text);
        if (!g) SyntaxError(text_, "'" + literal.text + "' is not a GUID");
        // The literal stays a Text but now holds the 16 raw bytes, so braces and letter case in
        // the expression make no difference to the comparison.
        auto bytes = GuidToBytes(*g);
        literal.text.assign(bytes.begin(), bytes.end());
        return;
      }
      default:
        return;
    }
  }

  std::string_view text_;
  Lexer lexer_;
  const TDataSet& ds_;
  Token current_;
  static constexpr int kMaxDepth = 200;
  int depth_ = 0;
};

// The value of an operand in a row: null, a number or a text.
struct Value {
  enum Kind { Null, Number, Text } kind = Null;
  double number = 0;
  // Borrowed from the operand or the cell, which avoids a copy per row; it is valid only while the
  // tree and the row exist.
  const std::string* text = nullptr;
};

Value ValueOf(const Operand& o, const std::vector<TDataSet::Cell>& cells) {
  switch (o.kind) {
    case Operand::Number:
      return {Value::Number, o.number, nullptr};
    case Operand::Text:
      return {Value::Text, 0, &o.text};
    case Operand::Null:
      return {};
    case Operand::Field:
      break;
  }
  // The index is not checked here: the row must have a cell for every field the expression names.
  const TDataSet::Cell& c = cells[o.field];
  if (auto* i = std::get_if<int64_t>(&c)) return {Value::Number, static_cast<double>(*i), nullptr};
  if (auto* d = std::get_if<double>(&c)) return {Value::Number, *d, nullptr};
  if (auto* s = std::get_if<std::string>(&c)) return {Value::Text, 0, s};
  // A cell holding none of the three types above counts as null.
  return {};
}

bool Compare(const Value& x, const Value& y, CompareOp op) {
  // Null makes every comparison false, even <>, so "A = NULL" never matches and IS NULL is needed.
  if (x.kind == Value::Null || y.kind == Value::Null) return false;
  int order;
  if (x.kind == Value::Number && y.kind == Value::Number) {
    order = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
  } else if (x.kind == Value::Text && y.kind == Value::Text) {
    // Texts are compared byte by byte, with case: '10' sorts before '9'.
    int c = x.text->compare(*y.text);
    order = c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else {
    // A text field against a number: compare the text as a number when it is one.
    const Value& t = x.kind == Value::Text ? x : y;
    auto f = conv::TextToFloat(*t.text);
    // Text that is no number differs from every number, so only <> holds.
    if (!f) return op == CompareOp::Ne;
    // Puts the converted number back on its own side, as < and > depend on which operand came
    // first.
    double a = x.kind == Value::Text ? *f : x.number;
    double b = y.kind == Value::Text ? *f : y.number;
    order = a < b ? -1 : (a > b ? 1 : 0);
  }
  switch (op) {
    case CompareOp::Eq:
      return order == 0;
    case CompareOp::Ne:
      return order != 0;
    case CompareOp::Lt:
      return order < 0;
    case CompareOp::Gt:
      return order > 0;
    case CompareOp::Le:
      return order <= 0;
    case CompareOp::Ge:
      return order >= 0;
  }
  return false;
}

bool Eval(const Node& n, const std::vector<TDataSet::Cell>& cells) {
  switch (n.kind) {
    case Node::Or:
      return Eval(*n.left, cells) || Eval(*n.right, cells);
    case Node::And:
      return Eval(*n.left, cells) && Eval(*n.right, cells);
    case Node::Not:
      // Logic has two values, so NOT turns the false of a null comparison into true: where A is
      // null, "NOT A=1" holds but "A<>1" does not.
      return !Eval(*n.left, cells);
    case Node::IsNull:
      return ValueOf(n.a, cells).kind == Value::Null;
    case Node::IsNotNull:
      return ValueOf(n.a, cells).kind != Value::Null;
    case Node::Compare:
      return Compare(ValueOf(n.a, cells), ValueOf(n.b, cells), n.op);
    case Node::Truth: {
      Value v = ValueOf(n.a, cells);
      return v.kind == Value::Number && v.number != 0;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<TFilterExpression> TFilterExpression::Parse(std::string_view text,
                                                            const TDataSet& ds) {
  Parser parser(text, ds);
  // A syntax error leaves here as an exception, before any expression object exists.
  auto root = parser.ParseAll();
  auto expr = std::make_unique<TFilterExpression>();
  expr->root_ = std::move(root);
  return expr;
}

// Defined here, where Node is complete, because unique_ptr must know the type to delete it.
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Evaluate(const std::vector<TDataSet::Cell>& cells) const {
  // Needs an object made by Parse; a default-constructed one has a null root_.
  return Eval(*root_, cells);
}

}  // namespace dataset
