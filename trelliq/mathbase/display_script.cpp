// The display script tree, its builder from the math grammar and the token writer.
#include "trelliq/mathbase/display_script.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <stdexcept>
#include <string>
#include <utility>

#include "trelliq/mathbase/math_info.h"
#include "vork/base/format.h"

namespace zdm::CalbrinMath {

namespace {

struct FunctionEntry
{
    const wchar_t* name;
    std::int32_t code;
};

// A name missing from this table makes displayFunctionCode return 0, and the builder then reports
// an undefined function. PI is listed as well because addIdentifier routes it through
// addFunctionCall as a call with no arguments.
constexpr FunctionEntry kDisplayFunctions[] = {
    { L"PI", TokenPi },
    { L"acos", TokenAcos },
    { L"asin", TokenAsin },
    { L"atan", TokenAtan },
    { L"cos", TokenCos },
    { L"exp", TokenExp },
    { L"ln", TokenLn },
    { L"log10", TokenLog10 },
    { L"sin", TokenSin },
    { L"sqr", TokenSqr },
    { L"sqrt", TokenSqrt },
    { L"tan", TokenTan },
    { L"abs", TokenAbs },
    { L"pow", TokenPower },
    { L"derivative", TokenDerivative },
    { L"integrate", TokenIntegrate },
    { L"integrate_lap", TokenIntegrateLap },
    { L"filter_avg", TokenFilterAvg },
};

// Node types this file refers to by name. The binary operators that can be written are tested by
// plain number instead: 5 to 8 and 12.
constexpr std::int32_t kNegate = 3;
constexpr std::int32_t kConstReal = 26;
constexpr std::int32_t kChannelByName = 27;
constexpr std::int32_t kChannelBound = 28;
constexpr std::int32_t kVariable = 30;
constexpr std::int32_t kCall = 31;
constexpr std::int32_t kEnd = 51;

// Relies on the numeric order of the token codes: any code placed between TokenDerivative and
// TokenFilterAvg is also written with its parameter first.
bool parameterFirst(std::int32_t code)
{
    return code >= TokenDerivative && code <= TokenFilterAvg;
}

/// The length of a name in UTF-16 units, as the grammar counts columns.
std::int32_t utf16Length(const vork::String& text)
{
    std::int32_t length = 0;
    // A character at or above 0x10000 takes a surrogate pair, so a name made of one letter and one
    // such character has length 3.
    for (const auto& ch : text)
        length += ch.GetValue() >= 0x10000 ? 2 : 1;
    return length;
}

DisplayScriptNode leaf(std::int32_t type, std::int64_t operand = 0, double value = 0.0)
{
    DisplayScriptNode node;
    node.type = type;
    node.operand = operand;
    node.value = value;
    return node;
}

// A node can hold fewer children than its type needs, because popOperands attaches whatever the
// stack had. The check turns that case into an exception instead of a read past the end.
const DisplayScriptNode& operandAt(const DisplayScriptNode& node, std::size_t index)
{
    if (index >= node.children.size())
        throw MathVMException(vork::translate("Instruction not supported"));
    return *node.children[index];
}

// Walks a tree and appends straight to the caller's token list. Tokens pushed before an exception
// stay in that list.
class TokenWriter
{
public:
    explicit TokenWriter(DisplayScriptTokens& out)
        : out_(out)
    {
    }

