// The display token reader and the texts of stored token lists.
#include "trelliq/mathbase/display_script.h"

#include <cstdint>
#include <limits>

#include "trelliq/mathbase/math_info.h"
#include "vork/base/format.h"
#include "vork/widgets/core_utils.h"

namespace zdm::CalbrinMath {

namespace {

// Rebuilds a tree from a stored token list by recursive descent, and makes two kinds of text from
// such a list. expression() chains operands with binary operators; operand() takes the signs and
// leads through primary() and function() back to itself or to expression(). They share one
// position and the tree's operand stack, so operands are pushed before the node that attaches
// them. legacyText joins the tokens without parsing, while normalizedText parses them and prints
// the tree. The end marker below is positive, so it cannot pass for an argument code.
constexpr std::int32_t kAtEnd = std::numeric_limits<std::int32_t>::max();

// A null result tells tokenText that the code is no function. function() stores the result as the
// call's name unchecked, so each code that isFunctionToken accepts needs a name here.
const wchar_t* functionName(std::int32_t code)
{
    switch (code) {
    case TokenAcos:
        return L"acos";
    case TokenAsin:
        return L"asin";
    case TokenAtan:
        return L"atan";
    case TokenCos:
        return L"cos";
    case TokenExp:
        return L"exp";
    case TokenLn:
        return L"ln";
    case TokenLog10:
        return L"log10";
    case TokenSin:
        return L"sin";
    case TokenSqr:
        return L"sqr";
    case TokenSqrt:
        return L"sqrt";
    case TokenTan:
        return L"tan";
    case TokenAbs:
        return L"abs";
    case TokenDerivative:
        return L"derivative";
    case TokenIntegrate:
        return L"integrate";
    case TokenIntegrateLap:
        return L"integrate_lap";
    case TokenFilterAvg:
        return L"filter_avg";
    default:
        return nullptr;
    }
}

// The node type for an operator code; 0 means no binary operator and ends the chain in
// expression().
std::int32_t binaryType(std::int32_t code)
{
    switch (code) {
    case TokenPlus:
        return 5;
    case TokenMinus:
        return 6;
    case TokenTimes:
        return 7;
    case TokenDivide:
        return 8;
    case TokenPower:
        return 12;
    default:
        return 0;
    }
}

/// The argument index of a code of 0 or below; it must fit in a byte.
std::uint8_t argumentIndex(std::int32_t code)
{
    // Widened before the negation, because the lowest 32-bit value has no positive counterpart.
    // Code -3 gives index 3, shown as $4.
    return vork::narrow_cast<std::uint8_t>(-std::int64_t(code));
}

DisplayScriptNode record(std::int32_t type, std::int64_t operand = 0, double value = 0.0)
{
    DisplayScriptNode node;
    node.type = type;
    node.operand = operand;
    node.value = value;
    return node;
}

} // namespace

std::int32_t DisplayTokenReader::peek() const
{
    return position_ < tokens_.size() ? tokens_[position_].code : kAtEnd;
}

void DisplayTokenReader::skipFiller()
{
    while (position_ < tokens_.size() && tokens_[position_].code == TokenFiller)
        ++position_;
}

// Moves only on a match, and then past any fillers too, so that the next peek() sees a token that
// counts.
bool DisplayTokenReader::accept(std::int32_t code)
{
    if (peek() != code)
        return false;
    ++position_;
    skipFiller();
    return true;
}

void DisplayTokenReader::syntaxError() const
{
    throw MathVMException(vork::translate("Syntax Error"));
}

// All binary operators rank equally, and each one takes the tree built so far as its left operand.
// 1 + 2 * 3 first attaches 1 and 2 to the sum, then the sum and 3 to the product, which makes 9.
bool DisplayTokenReader::expression()
{
    if (!operand())
        return false;
    for (;;) {
        const std::int32_t type = binaryType(peek());
        if (type == 0)
            return true;
        ++position_;
        skipFiller();
        if (!operand())
            syntaxError();
        tree_.attachOperands(tree_.newNode(record(type)), 2);
    }
}

bool DisplayTokenReader::operand()
{
    // Groups, signs and calls nest; a damaged list must not exhaust the stack.
    struct Depth
    {
        // Groups, signs and calls all recurse through operand(), so one counter bounds them all.
        // The destructor lowers it on every way out, including a syntax error thrown further down.
        int& depth;
        explicit Depth(int& d)
            : depth(d)
        {
            if (++depth > kMaxMathNesting)
                throw MathVMException(vork::translate("Expression is nested too deeply"));
        }
        ~Depth() { --depth; }
    } depth(depth_);

    // A leading plus leaves no node in the tree.
    if (accept(TokenPlus))
        return operand();
    // The sign takes just the next operand, before any binary operator: - 2 ** 2 is read as (-2)
    // ** 2, which is 4.
    if (accept(TokenMinus)) {
        if (!operand())
            syntaxError();
        tree_.attachOperands(tree_.newNode(record(3)), 1);
        return true;
    }
    return primary();
}

bool DisplayTokenReader::primary()
{
    const std::int32_t code = peek();
    if (code == TokenNumber) {
        tree_.pushLeaf(record(26, 0, tokens_[position_].value));
        accept(code);
        return true;
    }
    if (code <= 0) {
        tree_.pushLeaf(record(30, argumentIndex(code)));
        accept(code);
        return true;
    }
    if (accept(TokenOpen)) {
        // An empty group is accepted but pushes nothing. In ( ) + 1 the sum then finds one operand
        // instead of two, and the tree records the shortfall as an error.
        expression();
        if (!accept(TokenClose))
            syntaxError();
        return true;
    }
    return function();
}

bool DisplayTokenReader::function()
{
    const std::int32_t code = peek();
    if (code == TokenPi) {
        accept(code);
        // PI may stand alone or be followed by an empty pair of parentheses.
        if (accept(TokenOpen) && !accept(TokenClose))
            syntaxError();
        DisplayScriptNode call = record(31);
        call.name = L"pi";
        tree_.attachOperands(tree_.newNode(call), 0);
        return true;
    }
    if (!isFunctionToken(code))
        return false;
    accept(code);
    // Relies on the four parameter-first codes being contiguous, 40 to 43.
    const bool parameterFirst = code >= TokenDerivative && code <= TokenFilterAvg;
    // Without a separator at the outer level separatedArguments() returns false with the position
    // unmoved, and the operand form below is tried.
    if (parameterFirst && peek() == TokenOpen && separatedArguments()) {
        DisplayScriptNode call = record(31);
        call.name = functionName(code);
        tree_.attachOperands(tree_.newNode(call), 2);
        return true;
    }
    if (!operand())
        syntaxError();
    int count = 1;
    // filter_avg 5 $1 reads the constant 5 and then $1 as a second operand. If the first operand
    // is not constant, it is the expression itself and the call gets one child.
    if (parameterFirst && tree_.topIsConstant()) {
        // The parameter (window, reset, taps) comes first, then the expression.
        if (!operand())
            syntaxError();
        count = 2;
    }
    DisplayScriptNode call = record(31);
    call.name = functionName(code);
    tree_.attachOperands(tree_.newNode(call), count);
    return true;
}

bool DisplayTokenReader::separatedArguments()
{
    // "( a <separator> b )": the constant one of the two is the parameter, whichever side it is on.
    const std::size_t open = position_;
    // 0 can stand for "not found" because both indexes lie behind the opening parenthesis.
    std::size_t separator = 0;
    std::size_t close = 0;
    int depth = 0;
    for (std::size_t i = open; i < tokens_.size() && close == 0; ++i) {
        const std::int32_t code = tokens_[i].code;
        if (code == TokenOpen)
            ++depth;
        else if (code == TokenClose && --depth == 0)
            close = i;
        else if (code == TokenSeparator && depth == 1 && separator == 0)
            separator = i;
    }
    if (separator == 0 || close == 0)
        return false;
    // Constant here means that the range holds no argument code. An empty range passes as well,
    // but readSegment() then finds no operand and the result is a syntax error.
    const auto constant = [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (tokens_[i].code <= 0)
                return false;
        return true;
    };
    // The parameter is read first so that it becomes the first child: ( $1 <separator> 5 ) reads
    // 5, then $1. If both sides are constant, the left one is the parameter.
    if (constant(open + 1, separator)) {
        if (!readSegment(open + 1, separator) || !readSegment(separator + 1, close))
            syntaxError();
    } else if (constant(separator + 1, close)) {
        if (!readSegment(separator + 1, close) || !readSegment(open + 1, separator))
            syntaxError();
    } else {
        syntaxError();
    }
    // The segment read last may be the left one, which ends at the separator, so the position is
    // set past the closing parenthesis explicitly.
    position_ = close + 1;
    skipFiller();
    return true;
}

bool DisplayTokenReader::readSegment(std::size_t begin, std::size_t end)
{
    position_ = begin;
    skipFiller();
    // The expression must end exactly at the segment's end; a second separator, for instance,
    // stops it early and fails the segment.
    return expression() && position_ == end;
}

// An empty list leaves the tree empty and returns success.
MathParseResult parseDisplayTokens(const DisplayScriptTokens& tokens, DisplayScriptAst& tree)
{
    tree.clear();
    DisplayTokenReader reader(tokens, tree);
    reader.expression();
    return tree.errors().empty() ? MathParseResult {} : tree.errors().front();
}

vork::String tokenText(const DisplayScriptToken& token, const DisplayArgumentNames* names)
{
    if (token.code <= 0) {
        const std::size_t index = argumentIndex(token.code);
        if (names && index < names->size())
            return L"'" + (*names)[index] + L"'";
        return L"$" + vork::String::number(static_cast<unsigned long long>(index + 1));
    }
    // Asked before the switch, which therefore lists only operators, PI and numbers.
    if (const wchar_t* name = functionName(token.code))
        return name;
    switch (token.code) {
    case TokenPlus:
        return L"+";
    case TokenMinus:
        return L"-";
    case TokenTimes:
        return L"*";
    case TokenDivide:
        return L"/";
    case TokenPi:
        return L"PI";
    case TokenPower:
        return L"**";
    case TokenNumber:
        return displayNumberText(token.value);
    default:
        return {};
    }
}

// Works on damaged lists too, as nothing is parsed. No space goes after an opening parenthesis or
// between a function and its parenthesis: sin ( $1 + 2 ) gives sin($1 + 2) when there are no
// names.
void LegacyDisplayScript::legacyText(vork::String& text) const
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::int32_t code = tokens[i].code;
        const std::int32_t previous = i > 0 ? tokens[i - 1].code : kAtEnd;
        if (code == TokenOpen) {
            if (!text.empty() && previous != TokenOpen && !isFunctionToken(previous))
                text += L" ";
            text += L"(";
        } else if (code == TokenClose) {
            text += L")";
        } else if (code == TokenSeparator) {
            text += L",";
        } else {
            const vork::String word = tokenText(tokens[i], &argumentNames);
            // Fillers and unknown codes have no text and must not leave a space behind.
            if (word.empty())
                continue;
            if (!text.empty() && previous != TokenOpen)
                text += L" ";
            text += word;
        }
    }
}

// Shows the grouping the reader used: the tokens 1 + 2 * 3 come out as (1 + 2) * 3, where
// legacyText gives 1 + 2 * 3. Parsing finishes before anything is appended, so a syntax error
// leaves the text as it was.
void LegacyDisplayScript::normalizedText(vork::String& text) const
{
    DisplayScriptAst tree;
    const MathParseResult parsed = parseDisplayTokens(tokens, tree);
    // A tree with a shortfall of operands has no text.
    if (!tree.errors().empty())
        throw MathVMException(parsed.message);
    tree.printText(text, &argumentNames);
}

} // namespace zdm::CalbrinMath
