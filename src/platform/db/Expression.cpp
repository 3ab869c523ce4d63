/*
 * Parses filter and sort expressions against the columns of a RowSet and evaluates them row by
 * row. For a filter, Lexer turns the text into tokens and Parser builds a tree of Node objects by
 * recursive descent. RowFilter::matches then asks the root of that tree about each row index.
 * RowOrder splits terms of the form "name [ASC|DESC]" into keys; sort builds a PreparedKey per key
 * over the given rows and stable-sorts the indices, and serverOrder writes the same order as SQL.
 * Nodes and keys hold references to the RowSet's columns, so the RowSet must outlive the filter or
 * order built on it.
 */
#include "Expression.h"

#include "Error.h"
#include "SqlText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace db {

namespace {

// Every parse error comes through here and throws db::Error quoting the whole expression, so the
// caller sees which filter text failed; it never returns.
[[noreturn]] void malformed(const QString& expression, const QString& why)
{
    throw Error(QStringLiteral("Неверное выражение фильтра «%1»: %2").arg(expression, why));
}

// End marks the end of the text. A Name holds no brackets or quotes, and a String has its doubled
// quotes undone. Number and Operator hold the text as written.
struct Token {
    enum Kind { End, Name, String, Number, Operator, LeftParen, RightParen } kind = End;
    QString text;
};

// Hands out one token per next() call from the front of the text. It holds a reference to the
// text, so the string must outlive the lexer.
class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {}

    Token next()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        if (pos_ >= text_.size())
            return {Token::End, {}};
        QChar c = text_[pos_];
        if (c == '(' || c == ')') {
            ++pos_;
            return {c == '(' ? Token::LeftParen : Token::RightParen, QString(c)};
        }
        if (c == '\'')
            return quotedString();
        if (c == '[' || c == '"')
            return quotedName(c == '[' ? ']' : '"');
        // A minus or a dot starts a number only when a digit follows, so '-5' and '.5' are
        // numbers, while a lone '-' goes on to the error below. Dots are taken anywhere in the
        // run, so '1.2.3' comes out as a single Number token.
        if (c.isDigit()
            || ((c == '-' || c == '.') && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
            qsizetype start = pos_++;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == '.'))
                ++pos_;
            return {Token::Number, text_.mid(start, pos_ - start)};
        }
        // Names may hold dots, so 'a.b' is one name for the RowSet lookup. The keywords and, or,
        // not, like, is and null also come out as Name tokens, and Parser tells them apart.
        if (c.isLetter() || c == '_') {
            qsizetype start = pos_;
            while (pos_ < text_.size()
                   && (text_[pos_].isLetterOrNumber() || text_[pos_] == '_' || text_[pos_] == '.'))
                ++pos_;
            return {Token::Name, text_.mid(start, pos_ - start)};
        }
        // Two-character operators are tried before their one-character prefixes, so '<=' is never
        // read as '<' followed by '='.
        static const char* operators[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        for (const char* op : operators) {
            QLatin1String candidate(op);
            if (QStringView(text_).mid(pos_).startsWith(candidate)) {
                pos_ += candidate.size();
                return {Token::Operator, candidate};
            }
        }
        // Any other character, such as '&', ends parsing with an error.
        malformed(text_, QStringLiteral("непонятный знак «%1»").arg(c));
    }

