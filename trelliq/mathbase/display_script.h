// Display scripts: the tree built from a script text, the display's token form written from it, the
// reader that rebuilds a tree from stored tokens, and the texts made from a stored token list.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "trelliq/mathbase/display_script_text.h"
#include "trelliq/mathbase/math_builder.h"
#include "vork/base/string.h"

typedef struct StoreItem StoreItem;

namespace zdm {
class LogChannelInfo;
}

namespace zdm::CalbrinMath {

/// Token codes of the display; codes 0 down to -255 are arguments (index = minus the code).
enum DisplayTokenCode : std::int32_t {
    TokenPlus = 1,
    TokenMinus = 2,
    TokenTimes = 3,
    TokenDivide = 4,
    TokenOpen = 5,
    TokenClose = 6,
    TokenAcos = 10,
    TokenAsin = 11,
    TokenAtan = 12,
    TokenCos = 13,
    TokenExp = 14,
    TokenLn = 15,
    TokenLog10 = 16,
    TokenPi = 17,
    TokenPower = 18,
    TokenSin = 19,
    TokenSqr = 20,
    TokenSqrt = 21,
    TokenTan = 22,
    TokenAbs = 23,
    TokenFiller = 24,
    TokenDerivative = 40,
    TokenIntegrate = 41,
    TokenIntegrateLap = 42,
    TokenFilterAvg = 43,
    TokenNumber = 255,
    TokenSeparator = 0xFFFE,
};

/// One token: its code and, for a number, its value (0 otherwise).
struct DisplayScriptToken
{
    std::int32_t code = 0;
    double value = 0.0;

    friend bool operator==(const DisplayScriptToken&, const DisplayScriptToken&) = default;
};

using DisplayScriptTokens = std::vector<DisplayScriptToken>;

/// The token code of a display function (exact name), 0 when the display has no such function.
std::int32_t displayFunctionCode(const vork::String& name);
/// The operands a node of the type takes off the stack; -1 for calls and unknown types.
int operandCount(std::int32_t type);
/// Functions that read one operand (or two, for the four parameter-first ones); not PI or power.
bool isFunctionToken(std::int32_t code);

/// The tree of one script: an arena owning every node, the operand stack whose entries are the
/// roots once a build is done, the errors met while building and the highest argument index used.
class DisplayScriptAst
{
public:
    DisplayScriptAst() = default;
    DisplayScriptAst(const DisplayScriptAst&) = delete;
    DisplayScriptAst& operator=(const DisplayScriptAst&) = delete;

    void clear();
    /// Raises the highest argument index to the record's operand when it is a variable.
    void noteArgument(const DisplayScriptNode& record);
    /// Adds a copy of the record and pushes it.
    const DisplayScriptNode* pushLeaf(const DisplayScriptNode& record);
    /// Adds a copy of the record without pushing it.
    DisplayScriptNode* newNode(const DisplayScriptNode& record);
    /// popOperands, then pushes the node.
    void attachOperands(DisplayScriptNode* node, int count);
    /// Moves up to count operands from the stack to the node's children, deepest first; a count of
    /// -1 takes everything. Missing operands give one "Stack underflow" error.
    void popOperands(DisplayScriptNode* node, int count);

    static bool isConstantSubtree(const DisplayScriptNode& node);
    bool topIsConstant() const;

    void addError(std::int32_t position, std::int32_t length, const vork::String& message);
    const std::vector<MathParseResult>& errors() const { return errors_; }
    const std::vector<const DisplayScriptNode*>& roots() const { return stack_; }
    std::int64_t highestArgument() const { return highestArgument_; }
    std::size_t nodeCount() const { return nodes_.size(); }

    /// Appends the tokens of every root, bottom of the stack first; nothing at all when there are
    /// errors. Throws zdm::MathVMException for a node the display cannot evaluate.
    void writeTokens(DisplayScriptTokens& tokens) const;
    /// Appends the text of every root, bottom of the stack first, without separators.
    void printText(vork::String& text, const DisplayArgumentNames* names = nullptr) const;

private:
    DisplayScriptNode* append(const DisplayScriptNode& record);

