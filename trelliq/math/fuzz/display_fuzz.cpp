// Fuzz target: stored display data. The first byte chooses the reading: 0 reads the rest as a token
// list (two bytes of code each, little-endian and signed, with eight bytes of value after a number
// code of 255; 0x7FFE stands for the separator), 1 as a display script text and 2 and above as a
// user format text. Failures must be the engine's exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "trelliq/mathbase/display_script.h"
#include "trelliq/mathbase/math_info.h"
#include "trelliq/mathbase/user_format_text.h"
#include "vork/value/number.h"
#include "vork/widgets/core_utils.h"

namespace {

using namespace zdm::CalbrinMath;

DisplayScriptTokens tokensOf(const std::uint8_t* data, std::size_t size)
{
    DisplayScriptTokens tokens;
    std::size_t at = 0;
    while (at + 2 <= size) {
        std::int16_t code = 0;
        std::memcpy(&code, data + at, 2);
        at += 2;
        DisplayScriptToken token { code == 0x7FFE ? std::int32_t(TokenSeparator) : code, 0.0 };
        if (code == TokenNumber && at + 8 <= size) {
            std::memcpy(&token.value, data + at, 8);
            at += 8;
        }
        tokens.push_back(token);
    }
    return tokens;
}

void readTokens(const std::uint8_t* data, std::size_t size)
{
    LegacyDisplayScript script;
    script.tokens = tokensOf(data, size);
    script.argumentNames = { L"first", L"second" };
    try {
        vork::String flat;
        script.legacyText(flat);
        vork::String text;
        script.normalizedText(text);
        DisplayScriptAst tree;
        const zdm::MathParseResult result = parseDisplayTokens(script.tokens, tree);
        if (result.ok != tree.errors().empty())
            std::abort();
    } catch (const zdm::MathVMException&) {
    } catch (const vork::narrow_cast_error&) {
    }
}

void compileText(const std::uint8_t* data, std::size_t size)
{
    const vork::String text = vork::String::fromUtf8(reinterpret_cast<const char*>(data), size);
    DisplayScriptAst tree;
    if (!compileDisplayScript(text, tree).ok || !tree.errors().empty())
        return;
    try {
        DisplayScriptTokens tokens;
        tree.writeTokens(tokens);
        vork::String printed;
        tree.printText(printed);
        LegacyDisplayScript script;
        script.tokens = tokens;
        vork::String reread;
        script.normalizedText(reread);
    } catch (const zdm::MathVMException&) {
    } catch (const vork::narrow_cast_error&) {
    }
}

void formatText(const std::uint8_t* data, std::size_t size)
{
    const zdm::UserFormatText format(std::string(reinterpret_cast<const char*>(data), size));
    for (const vork::Number& value : { vork::Number::fromDouble(-1234.5678), vork::Number::fromDouble(0.0),
             vork::Number::fromSigned(-(std::int64_t(1) << 40)), vork::Number::fromUnsigned(~0ull),
             vork::Number::fromDouble(1e300),
             vork::Number::fromDouble(-std::numeric_limits<double>::quiet_NaN()) })
        (void)format.format(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0]) {
    case 0:
        readTokens(data + 1, size - 1);
        break;
    case 1:
        compileText(data + 1, size - 1);
        break;
    default:
        formatText(data + 1, size - 1);
        break;
    }
    return 0;
}