private:
    // Two quotes in a row stand for one quote inside the value, so 'O''Brien' yields O'Brien. Text
    // that ends before a closing quote throws.
    Token quotedString()
    {
        QString value;
        ++pos_;
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    value += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return {Token::String, value};
            }
            value += text_[pos_++];
        }
        malformed(text_, QStringLiteral("не закрыта кавычка"));
    }

    // A bracketed or double-quoted name runs to the first closing mark, with no escaping, so [a b]
    // gives the name 'a b'.
    Token quotedName(QChar close)
    {
        qsizetype end = text_.indexOf(close, pos_ + 1);
        if (end < 0)
            malformed(text_, QStringLiteral("не закрыто имя поля"));
        Token t{Token::Name, text_.mid(pos_ + 1, end - pos_ - 1)};
        pos_ = end + 1;
        return t;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

// Text comparisons in CompareNode ignore case, so the filter name = 'ivanov' matches 'Ivanov'.
int compareText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// '%' any run, '_' one character; case folded beforehand.
bool wildcardMatch(QStringView text, QStringView pattern)
{
    // Greedy matching with backtracking to the last '%'. starP remembers where that '%' sits in
    // the pattern and starT how much text it had taken; on a mismatch the '%' takes one more
    // character and matching resumes after it. Example: pattern a%c against text abbc. The 'a'
    // matches and the '%' is recorded. Both b's fail against 'c', so the '%' absorbs them, and
    // then 'c' matches.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing '%' may remain, each matching nothing, so 'ab'
    // against 'ab%%' is true.
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

}  // namespace

// Each node answers for one row index of the RowSet it was parsed against.
class RowFilter::Node {
public:
    virtual ~Node() = default;
    virtual bool matches(uint32_t row) const = 0;
};

namespace {

using NodePtr = std::unique_ptr<RowFilter::Node>;

// Serves both and and or, chosen by isOr. Both short-circuit, so the right side is not evaluated
// when the left one decides.
class AndNode : public RowFilter::Node {
public:
    AndNode(NodePtr a, NodePtr b, bool isOr) : a_(std::move(a)), b_(std::move(b)), or_(isOr) {}
    bool matches(uint32_t row) const override
    {
        return or_ ? (a_->matches(row) || b_->matches(row))
                   : (a_->matches(row) && b_->matches(row));
    }

private:
    NodePtr a_, b_;
    bool or_;
};

class NotNode : public RowFilter::Node {
public:
    explicit NotNode(NodePtr inner) : inner_(std::move(inner)) {}
    bool matches(uint32_t row) const override { return !inner_->matches(row); }

private:
    NodePtr inner_;
};

// True when the column's null state equals wantNull. 'is null' and '= null' want nulls; 'is not
// null' and any other operator against null want values.
class NullNode : public RowFilter::Node {
public:
    NullNode(const Column& column, bool wantNull) : column_(column), wantNull_(wantNull) {}
    bool matches(uint32_t row) const override { return column_.isNull(row) == wantNull_; }

private:
    const Column& column_;
    bool wantNull_;
};

class LikeNode : public RowFilter::Node {
public:
    // Sorts the pattern into a mode, so that common patterns avoid wildcard matching. '%abc%'
    // becomes Anywhere with 'abc', 'abc%' becomes Prefix and '%abc' becomes Suffix. A pattern
    // without wildcards becomes Exact. A '%' or '_' left in the middle makes it General, which
    // keeps the whole folded pattern.
    LikeNode(const Column& column, const QString& pattern) : column_(column)
    {
        QString folded = pattern.toCaseFolded();
        bool leading = folded.startsWith('%');
        // A pattern of just '%' counts as leading but not trailing. It becomes Suffix with an
        // empty pattern, which every non-null value ends with.
        bool trailing = folded.endsWith('%') && folded.size() > (leading ? 1 : 0);
        QString inner = folded.mid(leading ? 1 : 0);
        if (trailing)
            inner.chop(1);
        if (inner.contains('%') || inner.contains('_'))
            mode_ = General;
        else if (leading && trailing)
            mode_ = Anywhere;
        else if (leading)
            mode_ = Suffix;
        else if (trailing)
            mode_ = Prefix;
        else
            mode_ = Exact;
        pattern_ = mode_ == General ? folded : inner;
    }

    // A null never matches like; under not like, the wrapping NotNode turns that into a match.
    // Columns that are not text are tested on their display text.
    bool matches(uint32_t row) const override
    {
        if (column_.isNull(row))
            return false;
        if (column_.type() != FieldType::Text)
            return test(column_.display(row));
        return test(column_.text(row));
    }

private:
    bool test(QStringView value) const
    {
        switch (mode_) {
        case Prefix:
            return value.startsWith(pattern_, Qt::CaseInsensitive);
        case Suffix:
            return value.endsWith(pattern_, Qt::CaseInsensitive);
        case Anywhere:
            return value.contains(pattern_, Qt::CaseInsensitive);
        case Exact:
            return value.compare(pattern_, Qt::CaseInsensitive) == 0;
        case General:
            // Only the General mode folds a copy of the value; the other modes compare
            // case-insensitively in place.
            return wildcardMatch(value.toString().toCaseFolded(), pattern_);
        }
        return false;
    }

    enum Mode { Prefix, Suffix, Anywhere, Exact, General } mode_;
    const Column& column_;
    QString pattern_;
};

class CompareNode : public RowFilter::Node {
public:
    // '!=' is stored as '<>'. The value is tried as a number up front. For date and date-time
    // columns it must read as dd.MM.yyyy, or else as an ISO date from its first ten characters, so
    // a trailing time part is dropped; if neither works, construction throws.
    CompareNode(const Column& column, const QString& op, const Token& value)
        : column_(column), op_(op == "!=" ? "<>" : op), text_(value.text)
    {
        numeric_ = parseNumber(value.text, &number_);
        if (column.type() == FieldType::Date || column.type() == FieldType::DateTime) {
            date_ = QDate::fromString(value.text, QStringLiteral("dd.MM.yyyy"));
            if (!date_.isValid())
                date_ = QDate::fromString(value.text.left(10), Qt::ISODate);
            if (!date_.isValid())
                throw Error(QStringLiteral("Неверная дата «%1» в фильтре").arg(value.text));
        }
    }

    // A null row never matches, '<>' included. Numeric and boolean columns compare as doubles and
    // fail every operator when the value did not parse as a number. Date-time columns are compared
    // through the column's date() against the parsed date. Text compares ignoring case. The last
    // return covers '>=', the only operator left.
    bool matches(uint32_t row) const override
    {
        if (column_.isNull(row))
            return false;
        int order = 0;
        switch (column_.type()) {
        case FieldType::Integer:
        case FieldType::Boolean:
        case FieldType::Number: {
            if (!numeric_)
                return false;
            double v = column_.number(row);
            order = v < number_ ? -1 : (v > number_ ? 1 : 0);
            break;
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            QDate v = column_.date(row);
            order = v < date_ ? -1 : (v > date_ ? 1 : 0);
            break;
        }
        case FieldType::Text:
            order = compareText(column_.text(row), text_);
            break;
        }
        if (op_ == "=")
            return order == 0;
        if (op_ == "<>")
            return order != 0;
        if (op_ == "<")
            return order < 0;
        if (op_ == ">")
            return order > 0;
        if (op_ == "<=")
            return order <= 0;
        return order >= 0;
    }

private:
    const Column& column_;
    QString op_;
    QString text_;
    bool numeric_ = false;
    double number_ = 0;
    QDate date_;
};

// Recursive descent with one token of lookahead in current_. or binds loosest, then and, then not
// and parentheses, so 'a = 1 or b = 2 and c = 3' groups as a = 1 or (b = 2 and c = 3). Chains of
// and or or build left-nested nodes.
class Parser {
public:
    Parser(const QString& text, const RowSet& rows) : text_(text), lexer_(text), rows_(rows)
    {
        // Loads the first token, so current_ is valid before parse() runs.
        advance();
    }

    NodePtr parse()
    {
        NodePtr node = parseOr();
        // Anything left after a complete expression, such as a stray ')', is an error rather than
        // ignored.
        if (current_.kind != Token::End)
            malformed(text_, QStringLiteral("лишнее «%1»").arg(current_.text));
        return node;
    }

private:
    void advance() { current_ = lexer_.next(); }

    // Keywords are ordinary Name tokens compared without case, so OR, Or and or are the same.
    bool isKeyword(const char* word) const
    {
        return current_.kind == Token::Name
            && current_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (isKeyword("or")) {
            advance();
            left = std::make_unique<AndNode>(std::move(left), parseAnd(), true);
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseUnary();
        while (isKeyword("and")) {
            advance();
            left = std::make_unique<AndNode>(std::move(left), parseUnary(), false);
        }
        return left;
    }

    NodePtr parseUnary()
    {
        // not applies only to the unary that follows, so 'not a = 1 and b = 2' means (not a = 1)
        // and b = 2.
        if (isKeyword("not")) {
            advance();
            return std::make_unique<NotNode>(parseUnary());
        }
        if (current_.kind == Token::LeftParen) {
            advance();
            NodePtr inner = parseOr();
            if (current_.kind != Token::RightParen)
                malformed(text_, QStringLiteral("не закрыта скобка"));
            advance();
            return inner;
        }
        return parseCondition();
    }

    // A condition is a field name followed by one of: is [not] null, [not] like 'text', or an
    // operator with a string, a number or null. The field is resolved once here, so evaluation
    // reads the column directly.
    NodePtr parseCondition()
    {
        if (current_.kind != Token::Name)
            malformed(text_, QStringLiteral("ожидалось имя поля"));
        int index = rows_.indexOf(current_.text);
        if (index < 0)
            malformed(text_, QStringLiteral("нет поля «%1»").arg(current_.text));
        const Column& column = rows_.column(index);
        advance();
        if (isKeyword("is")) {
            advance();
            bool negate = isKeyword("not");
            if (negate)
                advance();
            if (!isKeyword("null"))
                malformed(text_, QStringLiteral("ожидалось null"));
            advance();
            return std::make_unique<NullNode>(column, !negate);
        }
        bool notLike = isKeyword("not");
        if (notLike)
            advance();
        if (isKeyword("like")) {
            advance();
            if (current_.kind != Token::String)
                malformed(text_, QStringLiteral("после like ожидался текст в кавычках"));
            NodePtr node = std::make_unique<LikeNode>(column, current_.text);
            advance();
            return notLike ? std::make_unique<NotNode>(std::move(node)) : std::move(node);
        }
        // A 'not' that is not followed by like, as in 'a not = 1', is rejected.
        if (notLike || current_.kind != Token::Operator)
            malformed(text_, QStringLiteral("ожидалось сравнение"));
        QString op = current_.text;
        advance();
        // '= null' becomes a test for null; '<>' and every other operator with null become a test
        // for a value.
        if (isKeyword("null")) {
            advance();
            return std::make_unique<NullNode>(column, op == "=");
        }
        if (current_.kind != Token::String && current_.kind != Token::Number)
            malformed(text_, QStringLiteral("ожидалось значение"));
        NodePtr node = std::make_unique<CompareNode>(column, op, current_);
        advance();
        return node;
    }

    const QString& text_;
    Lexer lexer_;
    const RowSet& rows_;
    Token current_;
};

}  // namespace

// The whole tree is built here. A malformed expression or an unknown field throws from the
// constructor, and every path of the parser yields a node, so a constructed filter always has a
// root.
RowFilter::RowFilter(const QString& expression, const RowSet& rows)
    : root_(Parser(expression, rows).parse())
{}

// Defined here, where Node is complete, so the unique_ptr can destroy it.
RowFilter::~RowFilter() = default;
RowFilter::RowFilter(RowFilter&&) noexcept = default;

bool RowFilter::matches(uint32_t row) const
{
    return root_->matches(row);
}

// Each comma-separated term is a field name, optionally in brackets, with an optional ASC or DESC
// in any case; 'name, date desc' yields two keys. Empty terms between commas are skipped, but a
// term of only spaces throws. An empty text gives no keys, and sort then leaves the order
// unchanged.
RowOrder::RowOrder(const QString& expression, const RowSet& rows)
{
    for (const QString& part : expression.split(',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(' ');
        if (words.isEmpty() || words.first().isEmpty() || words.size() > 2)
            throw Error(QStringLiteral("Неверный порядок сортировки «%1»").arg(expression));
        QString name = words.first();
        if (name.startsWith('[') && name.endsWith(']'))
            name = name.mid(1, name.size() - 2);
        int index = rows.indexOf(name);
        if (index < 0)
            throw Error(QStringLiteral("Неверный порядок сортировки «%1»: нет поля «%2»")
                            .arg(expression, name));
        bool descending = false;
        if (words.size() == 2) {
            QString direction = words[1].toUpper();
            if (direction != "ASC" && direction != "DESC")
                throw Error(QStringLiteral("Неверный порядок сортировки «%1»").arg(expression));
            descending = direction == "DESC";
        }
        keys_.push_back({&rows.column(index), descending});
    }
}

namespace {

// One key of a sort, read once per row so that comparing two rows touches flat arrays only:
// text is case-folded once instead of at every comparison.
class PreparedKey {
public:
    // Arrays are indexed by row number and sized to the largest row in the view plus one. A view
    // over rows 5 and 900 allocates 901 slots, of which only the view's rows are filled.
    PreparedKey(const Column& column, bool descending, const std::vector<uint32_t>& rows)
        : descending_(descending)
    {
        uint32_t size = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end()) + 1;
        bool anyNull = false;
        for (uint32_t row : rows)
            anyNull = anyNull || column.isNull(row);
        // The null array is kept only when some row is null, which lets compare skip the check
        // otherwise.
        if (anyNull) {
            nulls_.assign(size, 0);
            for (uint32_t row : rows)
                nulls_[row] = column.isNull(row);
        }
        switch (column.type()) {
        case FieldType::Text:
            kind_ = Text;
            prepareText(column, rows, size);
            break;
        case FieldType::Number:
            kind_ = Real;
            reals_.resize(size);
            for (uint32_t row : rows)
                reals_[row] = column.number(row);
            break;
        // Integers, booleans, dates and date-times all map to a 64-bit key: Julian days for dates,
        // milliseconds since the epoch for date-times.
        default:
            kind_ = Whole;
            wholes_.resize(size);
            for (uint32_t row : rows)
                wholes_[row] = wholeKey(column, row);
            break;
        }
    }

    bool descending() const { return descending_; }

    // Ascending order, nulls first.
    int compare(uint32_t a, uint32_t b) const
    {
        // Nulls sort first: a null against a value gives -1 from the null side, and two nulls are
        // equal. Descending flips this, putting nulls last.
        if (!nulls_.empty() && (nulls_[a] || nulls_[b]))
            return int(nulls_[b]) - int(nulls_[a]);
        switch (kind_) {
        case Whole:
            return wholes_[a] < wholes_[b] ? -1 : (wholes_[a] > wholes_[b] ? 1 : 0);
        case Real:
            return reals_[a] < reals_[b] ? -1 : (reals_[a] > reals_[b] ? 1 : 0);
        case Text:
            return compareUnits(folded(a), folded(b));
        }
        return 0;
    }

private:
    // Names share long prefixes: skip equal runs four code units at a time.
    static int compareUnits(std::u16string_view a, std::u16string_view b)
    {
        size_t length = std::min(a.size(), b.size());
        size_t i = 0;
        // Four UTF-16 units fill 8 bytes, and memcpy reads them without alignment demands. After
        // the first differing block, the unit loop below finds the exact position.
        for (; i + 4 <= length; i += 4) {
            uint64_t x, y;
            std::memcpy(&x, a.data() + i, sizeof x);
            std::memcpy(&y, b.data() + i, sizeof y);
            if (x != y)
                break;
        }
        for (; i < length; ++i)
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    // Nulls get 0 here, but that key is never compared, because the null array decides first
    // whenever either row is null.
    static qint64 wholeKey(const Column& column, uint32_t row)
    {
        if (column.isNull(row))
            return 0;
        switch (column.type()) {
        case FieldType::Date:
            return column.date(row).toJulianDay();
        case FieldType::DateTime:
            return column.dateTime(row).toMSecsSinceEpoch();
        default:
            return column.integer(row);
        }
    }

    // Folds every row's text into one shared buffer and records where each row starts and how long
    // it is. ASCII letters are lowered inline; other units go through QChar case folding. A
    // surrogate pair is folded as one code point and written back as a pair. Each row's folded
    // text therefore keeps the length of the original, which is what lengths_ records.
    void prepareText(const Column& column, const std::vector<uint32_t>& rows, uint32_t size)
    {
        begins_.resize(size);
        lengths_.resize(size);
        for (uint32_t row : rows) {
            QStringView text = column.text(row);
            begins_[row] = uint32_t(chars_.size());
            lengths_[row] = uint32_t(text.size());
            for (qsizetype i = 0; i < text.size(); ++i) {
                char16_t c = text[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                    && text[i + 1].isLowSurrogate()) {
                    char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
                    chars_.push_back(QChar::highSurrogate(folded));
                    chars_.push_back(QChar::lowSurrogate(folded));
                    ++i;
                } else {
                    chars_.push_back(c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c)
                                              : QChar::toCaseFolded(c));
                }
            }
        }
    }

    std::u16string_view folded(uint32_t row) const
    {
        return {chars_.data() + begins_[row], lengths_[row]};
    }

    enum Kind { Whole, Real, Text } kind_ = Whole;
    bool descending_;
    std::vector<uint8_t> nulls_;  // empty when no row of the view is null
    std::vector<qint64> wholes_;  // integers, booleans, days, moments
    std::vector<double> reals_;
    std::vector<char16_t> chars_;
    std::vector<uint32_t> begins_;
    std::vector<uint32_t> lengths_;
};

}  // namespace

// Writes the keys as an ORDER BY list for the given relation alias, quoting names with doubled
// double quotes. Text keys are lowered and use the C collation, and nulls go first when ascending
// and last when descending, as in sort. For the key 'name desc' on relation t it gives
// lower(t."name") COLLATE "C" DESC NULLS LAST.
QString RowOrder::serverOrder(const QString& relation) const
{
    QStringList terms;
    for (const Key& key : keys_) {
        QString column = relation + ".\"" + QString(key.column->name()).replace('"', "\"\"") + '"';
        if (key.column->type() == FieldType::Text)
            column = QStringLiteral("lower(%1) COLLATE \"C\"").arg(column);
        terms << column
                + (key.descending ? QStringLiteral(" DESC NULLS LAST")
                                  : QStringLiteral(" ASC NULLS FIRST"));
    }
    return terms.join(QStringLiteral(", "));
}

// Prepares every key once over the given rows, then stable-sorts, so rows equal on all keys keep
// their incoming order. Descending reverses each key's result.
void RowOrder::sort(std::vector<uint32_t>& rows) const
{
    std::vector<PreparedKey> keys;
    keys.reserve(keys_.size());
    for (const Key& key : keys_)
        keys.emplace_back(*key.column, key.descending, rows);
    std::stable_sort(rows.begin(), rows.end(), [&keys](uint32_t a, uint32_t b) {
        for (const PreparedKey& key : keys) {
            int order = key.compare(a, b);
            if (order != 0)
                return key.descending() ? order > 0 : order < 0;
        }
        return false;
    });
}

}  // namespace db