    void write(const DisplayScriptNode& node, std::int32_t parent)
    {
        switch (node.type) {
        case kConstReal:
            out_.push_back({ TokenNumber, node.value });
            return;
        case kChannelByName:
        case kVariable:
            // Variables share the code field with the other tokens as zero or negative numbers: $1
            // holds operand 0 and gives code 0, $3 holds operand 2 and gives -2. addVariable
            // admits operands 0 to 63, so the mask changes nothing for them.
            out_.push_back({ -std::int32_t(node.operand & 0xFF), 0.0 });
            return;
        case kNegate:
            // Negation uses the same token as subtraction; only its place before an operand tells
            // the two apart.
            out_.push_back({ TokenMinus, 0.0 });
            write(operandAt(node, 0), kNegate);
            return;
        case 5:
        case 6:
        case 7:
        case 8:
        case 12: {
            // The chain of left operands ("a + b + c" nests to the left, as long as the script) is
            // walked in a loop, not one call deeper per operator.
            struct Link
            {
                const DisplayScriptNode* node;
                bool parenthesise;
            };
            // Holds the operators from the outermost to the innermost. For "a - b - c" it receives
            // the outer minus, then the inner one, and the walk ends with at on a.
            std::vector<Link> chain;
            const DisplayScriptNode* at = &node;
            std::int32_t above = parent;
            while (isBinary(at->type)) {
                // Called only for its check: a missing right operand throws here, before any token
                // of this chain is pushed.
                operandAt(*at, 1);
                chain.push_back({ at, needsParentheses(at->type, above) });
                above = at->type;
                at = &operandAt(*at, 0);
            }
            // Every opening parenthesis of the chain stands before the leftmost operand, so all
            // are pushed first. In "(a + b) * c", with the sum marked for parentheses, the output
            // is open, a, plus, b, close, times, c.
            for (const Link& link : chain)
                if (link.parenthesise)
                    out_.push_back({ TokenOpen, 0.0 });
            write(*at, above);
            // Going backwards starts at the innermost operator, whose right operand follows the
            // leftmost operand directly. Each closing parenthesis comes after its own link's right
            // operand, which pairs it with the matching opening one.
            for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
                const std::int32_t type = link->node->type;
                const DisplayScriptNode& right = operandAt(*link->node, 1);
                out_.push_back({ operatorCode(type), 0.0 });
                // The display reads left to right: a right operand of the parent's own class is
                // grouped where the text writer groups it.
                if (rightNeedsParentheses(right, type))
                    group(right);
                else
                    write(right, type);
                if (link->parenthesise)
                    out_.push_back({ TokenClose, 0.0 });
            }
            return;
        }
        case kCall:
            writeCall(node);
            return;
        case kEnd:
            return;
        // Types that operandCount knows, such as 9 or 24, can be in the tree and still have no
        // display form, so they end here, as does kChannelBound.
        default:
            throw MathVMException(vork::translate("Instruction not supported"));
        }
    }

private:
    // Narrower than operandCount returning 2, which also holds for types that operatorCode cannot
    // map.
    static bool isBinary(std::int32_t type) { return (type >= 5 && type <= 8) || type == 12; }

    static std::int32_t operatorCode(std::int32_t type)
    {
        switch (type) {
        case 5:
            return TokenPlus;
        case 6:
            return TokenMinus;
        case 7:
            return TokenTimes;
        case 8:
            return TokenDivide;
        // Reached for type 12 alone, since write passes only types accepted by isBinary.
        default:
            return TokenPower;
        }
    }

    void group(const DisplayScriptNode& node)
    {
        out_.push_back({ TokenOpen, 0.0 });
        // The parentheses are already written, so the content starts with parent 0, just like a
        // root.
        write(node, 0);
        out_.push_back({ TokenClose, 0.0 });
    }

    void writeCall(const DisplayScriptNode& node)
    {
        const std::int32_t code = displayFunctionCode(node.name);
        if (code == 0)
            return;
        // With a single argument the call falls through to the ordinary form below, so
        // "derivative($1)" becomes code, open, variable, close.
        if (parameterFirst(code) && node.children.size() >= 2) {
            // The display takes the parameter (window, reset, taps) before the expression and
            // knows no separator; it reads a second operand only after a constant one.
            const DisplayScriptNode& expression = *node.children[0];
            const DisplayScriptNode& parameter = *node.children[1];
            if (node.children.size() > 2 || !DisplayScriptAst::isConstantSubtree(parameter))
                throw MathVMException(vork::translate("Instruction not supported"));
            out_.push_back({ code, 0.0 });
            // A plain number goes out bare, while a computed constant is grouped. "filter_avg($1,
            // 8)" gives the function code, 8, open, variable, close; with "2 * 4" as the second
            // argument, open, 2, times, 4, close replaces the 8.
            if (parameter.type == kConstReal)
                write(parameter, kCall);
            else
                group(parameter);
            group(expression);
            return;
        }
        // The parentheses are written even without arguments, so PI yields three tokens. A pow
        // call uses TokenPower in front of its arguments, whereas operator 12 puts the same token
        // between its operands.
        out_.push_back({ code, 0.0 });
        out_.push_back({ TokenOpen, 0.0 });
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0)
                out_.push_back({ TokenSeparator, 0.0 });
            write(*node.children[i], kCall);
        }
        out_.push_back({ TokenClose, 0.0 });
    }

    DisplayScriptTokens& out_;
};

} // namespace

std::int32_t displayFunctionCode(const vork::String& name)
{
    for (const FunctionEntry& entry : kDisplayFunctions)
        if (name == entry.name)
            return entry.code;
    return 0;
}

// Returns -1 for types without a fixed count. kCall is one of them: its count comes from the
// parser through addFunctionCall, not from here.
int operandCount(std::int32_t type)
{
    if (type == 3 || type == 4 || type == 29)
        return 1;
    if (type >= 5 && type <= 23)
        return 2;
    if ((type >= 24 && type <= 28) || type == kVariable || type == 50)
        return 0;
    if (type >= 32 && type <= 35)
        return 1;
    if (type >= 36 && type <= 46)
        return 2;
    if (type >= 47 && type <= 49)
        return 1;
    return -1;
}

