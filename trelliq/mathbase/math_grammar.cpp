// The math grammar: a recursive-descent parser over UTF-16 text that calls the program builder in
// postfix order while it recognises each construct, and the parse driver. Binary levels are parsed
// with an operator stack, so only factors nest; their depth is limited. A failed expectation carries
// a description tree of the expected element, rendered into the "Expected: ..." message.
#include "trelliq/mathbase/math_builder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "vork/base/format.h"

namespace zdm {

namespace {

using Iterator = const char16_t*;

// --- description trees of expected elements

struct Description
{
    // The kind decides which fields carry data: Text uses text, Nested holds exactly one child,
    // List holds its children in order, and Nothing has the tag alone.
    enum Value { Nothing, Text, Nested, List };

    std::string tag;
    Value value = Nothing;
    std::string text;
    std::vector<Description> children;
};

// The braces are rendered as the tag in angle brackets, so ruleNamed("factor") reads <factor> in
// the message.
Description ruleNamed(const char* name)
{
    return Description { name, Description::Nothing, {}, {} };
}

Description literalChar(char c)
{
    return Description { "literal-char", Description::Text, std::string(1, c), {} };
}

Description listOf(const char* tag, std::vector<Description> children)
{
    return Description { tag, Description::List, {}, std::move(children) };
}

Description nested(const char* tag, Description inner)
{
    // Exactly one child is stored, which render() relies on when it takes children.front(). The
    // tag itself is not printed for this kind.
    return Description { tag, Description::Nested, {}, { std::move(inner) } };
}

// Appends to out, so the recursion builds one string from left to right. A sequence of the
// character ')' and the rule expression comes out as <sequence>")"<expression>.
void render(const Description& d, std::string& out)
{
    switch (d.value) {
    case Description::Text:
        if (!d.text.empty()) {
            out += '"';
            out += d.text;
            out += '"';
            return;
        }
        // A Text node with an empty text has nothing to quote, so it is shown by its tag like a
        // plain rule.
        [[fallthrough]];
    case Description::Nothing:
        out += '<';
        out += d.tag;
        out += '>';
        return;
    case Description::Nested:
        render(d.children.front(), out);
        return;
    case Description::List:
        out += '<';
        out += d.tag;
        out += '>';
        for (const Description& child : d.children)
            render(child, out);
        return;
    }
}

/// The two forms of a variable after its dollar sign.
Description variableForms()
{
    // Rendered, this reads
    // <alternative><sequence><alternative><alpha>"_"<alternative><alnum>"_"<sequence><digit><digit>.
    // The kleene tags are absent because nested nodes print just their child.
    return listOf("alternative",
        { listOf("sequence",
              { listOf("alternative", { ruleNamed("alpha"), literalChar('_') }),
                  nested("kleene", listOf("alternative", { ruleNamed("alnum"), literalChar('_') })) }),
            listOf("sequence", { ruleNamed("digit"), nested("kleene", ruleNamed("digit")) }) });
}

/// The parse stops at the first of these.
struct ExpectationFailure
{
    Iterator where;
    Description what;
};
// A type of its own, so that program(), which catches expectation failures, lets it pass through
// to parseMathText() and its separate message.
struct NestingFailure
{
    Iterator where;
};

// --- character classes (ASCII only)

bool isSpace(char16_t c)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool isAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isWordChar(char16_t c)
{
    return isAlpha(c) || isDigit(c) || c == u'_';
}
bool isAscii(char16_t c)
{
    return c < 128;
}
int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // The negative value doubles as the end-of-digits test in hexLiteral(), so it must stay
    // outside 0 to 15.
    return -1;
}

// Widens each unit by itself and does not join surrogate pairs, so the range must be ASCII. The
// scanning loops ensure this by stopping at the first unit outside the characters they accept.
vork::String asciiText(Iterator first, Iterator last)
{
    std::wstring text;
    text.reserve(std::size_t(last - first));
    for (; first != last; ++first)
        text.push_back(wchar_t(*first));
    return vork::String(text);
}

// The parser works on this copy so that pointer differences are UTF-16 columns whatever the width
// of wchar_t is.
std::u16string toUtf16(const vork::String& text)
{
    std::u16string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        const std::uint32_t c = ch.GetValue();
        // A character above the basic plane becomes a surrogate pair and so takes two columns. For
        // U+1F600 the offset is 0xF600, which gives 0xD83D and then 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            // Values beyond the Unicode range become the replacement character, since a plain cast
            // to 16 bits would turn them into some unrelated character.
            out.push_back(char16_t(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return out;
}

/// The state of one parse handed to every action: pending names with their argument counts, the
/// builder, the result record, the text's bounds, the optional reference list, the context and a
/// scratch name.
struct MathProgramBuilder
{
    struct PendingIdentifier
    {
        Iterator begin;
        Iterator end;
        std::int32_t argumentCount = 0;
    };

    // A stack of names whose end has not been reported yet. In f(a, g(b)) the entry of g lies
    // above that of f while b is parsed, so each argument count goes to the right call.
    std::vector<PendingIdentifier> identifiers;
    IMathProgramBuilder* builder;
    MathParseResult* result;
    // The iterators point into the UTF-16 copy owned by parseMathText(), which must outlive this
    // object.
    Iterator textBegin;
    Iterator textEnd;
    std::vector<MathReference>* references;
    MathInfoPtr info;
    vork::String name;

    std::int32_t column(Iterator at) const { return std::int32_t(at - textBegin); }
    // The entry gets its own copy of the text along with the columns, so the list stays valid
    // after the parse. Entries arrive in recognition order, not column order: f(a) lists a before
    // f.
    void reference(Iterator first, Iterator last, std::int32_t kind, std::int32_t arguments = 0)
    {
        if (references)
            references->push_back(MathReference { std::uint32_t(column(first)), std::uint32_t(column(last)),
                asciiText(first, last), kind, arguments });
    }

    void on_identifier_impl(Iterator first, Iterator last) { identifiers.push_back({ first, last, 0 }); }
    // Must run after the argument's expression has succeeded. By then the names inside the
    // argument have been popped, so the top entry is the call being counted.
    void on_func_arg_impl() { ++identifiers.back().argumentCount; }
    void on_end_identifier_or_function_impl(bool withArguments)
    {
        // Copied before the pop, because a reference to the top element would dangle afterwards.
        const PendingIdentifier top = identifiers.back();
        identifiers.pop_back();
        name = asciiText(top.begin, top.end);
        if (withArguments) {
            builder->addFunctionCall(name, top.argumentCount, column(top.begin), info);
            reference(top.begin, top.end, MathReference::Call, top.argumentCount);
        } else {
            builder->addIdentifier(name, column(top.begin), info);
            reference(top.begin, top.end, MathReference::Name);
        }
    }
    void on_variable_impl(Iterator first, Iterator last)
    {
        builder->addVariable(asciiText(first, last), column(first), info);
        reference(first, last, MathReference::Variable);
    }
    void on_channel_reference_impl(Iterator first, Iterator last)
    {
        builder->addChannelReference(asciiText(first, last), column(first), info);
        reference(first, last, MathReference::Channel);
    }
    void on_units_reference_impl(Iterator first, Iterator last)
    {
        builder->addUnitsReference(asciiText(first, last), column(first), info);
        reference(first, last, MathReference::Units);
    }
    // The value is widened from unsigned, so 0xFFFFFFFF reaches the builder as 4294967295 and not
    // as -1.
    void on_hex_int_impl(std::uint32_t value) { builder->addIntConstant(std::int64_t(value)); }
    void on_operator_impl(MathOp op) { builder->addOperator(std::int32_t(op)); }
    void on_error_impl(const ExpectationFailure& failure)
    {
        std::string rendered;
        render(failure.what, rendered);
        // Clearing ok is what lets parseMathText() tell this failure from text that simply did not
        // match. The length keeps its default of 1.
        result->ok = false;
        result->message = vork::FormatArgs(vork::translate("Expected: %0"))
                              .arg(vork::String::fromUtf8(rendered.data(), rendered.size()))
                              .str();
        result->position = column(failure.where);
    }
};

/// One binary operator found after an operand: its code, its level (0 binds tightest) and length.
struct BinaryOperator
{
    MathOp op;
    int level;
    int length;
};

// The numeric order is the precedence: expression() compares these values, so a new level must be
// inserted at its place in the order. Power shares the term level with multiplication, so 2*3**2
// is built as (2*3)**2, which is 36.
enum Level {
    TermLevel = 0,
    AdditiveLevel,
    ShiftLevel,
    RelationalLevel,
    EqualityLevel,
    BitAndLevel,
    BitXorLevel,
    BitOrLevel,
    LogicalAndLevel,
    LogicalOrLevel,
    AssignmentLevel,
};

// The private parse methods share one convention: on true, pos has moved past the construct and
// the builder has received it; on false, pos is unchanged and nothing was sent. That makes trying
// alternatives in turn possible, because builder calls cannot be taken back. Once a construct is
// begun and cannot be completed, they throw instead.
class MathGrammar
{
public:
    MathGrammar(MathProgramBuilder& context)
        : c_(context)
        , end_(context.textEnd)
    {
    }

    /// The start rule: statements, then the end of the text. Expectation failures go to the error
    /// handler; false when the text does not match.
    bool program()
    {
        Iterator p = c_.textBegin;
        try {
            if (!statementList(p))
                return false;
            white_space(p);
            // Leftover text, as in "a b", fails here without an exception. It therefore ends as a
            // plain "Parse failure" at column 0.
            return p == end_;
        } catch (const ExpectationFailure& failure) {
            c_.on_error_impl(failure);
            return false;
        }
    }

    /// The skipper: white space and comments ("#" to the end of the line).
    void white_space(Iterator& p) const
    {
        for (;;) {
            while (p != end_ && isSpace(*p))
                ++p;
            if (p == end_ || *p != u'#')
                return;
            // The line break is left in place; the next round of the outer loop skips it as white
            // space and then looks for another comment.
            while (p != end_ && *p != u'\r' && *p != u'\n')
                ++p;
        }
    }

private:
    // Statements are sent to the builder one after another with no call marking the separator.
    // Empty statements are not accepted: "a;" matches, while in "a;;" the second semicolon is left
    // over and program() fails.
    bool statementList(Iterator& pos)
    {
        Iterator p = pos;
        if (!expression(p))
            return false;
        for (;;) {
            Iterator q = p;
            white_space(q);
            if (q == end_ || *q != u';')
                break;
            ++q;
            Iterator r = q;
            if (!expression(r)) {
                p = q; // the optional closing separator
                break;
            }
            p = r;
        }
        pos = p;
        return true;
    }

    /// The assignment level down to the term level, left-associative at every level.
    bool expression(Iterator& pos)
    {
        Iterator p = pos;
        if (!factor(p))
            return false;
        struct Pending
        {
            MathOp op;
            int level;
        };
        // From bottom to top the levels strictly decrease, because anything at least as tight as a
        // new operator is popped first. The stack thus holds at most one operator per level.
        std::vector<Pending> pending;
        for (;;) {
            Iterator q = p;
            white_space(q);
            BinaryOperator found {};
            if (!binaryOperator(q, found))
                break;
            // Both operands of these operators are complete, so they are emitted now. With "<="
            // equal levels pop too, giving left associativity: a-b-c sends a, b, Subtract, c,
            // Subtract. In a-b*c the Subtract waits, and the order is a, b, c, Multiply, Subtract.
            while (!pending.empty() && pending.back().level <= found.level) {
                c_.on_operator_impl(pending.back().op);
                pending.pop_back();
            }
            pending.push_back({ found.op, found.level });
            p = q + found.length;
            const Iterator operand = p;
            // After an operator an operand is mandatory, so this throws where other places return
            // false. The column is the one right after the operator: "a+" reports <term> at column
            // 2, and "a*" reports <factor>.
            if (!factor(p))
                throw ExpectationFailure { operand,
                    ruleNamed(found.level == TermLevel     ? "factor"
                            : found.level == AdditiveLevel ? "term"
                                                           : "expression") };
        }
        // What remains runs from the tightest level to the loosest, so popping from the top gives
        // the correct postfix order.
        while (!pending.empty()) {
            c_.on_operator_impl(pending.back().op);
            pending.pop_back();
        }
        pos = p;
        return true;
    }

    bool at(Iterator p, char16_t c) const { return p != end_ && *p == c; }
    // Checks the end before each unit, so the text may stop in the middle of the word. After a
    // match, p plus the word's length is at most end_.
    bool startsWith(Iterator p, const char* text) const
    {
        for (; *text; ++text, ++p)
            if (p == end_ || *p != char16_t(*text))
                return false;
        return true;
    }

    /// The operator at p, tried from the tightest level outwards.
    bool binaryOperator(Iterator p, BinaryOperator& out) const
    {
        // Fills the result and returns true, so each test below can be a single return. When
        // nothing matches, out is left untouched.
        auto found = [&](MathOp op, int level, int length) {
            out = BinaryOperator { op, level, length };
            return true;
        };
        if (p == end_)
            return false;
        const char16_t c = *p;
        const Iterator next = p + 1;
        // Keeps "*=", "/=", "%=", "+=" and "-=" away from the plain operators, so that they reach
        // the compound table below.
        const bool eqAfter1 = at(next, u'=');
        // term
        if (startsWith(p, "**"))
            return found(MathOp::Power, TermLevel, 2);
        if ((c == u'%' || c == u'/' || c == u'*') && !eqAfter1)
            return found(c == u'%' ? MathOp::Modulo
                    : c == u'/'    ? MathOp::Divide
                                   : MathOp::Multiply,
                TermLevel, 1);
        // additive
        if ((c == u'-' || c == u'+') && !eqAfter1)
            return found(c == u'-' ? MathOp::Subtract : MathOp::Add, AdditiveLevel, 1);
        // shift
        if (startsWith(p, ">>") && !at(p + 2, u'='))
            return found(MathOp::ShiftRight, ShiftLevel, 2);
        if (startsWith(p, "<<") && !at(p + 2, u'='))
            return found(MathOp::ShiftLeft, ShiftLevel, 2);
        // relational
        if (startsWith(p, ">="))
            return found(MathOp::GreaterEqual, RelationalLevel, 2);
        if (startsWith(p, "<="))
            return found(MathOp::LessEqual, RelationalLevel, 2);
        if (c == u'>' && !at(next, u'>'))
            return found(MathOp::Greater, RelationalLevel, 1);
        if (c == u'<' && !at(next, u'<'))
            return found(MathOp::Less, RelationalLevel, 1);
        // equality
        if (startsWith(p, "!="))
            return found(MathOp::NotEqual, EqualityLevel, 2);
        if (startsWith(p, "=="))
            return found(MathOp::Equal, EqualityLevel, 2);
        // bitwise
        if (c == u'&' && !at(next, u'&') && !at(next, u'='))
            return found(MathOp::BitAnd, BitAndLevel, 1);
        if (c == u'^' && !at(next, u'='))
            return found(MathOp::BitXor, BitXorLevel, 1);
        if (c == u'|' && !at(next, u'|') && !at(next, u'='))
            return found(MathOp::BitOr, BitOrLevel, 1);
        // logical
        if (startsWith(p, "&&"))
            return found(MathOp::LogicalAnd, LogicalAndLevel, 2);
        if (startsWith(p, "||"))
            return found(MathOp::LogicalOr, LogicalOrLevel, 2);
        // assignment
        if (c == u'=' && !at(next, u'='))
            return found(MathOp::Assign, AssignmentLevel, 1);
        static const struct
        {
            const char* text;
            MathOp op;
        } compound[] = {
            { "+=", MathOp::AddAssign },
            { "-=", MathOp::SubtractAssign },
            { "*=", MathOp::MultiplyAssign },
            { "/=", MathOp::DivideAssign },
            { "<<=", MathOp::ShiftLeftAssign },
            { ">>=", MathOp::ShiftRightAssign },
            { "%=", MathOp::ModuloAssign },
            { "&=", MathOp::BitAndAssign },
            { "|=", MathOp::BitOrAssign },
            { "^=", MathOp::BitXorAssign },
        };
        // Simple operators sharing a first character have declined these texts by now. The length
        // comes from the table entry, 3 for the shift forms and 2 for the others, and tells
        // expression() how far to advance.
        for (const auto& a : compound)
            if (startsWith(p, a.text))
                return found(a.op, AssignmentLevel, int(std::char_traits<char>::length(a.text)));
        return false;
    }

    // Counts the factors that are open at the same time and gives the level back on each exit,
    // including exits by an expectation failure. The innermost operand counts as well: 255
    // parentheses around a name reach the limit of 256, and one more pair exceeds it.
    struct DepthGuard
    {
        DepthGuard(int& depth, Iterator where)
            : depth_(depth)
        {
            // The exception ends the whole parse, so the count need not be balanced after it.
            if (++depth_ > kMaxMathNesting)
                throw NestingFailure { where };
        }
        ~DepthGuard() { --depth_; }
        int& depth_;
    };

    bool factor(Iterator& pos)
    {
        Iterator p = pos;
        white_space(p);
        DepthGuard guard(depth_, p);
        // The order matters. The layer keyword and the words nan and inf would also match as
        // names, and decimalLiteral() would take the 0 of "0x1F" and leave the rest. Trying signed
        // numbers before the unary signs makes "-5" one constant, while "-a" becomes a followed by
        // Negate.
        if (layerScope(p) || hexLiteral(p) || decimalLiteral(p) || channel(p) || variable(p)
            || identifierOrFunction(p)) {
            unitsAnnotations(p);
            pos = p;
            return true;
        }
        if (at(p, u'(')) {
            const Iterator inner = p + 1;
            Iterator q = inner;
            if (!expression(q))
                throw ExpectationFailure { inner, ruleNamed("expression") };
            Iterator r = q;
            white_space(r);
            // The failure is placed at q, directly after the inner expression and before any white
            // space, so it points to where the parenthesis was expected.
            if (!at(r, u')'))
                throw ExpectationFailure { q,
                    listOf("sequence", { literalChar(')'), nested("kleene", ruleNamed("units")) }) };
            p = r + 1;
            unitsAnnotations(p);
            pos = p;
            return true;
        }
        // The operand is a single factor, so a unary sign binds tighter than the binary operators:
        // -a**2 sends a, Negate, 2, Power. Units after the operand are taken by the inner call and
        // thus arrive before the Negate.
        if (at(p, u'!') || at(p, u'-') || at(p, u'+')) {
            const char16_t sign = *p;
            const Iterator operand = p + 1;
            Iterator q = operand;
            if (!factor(q))
                throw ExpectationFailure { operand, ruleNamed("factor") };
            // A unary plus is accepted but sends nothing, as it does not change the value.
            if (sign == u'!')
                c_.on_operator_impl(MathOp::Not);
            else if (sign == u'-')
                c_.on_operator_impl(MathOp::Negate);
            pos = q;
            return true;
        }
        return false;
    }

    bool layerScope(Iterator& pos)
    {
        Iterator p = pos;
        // The next unit must not continue a word, so "layers" remains an ordinary name. The
        // comparison with end_ has to come before p[5] is read.
        if (!startsWith(p, "layer") || (p + 5 != end_ && isWordChar(p[5])))
            return false;
        p += 5;
        Iterator q = p;
        white_space(q);
        // From here on the word is reserved: "layer" without a parenthesis is an error at the
        // column after the word, not a name.
        if (!at(q, u'('))
            throw ExpectationFailure { p, literalChar('(') };
        const Iterator scope = q + 1;
        Iterator r = scope;
        if (!expression(r))
            throw ExpectationFailure { scope, ruleNamed("expression") };
        // LayerBegin has to come after the scope expression and before the body. For layer(x) a+b
        // the builder gets x, LayerBegin, a, b, Add, LayerEnd; the body is a full expression, so
        // it takes in the addition.
        c_.on_operator_impl(MathOp::LayerBegin);
        // Both failures below report this same pair at the end of the scope expression: "layer(x"
        // gives column 7.
        const Description closing = listOf("sequence", { literalChar(')'), ruleNamed("expression") });
        Iterator s = r;
        white_space(s);
        if (!at(s, u')'))
            throw ExpectationFailure { r, closing };
        ++s;
        if (!expression(s))
            throw ExpectationFailure { r, closing };
        c_.on_operator_impl(MathOp::LayerEnd);
        pos = s;
        return true;
    }

    bool hexLiteral(Iterator& pos)
    {
        if (!startsWith(pos, "0x"))
            return false;
        const Iterator digits = pos + 2;
        Iterator p = digits;
        std::uint64_t value = 0;
        for (; p != end_ && hexValue(*p) >= 0; ++p) {
            value = value * 16 + std::uint64_t(hexValue(*p));
            // Tested after each digit, so the accumulator stays below 2^36 and cannot wrap however
            // long the input is. Leading zeros are harmless, and "0x1F" yields 1*16+15 = 31.
            if (value > 0xFFFFFFFFull)
                throw ExpectationFailure { digits, ruleNamed("unsigned-integer") };
        }
        // The prefix commits to a hexadecimal number, so "0x" without digits is an error and not a
        // decimal 0 followed by a name.
        if (p == digits)
            throw ExpectationFailure { digits, ruleNamed("unsigned-integer") };
        c_.on_hex_int_impl(std::uint32_t(value));
        pos = p;
        return true;
    }

    /// Case-insensitive word at p; true and p moved past it when it is there.
    bool word(Iterator& p, const char* lower) const
    {
        Iterator q = p;
        // Setting bit 0x20 maps upper-case ASCII letters to lower case. The comparison is exact
        // provided that the pattern consists of lower-case letters.
        for (; *lower; ++lower, ++q)
            if (q == end_ || (*q | 0x20) != char16_t(*lower))
                return false;
        p = q;
        return true;
    }
    // Keeps names such as "info" or "nan2" from being read as constants; they go on to
    // identifierOrFunction().
    bool wordEnds(Iterator p) const { return p == end_ || !isWordChar(*p); }

    /// An optional sign, then digits with an optional point and fraction and an optional exponent, or
    /// nan (with an optional parenthesised text), inf or infinity as whole words.
    bool decimalLiteral(Iterator& pos)
    {
        Iterator p = pos;
        bool negative = false;
        if (at(p, u'+') || at(p, u'-')) {
            negative = *p == u'-';
            ++p;
        }
        // Collects the number without its sign in the plain ASCII form that std::from_chars reads,
        // independent of the locale.
        std::string digits;
        for (; p != end_ && isDigit(*p); ++p)
            digits.push_back(char(*p));
        const bool integerPart = !digits.empty();
        if (!integerPart) {
            Iterator q = p;
            if (word(q, "nan")) {
                if (at(q, u'(')) {
                    Iterator close = q + 1;
                    // The text up to the first closing parenthesis is skipped, not evaluated.
                    // Without one, nothing is consumed here and the word is later tried as a
                    // function name.
                    while (close != end_ && *close != u')' && isAscii(*close))
                        ++close;
                    if (at(close, u')')) {
                        c_.builder->addRealConstant(negative ? -std::numeric_limits<double>::quiet_NaN()
                                                             : std::numeric_limits<double>::quiet_NaN());
                        pos = close + 1;
                        return true;
                    }
                } else if (wordEnds(q)) {
                    c_.builder->addRealConstant(negative ? -std::numeric_limits<double>::quiet_NaN()
                                                         : std::numeric_limits<double>::quiet_NaN());
                    pos = q;
                    return true;
                }
            }
            q = p;
            if (word(q, "inf")) {
                Iterator longer = q;
                // The longer word is tried first, otherwise "infinity" would fail the word-end
                // test after "inf" and be taken for a name.
                if (word(longer, "inity") && wordEnds(longer))
                    q = longer;
                if (wordEnds(q)) {
                    c_.builder->addRealConstant(negative ? -std::numeric_limits<double>::infinity()
                                                         : std::numeric_limits<double>::infinity());
                    pos = q;
                    return true;
                }
            }
        }
        bool fraction = false;
        if (at(p, u'.')) {
            Iterator q = p + 1;
            std::string fractionDigits;
            for (; q != end_ && isDigit(*q); ++q)
                fractionDigits.push_back(char(*q));
            // A point needs digits on at least one side: "5." and ".5" are numbers, a lone "." is
            // not.
            if (fractionDigits.empty() && !integerPart)
                return false;
            fraction = !fractionDigits.empty();
            // A point with no fraction is consumed but not copied, so "5.e2" is converted as "5e2"
            // and gives 500.
            if (fraction) {
                digits += '.';
                digits += fractionDigits;
            }
            p = q;
        } else if (!integerPart) {
            return false;
        }
        if (at(p, u'e') || at(p, u'E')) {
            Iterator q = p + 1;
            std::string exponent = "e";
            if (at(q, u'+') || at(q, u'-'))
                exponent.push_back(char(*q++));
            const Iterator first = q;
            for (; q != end_ && isDigit(*q); ++q)
                exponent.push_back(char(*q));
            // The exponent counts when it has at least one digit. Otherwise p stays before the
            // "e", and the letter is left to whatever parses next.
            if (q != first) {
                digits += exponent;
                p = q;
            }
        }
        if (digits.front() == '.')
            digits.insert(digits.begin(), '0');
        double value = 0.0;
        const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        (void)ptr;
        if (error == std::errc::result_out_of_range) {
            // Past the range of doubles: infinite when the exponent grows it, else zero.
            const std::size_t e = digits.find('e');
            const bool shrinking = e != std::string::npos && e + 1 < digits.size() && digits[e + 1] == '-';
            value = shrinking ? 0.0 : std::numeric_limits<double>::infinity();
        }
        // The sign is applied after the conversion and after the range handling, so "-1e999" gives
        // negative infinity and "-0" gives a negative zero.
        c_.builder->addRealConstant(negative ? -value : value);
        pos = p;
        return true;
    }

    bool channel(Iterator& pos)
    {
        if (!at(pos, u'\''))
            return false;
        const Iterator first = pos + 1;
        Iterator p = first;
        while (p != end_ && *p != u'\'' && isAscii(*p))
            ++p;
        // The scan also stops at the end of the text and at the first unit that is not ASCII; both
        // are reported at that column as a missing quote.
        if (!at(p, u'\''))
            throw ExpectationFailure { p, literalChar('\'') };
        // The range excludes the quotes. For 'ab' at the start of the text the reference runs from
        // column 1 to 3, and '' passes an empty name.
        c_.on_channel_reference_impl(first, p);
        pos = p + 1;
        return true;
    }

    bool variable(Iterator& pos)
    {
        if (!at(pos, u'$'))
            return false;
        const Iterator forms = pos + 1;
        Iterator p = forms;
        if (p != end_ && (isAlpha(*p) || *p == u'_')) {
            while (p != end_ && isWordChar(*p))
                ++p;
        } else if (p != end_ && isDigit(*p)) {
            // The numeric form takes digits alone, so "$1a" yields the variable $1 and leaves the
            // "a" unparsed.
            while (p != end_ && isDigit(*p))
                ++p;
        } else {
            throw ExpectationFailure { forms, variableForms() };
        }
        c_.on_variable_impl(pos, p);
        pos = p;
        return true;
    }

    bool identifierOrFunction(Iterator& pos)
    {
        Iterator p = pos;
        // The at sign becomes part of the name passed on. When no letter or underscore follows it,
        // the method returns false with pos still before the sign.
        if (at(p, u'@'))
            ++p;
        if (p == end_ || !(isAlpha(*p) || *p == u'_'))
            return false;
        while (p != end_ && isWordChar(*p))
            ++p;
        // Pushed before the arguments are parsed, so the entry is there to be counted. The
        // matching pop below sends the call after its arguments, as postfix order requires.
        c_.on_identifier_impl(pos, p);
        Iterator q = p;
        white_space(q);
        const bool withArguments = at(q, u'(');
        if (withArguments) {
            Iterator r = q + 1;
            Iterator argument = r;
            // No first argument is fine: "f()" is reported as a call with a count of 0.
            if (expression(argument)) {
                c_.on_func_arg_impl();
                r = argument;
                for (;;) {
                    Iterator s = r;
                    white_space(s);
                    if (!at(s, u','))
                        break;
                    Iterator t = s + 1;
                    // The comma is not consumed when no argument follows, because r still marks
                    // the end of the last one. For "f(a,)" the check below then expects ")" at
                    // column 3.
                    if (!expression(t))
                        break;
                    c_.on_func_arg_impl();
                    r = t;
                }
            }
            Iterator close = r;
            white_space(close);
            if (!at(close, u')'))
                throw ExpectationFailure { r, literalChar(')') };
            p = close + 1;
        }
        c_.on_end_identifier_or_function_impl(withArguments);
        pos = p;
        return true;
    }

    void unitsAnnotations(Iterator& pos)
    {
        // Any number of annotations may follow an operand, each sent in text order. Moving pos
        // after each one leaves white space behind the last for the caller.
        for (;;) {
            Iterator p = pos;
            white_space(p);
            if (!at(p, u'['))
                return;
            const Iterator first = p + 1;
            Iterator q = first;
            while (q != end_ && *q != u']' && isAscii(*q))
                ++q;
            if (!at(q, u']'))
                throw ExpectationFailure { q, literalChar(']') };
            c_.on_units_reference_impl(first, q);
            pos = q + 1;
        }
    }

    MathProgramBuilder& c_;
    Iterator end_;
    // Shared by the whole recursion, since expression() and factor() call each other on the same
    // object.
    int depth_ = 0;
};

} // namespace

MathParseResult parseMathText(const vork::String& text, IMathProgramBuilder& builder,
    std::vector<MathReference>* references, const MathInfoPtr& info)
{
    builder.setSource(text);
    builder.reset();
    MathParseResult result;
    // Owns the text that the context's iterators point into, so it is declared before the context
    // and must not change during the parse.
    const std::u16string units = toUtf16(text);
    MathProgramBuilder context { {}, &builder, &result, units.data(), units.data() + units.size(), references,
        info, vork::String() };
    MathGrammar grammar(context);
    bool matched = false;
    try {
        matched = grammar.program();
    } catch (const NestingFailure& failure) {
        return MathParseResult { false, context.column(failure.where), 1,
            vork::translate("Expression is nested too deeply") };
    }
    if (matched) {
        builder.addOperator(std::int32_t(MathOp::End));
        return result;
    }
    // An expectation failure has already filled in the result through on_error_impl(). If ok is
    // still true here, the text failed to match without any specific expectation.
    if (!result.ok)
        return result;
    return MathParseResult { false, 0, 1, vork::translate("Parse failure") };
}

} // namespace zdm