    std::deque<DisplayScriptNode> nodes_;
    std::vector<const DisplayScriptNode*> stack_;
    std::vector<MathParseResult> errors_;
    std::int64_t highestArgument_ = 0;
};

/// Appends the display's tokens of one node written as an operand of a parent of that type (0 for a
/// statement, 31 inside a call's arguments). Throws zdm::MathVMException "Instruction not
/// supported" for a node the display cannot evaluate; tokens written before stay.
void writeDisplayScriptTokens(DisplayScriptTokens& tokens, const DisplayScriptNode& node, std::int32_t parentType = 0);

/// Builds a display script tree from the math grammar; refuses what the display cannot compute
/// with an error in the tree and goes on.
class DisplayScriptAstBuilder final : public IMathProgramBuilder
{
public:
    explicit DisplayScriptAstBuilder(DisplayScriptAst& tree)
        : tree_(tree)
    {
    }

    void setSource(const vork::String& text) override;
    void reset() override;
    void addOperator(std::int32_t op) override;
    void addIntConstant(std::int64_t value) override;
    void addUIntConstant(std::uint64_t value) override;
    void addRealConstant(double value) override;
    void addChannelReference(const vork::String& name, std::int32_t column, const MathInfoPtr& info) override;
    void addUnitsReference(const vork::String& units, std::int32_t column, const MathInfoPtr& info) override;
    void addVariable(const vork::String& text, std::int32_t column, const MathInfoPtr& info) override;
    void addFunctionCall(const vork::String& name, std::int32_t argumentCount, std::int32_t column,
        const MathInfoPtr& info) override;
    void addIdentifier(const vork::String& name, std::int32_t column, const MathInfoPtr& info) override;

private:
    void fail(std::int32_t column, const vork::String& name, const char* message);

    DisplayScriptAst& tree_;
};

/// Parses the text into the tree (cleared first). The script is good only when the result is ok
/// and the tree has no errors.
MathParseResult compileDisplayScript(const vork::String& text, DisplayScriptAst& tree);

/// Reads a token list left to right, without precedence, into a tree.
class DisplayTokenReader
{
public:
    DisplayTokenReader(const DisplayScriptTokens& tokens, DisplayScriptAst& tree)
        : tokens_(tokens)
        , tree_(tree)
    {
    }

    /// One expression from the current position; false when no operand starts there. Throws
    /// zdm::MathVMException "Syntax Error" where a token is required and missing.
    bool expression();
    std::size_t position() const { return position_; }

private:
    bool operand();
    bool primary();
    bool function();
    bool separatedArguments();
    bool readSegment(std::size_t begin, std::size_t end);
    bool accept(std::int32_t code);
    void skipFiller();
    std::int32_t peek() const;
    [[noreturn]] void syntaxError() const;

    const DisplayScriptTokens& tokens_;
    DisplayScriptAst& tree_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

/// Clears the tree and reads one expression from the first token; later tokens are ignored. The
/// tree's first error, or success. Throws zdm::MathVMException "Syntax Error".
MathParseResult parseDisplayTokens(const DisplayScriptTokens& tokens, DisplayScriptAst& tree);

/// The text of one token: operator or function name, number, argument ('Name' or $N); empty for
/// parentheses, separators and fillers. Throws vork::narrow_cast_error for a code below -255.
vork::String tokenText(const DisplayScriptToken& token, const DisplayArgumentNames* names = nullptr);

/// A display script kept as tokens by older setups, with its range and argument names. Reading
/// from store items and applyTo are defined with the log data code (trelliq_logdata).
struct LegacyDisplayScript
{
    DisplayScriptTokens tokens;
    vork::String name;
    bool automaticRange = true;
    double minimum = 0.0;
    double maximum = 65535.0;
    DisplayArgumentNames argumentNames;

    /// Appends the tokens' texts one after the other.
    void legacyText(vork::String& text) const;
    /// Appends the text of the tree read from the tokens. Throws zdm::MathVMException.
    void normalizedText(vork::String& text) const;

    /// The whole script from a script item: its name, the tokens of the item its reference 65
    /// names, and the argument names of its reference entries with VID_RID 1 to 64. True.
    bool read(StoreItem* scriptItem);
    /// Range and tokens of a token item; true when it has at least one token child.
    bool readTokens(StoreItem* tokenItem);
    /// Makes the definition a computed channel of this script (name, 64-bit real values, text,
    /// range, sensor record). Throws zdm::MathVMException "Syntax Error" for damaged tokens.
    void applyTo(LogChannelInfo& definition) const;
};

/// A script read with the defaults, then applied to the definition.
void convertLegacyDisplayScript(StoreItem* scriptItem, LogChannelInfo& definition);

} // namespace zdm::CalbrinMath