// The ranges depend on the order of the token codes, so renumbering them or inserting a code
// changes which ones count as functions.
bool isFunctionToken(std::int32_t code)
{
    return (code >= TokenAcos && code <= TokenLog10) || (code >= TokenSin && code <= TokenAbs)
        || parameterFirst(code);
}

// Destroys the nodes, so every node pointer obtained from this tree earlier becomes invalid.
void DisplayScriptAst::clear()
{
    stack_.clear();
    nodes_.clear();
    errors_.clear();
    highestArgument_ = 0;
}

// Operands count from zero: $3 records 2. A result of 0 stands both for a script that uses just $1
// and for one with no variable.
void DisplayScriptAst::noteArgument(const DisplayScriptNode& record)
{
    if (record.type == kVariable && record.operand > highestArgument_)
        highestArgument_ = record.operand;
}

// The stack and the children lists keep raw pointers to the stored nodes, so nodes_ must be a
// container that does not move its elements as it grows.
DisplayScriptNode* DisplayScriptAst::append(const DisplayScriptNode& record)
{
    if (nodes_.size() >= nodes_.max_size())
        throw std::length_error("list too long");
    nodes_.push_back(record);
    return &nodes_.back();
}

const DisplayScriptNode* DisplayScriptAst::pushLeaf(const DisplayScriptNode& record)
{
    noteArgument(record);
    const DisplayScriptNode* node = append(record);
    stack_.push_back(node);
    return node;
}

// Unlike pushLeaf, this leaves the node off the stack; the caller must follow with attachOperands,
// or the node never becomes a root or an operand.
DisplayScriptNode* DisplayScriptAst::newNode(const DisplayScriptNode& record)
{
    noteArgument(record);
    return append(record);
}

void DisplayScriptAst::attachOperands(DisplayScriptNode* node, int count)
{
    // Operands are popped before the node is pushed; in the other order the node would take itself
    // as its last operand.
    popOperands(node, count);
    stack_.push_back(node);
}

void DisplayScriptAst::popOperands(DisplayScriptNode* node, int count)
{
    // count is -1 for calls of unknown arity: everything is taken and the shortfall reported.
    const std::size_t wanted = count < 0 ? stack_.size() + 1 : std::size_t(count);
    // With three entries on the stack and a count of -1, wanted is 4 and taken is 3, so the
    // shortfall is certain. A count of 0 takes nothing and raises no error.
    const std::size_t taken = std::min(wanted, stack_.size());
    const auto first = stack_.end() - std::ptrdiff_t(taken);
    // Copying from the lower end keeps source order, so the left operand or first argument becomes
    // children[0].
    node->children.insert(node->children.end(), first, stack_.end());
    stack_.erase(first, stack_.end());
    if (taken < wanted)
        addError(-1, 0, vork::translate("Stack underflow"));
}

// A call is constant when all its arguments are, so PI and "sqrt(2)" qualify, while one variable
// or channel anywhere below makes the whole subtree non-constant.
bool DisplayScriptAst::isConstantSubtree(const DisplayScriptNode& node)
{
    if (node.type == kChannelByName || node.type == kChannelBound || node.type == kVariable)
        return false;
    for (const DisplayScriptNode* child : node.children)
        if (!isConstantSubtree(*child))
            return false;
    return true;
}

bool DisplayScriptAst::topIsConstant() const
{
    return !stack_.empty() && isConstantSubtree(*stack_.back());
}

void DisplayScriptAst::addError(std::int32_t position, std::int32_t length, const vork::String& message)
{
    errors_.push_back(MathParseResult { false, position, length, message });
}

void DisplayScriptAst::writeTokens(DisplayScriptTokens& tokens) const
{
    // A tree with errors may have nodes short of operands, so nothing is written and the caller's
    // tokens stay as they were.
    if (!errors_.empty())
        return;
    for (const DisplayScriptNode* root : stack_)
        writeDisplayScriptTokens(tokens, *root, 0);
}

void writeDisplayScriptTokens(DisplayScriptTokens& tokens, const DisplayScriptNode& node, std::int32_t parentType)
{
    TokenWriter writer(tokens);
    writer.write(node, parentType);
}

// Does not look at the errors, unlike writeTokens: whatever roots are on the stack are printed.
void DisplayScriptAst::printText(vork::String& text, const DisplayArgumentNames* names) const
{
    ScriptTextWriter writer(text, names);
    for (const DisplayScriptNode* root : stack_)
        writer.write(*root, 0);
}

void DisplayScriptAstBuilder::setSource(const vork::String&) { }

void DisplayScriptAstBuilder::reset()
{
    tree_.clear();
}

void DisplayScriptAstBuilder::addOperator(std::int32_t op)
{
    // The end marker makes no node. Passed on, it would get -1 from operandCount, swallow the
    // whole stack and report an underflow.
    if (op == kEnd)
        return;
    DisplayScriptNode* node = tree_.newNode(leaf(op));
    tree_.attachOperands(node, operandCount(op));
}

