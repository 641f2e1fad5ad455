// Display scripts of older setups kept as token items: reading the tokens, the range and the
// argument names from the store, and the computed channel made from them.
#include "trelliq/mathbase/display_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "trelliq/mathbase/log_channel_info.h"

namespace {

using stf_test::child;
using zdm::CalbrinMath::DisplayScriptToken;
using zdm::CalbrinMath::DisplayScriptTokens;
using zdm::CalbrinMath::LegacyDisplayScript;
using zdm::stf::writeFixed;
using zdm::stf::writeText;

// Builds, in a fresh session, the item tree a display script is read from: a token item whose
// children are the tokens in order, and a script item that refers to it and carries the argument
// names. The tests fill a Store, read it through LegacyDisplayScript or
// convertLegacyDisplayScript, and compare the tokens, text, range or resulting channel. Members
// initialise in declaration order, so session has to stay ahead of root, which is fetched from it.
struct Store
{
    zdm::stf::SessionRef session { CBX_newSession() };
    StoreItem* root = CBX_getRoot(session.get());

    StoreItem* tokenItem(const char* name)
    {
        StoreItem* item = child(root, TID_MATHS);
        writeText(item, VID_NAME, name);
        return item;
    }
    static void operatorToken(StoreItem* maths, std::int16_t code)
    {
        writeFixed<std::int16_t>(child(maths, TID_GROUP), VID_OPERATOR, code);
    }
    static void numberToken(StoreItem* maths, double value)
    {
        writeFixed<double>(child(maths, TID_GROUP), VID_DOUBLE, value);
    }
    // Without a position no VID_RID is written at all, which makes a different entry from one at
    // position 0; the first test stores both.
    static void argumentName(StoreItem* script, std::optional<std::uint16_t> position, const char* name)
    {
        StoreItem* entry = child(script, TID_REFERENCE);
        if (position)
            writeFixed<std::uint16_t>(entry, VID_RID, *position);
        writeText(entry, VID_NAME, name);
    }
};

TEST(LegacyDisplayScript, ReadsTokensArgumentsInOrderAndNames)
{
    Store store;
    StoreItem* maths = store.tokenItem("m1");
    // Here -7 and, in the later tests, 0 stand for an argument. The stored value is not kept: the
    // reader numbers arguments as they appear, so the first -7 becomes 0 and the second -1.
    Store::operatorToken(maths, -7);
    Store::operatorToken(maths, 3);
    Store::operatorToken(maths, -7);
    writeText(child(maths, TID_GROUP), VID_NAME, "note"); // neither value: skipped
    Store::operatorToken(maths, 1);
    Store::numberToken(maths, 2.5);
    StoreItem* script = child(store.root, TID_CHANNEL);
    writeText(script, VID_NAME, "Boost");
    ASSERT_NE(CBX_createReference(script, 65, VID_NAME, maths), nullptr);
    // Positions count from 1 and decide the order, so Rpm, stored first, still lands at index 1.
    // Position 0, position 65 and the entry without a position are left out, so two names remain
    // of five.
    Store::argumentName(script, 2, "Rpm");
    Store::argumentName(script, 1, "Speed");
    Store::argumentName(script, 0, "zero");
    Store::argumentName(script, 65, "beyond");
    Store::argumentName(script, std::nullopt, "none");

    LegacyDisplayScript legacy;
    ASSERT_TRUE(legacy.read(script));
    EXPECT_EQ(legacy.name, "Boost");
    // Operators keep their code with a value of 0.0, and a number becomes code 255 with its value
    // beside it. The group holding just a name leaves no trace.
    const DisplayScriptTokens expected { { 0, 0.0 }, { 3, 0.0 }, { -1, 0.0 }, { 1, 0.0 }, { 255, 2.5 } };
    EXPECT_EQ(legacy.tokens, expected);
    ASSERT_EQ(legacy.argumentNames.size(), 2u);
    EXPECT_EQ(legacy.argumentNames[0], "Speed");
    EXPECT_EQ(legacy.argumentNames[1], "Rpm");
    vork::String flat;
    // Token 0 looks up the first name and token -1 the second. The legacy text follows the tokens
    // as they stand, while the normalised text below adds parentheses that show the product
    // binding before the sum.
    legacy.legacyText(flat);
    EXPECT_EQ(flat.utf8_string(), "'Speed' * 'Rpm' + 2.5");
    vork::String text;
    legacy.normalizedText(text);
    EXPECT_EQ(text.utf8_string(), "('Speed' * 'Rpm') + 2.5");

    // A script without a token item keeps its name and has no tokens.
    StoreItem* bare = child(store.root, TID_CHANNEL);
    writeText(bare, VID_NAME, "Bare");
    // The same object is read again, so the tokens and names of the first script have to be
    // cleared, not added to.
    ASSERT_TRUE(legacy.read(bare));
    EXPECT_EQ(legacy.name, "Bare");
    EXPECT_TRUE(legacy.tokens.empty());
    EXPECT_TRUE(legacy.argumentNames.empty());
}

TEST(LegacyDisplayScript, CallArgumentsKeepTheirSeparator)
{
    // Token children as stored: an operator code, a number, or 'e' for a child with neither value.
    struct Token
    {
        char kind; // 'o' operator, 'n' number, 'e' empty
        double value;
    };
    // The value lies above what a std::int16_t can hold, so a stored operator code, 32767 at the
    // highest, cannot be mistaken for a separator.
    constexpr std::int32_t kSeparator = 0xFFFE;
    const struct
    {
        const char* name;
        // Codes 5 and 6 open and close a parenthesis. An empty child becomes a separator when the
        // innermost open parenthesis belongs to a call: in 13 5 5 0 empty 6 6 the second 5 opened
        // a plain group, so the child is dropped and the text is cos(($1)).
        std::vector<Token> stored;
        DisplayScriptTokens tokens;
        const char* flat;
    } cases[] = {
        { "pow with two arguments", { { 'o', 18 }, { 'o', 5 }, { 'o', 0 }, { 'e', 0 }, { 'n', 2 }, { 'o', 6 } },
            { { 18, 0 }, { 5, 0 }, { 0, 0 }, { kSeparator, 0 }, { 255, 2 }, { 6, 0 } }, "** ($1, 2)" },
        { "a call's arguments inside another call",
            { { 'o', 19 }, { 'o', 5 }, { 'o', 40 }, { 'o', 5 }, { 'n', 10 }, { 'e', 0 }, { 'o', 0 }, { 'o', 6 }, { 'o', 6 } },
            { { 19, 0 }, { 5, 0 }, { 40, 0 }, { 5, 0 }, { 255, 10 }, { kSeparator, 0 }, { 0, 0 }, { 6, 0 }, { 6, 0 } },
            "sin(derivative(10, $1))" },
        { "empty child in a plain group", { { 'o', 5 }, { 'o', 0 }, { 'e', 0 }, { 'o', 1 }, { 'n', 1 }, { 'o', 6 } },
            { { 5, 0 }, { 0, 0 }, { 1, 0 }, { 255, 1 }, { 6, 0 } }, "($1 + 1)" },
        { "empty child after a call has closed",
            { { 'o', 21 }, { 'o', 5 }, { 'o', 0 }, { 'o', 6 }, { 'e', 0 }, { 'o', 1 }, { 'n', 1 } },
            { { 21, 0 }, { 5, 0 }, { 0, 0 }, { 6, 0 }, { 1, 0 }, { 255, 1 } }, "sqrt($1) + 1" },
        { "empty child in a group inside a call",
            { { 'o', 13 }, { 'o', 5 }, { 'o', 5 }, { 'o', 0 }, { 'e', 0 }, { 'o', 6 }, { 'o', 6 } },
            { { 13, 0 }, { 5, 0 }, { 5, 0 }, { 0, 0 }, { 6, 0 }, { 6, 0 } }, "cos(($1))" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* maths = store.tokenItem("m");
        for (const Token& t : c.stored) {
            if (t.kind == 'o')
                Store::operatorToken(maths, static_cast<std::int16_t>(t.value));
            else if (t.kind == 'n')
                Store::numberToken(maths, t.value);
            else
                child(maths, TID_GROUP);
        }
        // readTokens takes the token item directly, without a script, so there are no argument
        // names and argument 0 prints as $1.
        LegacyDisplayScript legacy;
        ASSERT_TRUE(legacy.readTokens(maths));
        EXPECT_EQ(legacy.tokens, c.tokens);
        vork::String flat;
        legacy.legacyText(flat);
        EXPECT_EQ(flat.utf8_string(), c.flat);
    }
}

TEST(LegacyDisplayScript, CallsWithASeparatorReadAsTheirComputedChannel)
{
    // Stored token children written out: words and signs are operator codes, "$" an argument, a
    // number a number child, "," a child with neither value. Empty expectation: "Syntax Error".
    const std::pair<const char*, int> words[] = { { "(", 5 }, { ")", 6 }, { "+", 1 }, { "*", 3 }, { "$", 0 },
        { "sin", 19 }, { "derivative", 40 }, { "integrate", 41 }, { "filter_avg", 43 } };
    // The number given to derivative ends up second: both "10 , $" and "10 ( $ )" give 'Speed',
    // 10, and of two numbers the first is taken for it, so "2 , 10" becomes 10, 2. The rows that
    // must fail have two arguments without a number, a gap beside the separator, three arguments,
    // an unclosed call, or a second argument for sin.
    const struct
    {
        const char* stored;
        const char* script;
    } cases[] = {
        { "derivative ( $ , 10 )", "derivative('Speed', 10)" },
        { "derivative ( 10 , $ )", "derivative('Speed', 10)" },
        { "filter_avg ( $ * 2 , 5 ) + 1", "filter_avg('Speed' * 2, 5) + 1" },
        { "sin ( integrate ( ( $ + $ ) , 3 ) )", "sin(integrate('Speed' + 'Rpm', 3))" },
        { "derivative ( 2 , 10 )", "derivative(10, 2)" },
        { "derivative 10 ( $ )", "derivative('Speed', 10)" },
        { "derivative ( $ , $ )", "" },
        { "derivative ( $ , )", "" },
        { "derivative ( , 10 )", "" },
        { "derivative ( $ , 10 , 2 )", "" },
        { "derivative ( $ , 10", "" },
        { "sin ( $ , 2 )", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store store;
        StoreItem* maths = store.tokenItem("m");
        const std::string stored = c.stored;
        for (std::size_t at = 0; at < stored.size();) {
            // For the last word find gives npos; the minimum turns that into the string's length,
            // and at then steps past the end and stops the loop.
            const std::size_t end = std::min(stored.find(' ', at), stored.size());
            const std::string word = stored.substr(at, end - at);
            at = end + 1;
            // The comma has no entry in words and is no number either, so it has to be handled
            // ahead of both.
            if (word == ",") {
                child(maths, TID_GROUP);
                continue;
            }
            bool named = false;
            for (const auto& [text, code] : words)
                if (word == text) {
                    Store::operatorToken(maths, static_cast<std::int16_t>(code));
                    named = true;
                }
            if (!named)
                Store::numberToken(maths, std::stod(word));
        }
        StoreItem* script = child(store.root, TID_CHANNEL);
        writeText(script, VID_NAME, "Rate");
        ASSERT_NE(CBX_createReference(script, 65, VID_NAME, maths), nullptr);
        Store::argumentName(script, 1, "Speed");
        Store::argumentName(script, 2, "Rpm");
        zdm::LogChannelInfoPtr definition = zdm::LogChannelInfo::create();
        if (*c.script == '\0') {
            EXPECT_THROW(zdm::CalbrinMath::convertLegacyDisplayScript(script, *definition), zdm::MathVMException);
            continue;
        }
        ASSERT_NO_THROW(zdm::CalbrinMath::convertLegacyDisplayScript(script, *definition));
        EXPECT_EQ(definition->script, c.script);
    }
}

TEST(LegacyDisplayScript, RangeOfTheTokenItem)
{
    const struct
    {
        const char* name;
        // An empty optional means the value is not written to the item, so the reader's default
        // applies: automatic, 0 to 65535.
        std::optional<std::uint8_t> automatic;
        // Minimum and maximum stored together win over low and high and turn the automatic range
        // off. With one of them absent, a stored low or high replaces what is there: minimum -5
        // with high 80 gives -5 to 80, and low -9 pushes a lone -5 aside.
        std::optional<double> min, max, low, high;
        bool automaticRange;
        double minimum, maximum;
    } cases[] = {
        { "nothing stored", {}, {}, {}, {}, {}, true, 0.0, 65535.0 },
        { "minimum and maximum", {}, -5.0, 50.0, 1.0, 2.0, false, -5.0, 50.0 },
        { "minimum alone keeps low and high", std::uint8_t(1), -5.0, {}, {}, 80.0, true, -5.0, 80.0 },
        { "low replaces a lone minimum", {}, -5.0, {}, -9.0, {}, true, -9.0, 65535.0 },
        { "low and high", std::uint8_t(0), {}, {}, 3.0, 4.0, false, 3.0, 4.0 },
        { "non-zero flag", std::uint8_t(7), {}, {}, {}, {}, true, 0.0, 65535.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        StoreItem* maths = store.tokenItem("m");
        if (c.automatic)
            writeFixed<std::uint8_t>(maths, VID_AUTO, *c.automatic);
        const std::pair<std::uint16_t, std::optional<double>> values[]
            = { { VID_MIN, c.min }, { VID_MAX, c.max }, { VID_LOW, c.low }, { VID_HIGH, c.high } };
        for (const auto& [vid, value] : values)
            if (value)
                writeFixed<double>(maths, vid, *value);
        LegacyDisplayScript legacy;
        // The result is false because there are no tokens, yet the range has been read by then and
        // is checked below.
        EXPECT_FALSE(legacy.readTokens(maths)); // no token children
        EXPECT_EQ(legacy.automaticRange, c.automaticRange);
        EXPECT_EQ(legacy.minimum, c.minimum);
        EXPECT_EQ(legacy.maximum, c.maximum);
    }
}

TEST(LegacyDisplayScript, BecomesAComputedChannel)
{
    Store store;
    StoreItem* maths = store.tokenItem("m1");
    Store::operatorToken(maths, 40);
    Store::numberToken(maths, 10.0);
    Store::operatorToken(maths, 5);
    Store::operatorToken(maths, 0);
    Store::operatorToken(maths, 6);
    // The minimum is above the maximum: the display range comes out sorted, -10 to 90, while the
    // sensor keeps 90 and -10 as stored.
    writeFixed<double>(maths, VID_MIN, 90.0);
    writeFixed<double>(maths, VID_MAX, -10.0);
    StoreItem* script = child(store.root, TID_CHANNEL);
    writeText(script, VID_NAME, "Rate");
    ASSERT_NE(CBX_createReference(script, 65, VID_NAME, maths), nullptr);
    Store::argumentName(script, 1, "Speed");

    zdm::LogChannelInfoPtr definition = zdm::LogChannelInfo::create();
    // Set beforehand so that the check below shows the conversion clearing it, not a flag that was
    // off from the start.
    definition->setFlag(zdm::LogChannelInfo::FlagDoubleValues, true);
    zdm::CalbrinMath::convertLegacyDisplayScript(script, *definition);
    EXPECT_EQ(definition->name, "Rate");
    EXPECT_EQ(definition->script, "derivative('Speed', 10)");
    EXPECT_TRUE(definition->hasFlag(zdm::LogChannelInfo::FlagMath));
    EXPECT_FALSE(definition->hasFlag(zdm::LogChannelInfo::FlagDoubleValues));
    EXPECT_FALSE(definition->hasFlag(zdm::LogChannelInfo::FlagAutoRange));
    EXPECT_EQ(definition->format.typeCode, 72u);
    EXPECT_EQ(definition->format.size, 8u);
    EXPECT_EQ(definition->displayMinimum, -10.0);
    EXPECT_EQ(definition->displayMaximum, 90.0);
    // The cast gives null for an absent sensor or one of another type, so the assertion has to
    // come before the members are read.
    const auto* sensor = dynamic_cast<const zdm::LogSensorInfo*>(definition->sensor.get());
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->dataType, 72u);
    EXPECT_EQ(sensor->widthClass, 8);
    EXPECT_EQ(sensor->minimum, 90.0);
    EXPECT_EQ(sensor->maximum, -10.0);

    // Damaged tokens: the error reaches the caller.
    Store::operatorToken(maths, 2);
    // The token list now ends in a plus with nothing to its right, although the same script
    // converted without error before the two additions.
    Store::operatorToken(maths, 1);
    zdm::LogChannelInfoPtr other = zdm::LogChannelInfo::create();
    EXPECT_THROW(zdm::CalbrinMath::convertLegacyDisplayScript(script, *other), zdm::MathVMException);
}

} // namespace