void DisplayScriptAstBuilder::addIntConstant(std::int64_t value)
{
    // Every number is kept as a double, so integers beyond 2^53 in magnitude may be rounded.
    tree_.pushLeaf(leaf(kConstReal, 0, double(value)));
}

void DisplayScriptAstBuilder::addUIntConstant(std::uint64_t value)
{
    tree_.pushLeaf(leaf(kConstReal, 0, double(value)));
}

void DisplayScriptAstBuilder::addRealConstant(double value)
{
    tree_.pushLeaf(leaf(kConstReal, 0, value));
}

// Records the error without pushing a node. If the parse goes on, a later operator can find an
// operand missing and add "Stack underflow" after the real cause. The message is translated before
// the name goes in, so the lookup uses the fixed text.
void DisplayScriptAstBuilder::fail(std::int32_t column, const vork::String& name, const char* message)
{
    tree_.addError(column, utf16Length(name), vork::FormatArgs(vork::translate(message)).arg(name).str());
}

void DisplayScriptAstBuilder::addChannelReference(
    const vork::String& name, std::int32_t column, const MathInfoPtr&)
{
    fail(column, name, "Channels may not be referenced by name.  Use argument variables (e.g. $1, $2...$N)");
}

void DisplayScriptAstBuilder::addUnitsReference(
    const vork::String& units, std::int32_t column, const MathInfoPtr&)
{
    fail(column, units, "Unit expressions are not supported: [%0]");
}

void DisplayScriptAstBuilder::addVariable(const vork::String& text, std::int32_t column, const MathInfoPtr&)
{
    const std::string utf8 = text.utf8_string();
    long long number = 0;
    bool ok = utf8.size() > 1 && utf8[0] == '$';
    if (ok) {
        const char* first = utf8.data() + 1;
        const char* last = utf8.data() + utf8.size();
        const auto [end, error] = std::from_chars(first, last, number);
        // The whole text after the dollar sign must be one number from 1 to 64: "$2x" stops before
        // the end, "$0" and "$65" are out of range, and a value too large for the type sets error.
        ok = error == std::errc() && end == last && number >= 1 && number <= 64;
    }
    if (!ok) {
        fail(column, text, "Only function argument variables ($1, $2...$N) are supported");
        return;
    }
    tree_.pushLeaf(leaf(kVariable, number - 1));
}

void DisplayScriptAstBuilder::addFunctionCall(
    const vork::String& name, std::int32_t argumentCount, std::int32_t column, const MathInfoPtr&)
{
    // Checked before a node is made, so an unknown name leaves its arguments on the stack as they
    // were.
    if (displayFunctionCode(name) == 0) {
        fail(column, name, "Undefined function: %0");
        return;
    }
    DisplayScriptNode record = leaf(kCall, argumentCount);
    record.name = name;
    DisplayScriptNode* node = tree_.newNode(record);
    tree_.attachOperands(node, argumentCount);
}

void DisplayScriptAstBuilder::addIdentifier(
    const vork::String& name, std::int32_t column, const MathInfoPtr& info)
{
    // Handled before the constant lookup, so PI reaches the display as its own token rather than a
    // number, and a constant of that name in info has no effect.
    if (name == L"PI") {
        addFunctionCall(name, 0, column, info);
        return;
    }
    const MathConstant* constant = nullptr;
    // Constants supplied with info take precedence over built-in ones; a null info or an empty
    // list goes straight to the built-ins.
    if (info && !info->constants.empty())
        constant
            = findConstant(info->constants.data(), info->constants.data() + info->constants.size(), name);
    if (!constant)
        constant = findBuiltinConstant(name);
    if (!constant) {
        fail(column, name, "Undefined constant: '%0'.");
        return;
    }
    // The value is held as 64 raw bits and kind decides how to read them. With all bits set,
    // MathInt gives -1 and MathRaw the largest unsigned value; in the default case the bits
    // 0x3FF0000000000000 give 1.0.
    switch (constant->kind) {
    case MathRaw:
        addUIntConstant(constant->value);
        break;
    case MathInt:
        addIntConstant(std::int64_t(constant->value));
        break;
    default:
        addRealConstant(std::bit_cast<double>(constant->value));
        break;
    }
}

// Parses with an empty constant list, so addIdentifier falls back on the built-in constants. Names
// the builder rejects are recorded as errors in the tree, which then writes no tokens.
MathParseResult compileDisplayScript(const vork::String& text, DisplayScriptAst& tree)
{
    DisplayScriptAstBuilder builder(tree);
    MathInfoPtr info(new MathInfo);
    info->constants.clear();
    return parseMathText(text, builder, nullptr, info);
}

} // namespace zdm::CalbrinMath
