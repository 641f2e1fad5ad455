#include "editor/strings/string_table.h"

#include "editor/strings/message_format.h"
#include "platform/resource/resource_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

struct TableCase
{
    const char* name;
    const char* bytes;
    unsigned id;
    const char* expected; ///< null: no text for the id
    std::size_t errors;
};

TEST(StringTable, ParsesEntriesAndRejectsBadLines)
{
    const TableCase cases[] = {
        { "plain", "7 \"Text\"\n", 7, "Text", 0 },
        { "escapes", "7 \"a\\nb\\r\\t\\\"q\\\"\\\\\"", 7, "a\nb\r\t\"q\"\\", 0 },
        { "blanks inside quotes kept", "7   \" lead and trail \"  \r\n", 7, " lead and trail ", 0 },
        { "empty text", "7 \"\"", 7, "", 0 },
        { "comment and blank lines", "# note\n\n   \n7 \"x\"", 7, "x", 0 },
        { "missing closing quote", "7 \"open\n", 7, nullptr, 1 },
        { "unknown escape", "7 \"a\\qb\"", 7, nullptr, 1 },
        { "text after the closing quote", "7 \"a\" b", 7, nullptr, 1 },
        { "no blank after the number", "7\"a\"", 7, nullptr, 1 },
        { "no number", "\"a\"", 7, nullptr, 1 },
        { "number beyond 32 bits", "99999999999 \"a\"", 7, nullptr, 1 },
        { "first of two entries counts", "7 \"one\"\n7 \"two\"", 7, "one", 1 },
        { "largest number", "4294967295 \"top\"", 4294967295u, "top", 0 },
        { "one past the largest number", "4294967296 \"a\"", 0, nullptr, 1 },
        { "a number past 32 bits is not cut down", "4294967303 \"a\"", 7, nullptr, 1 },
        { "leading zeros", "0007 \"z\"", 7, "z", 0 },
        { "number zero", "0 \"nil\"", 0, "nil", 0 },
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const StringTable table = StringTable::Parse(c.bytes, &errors);
        EXPECT_EQ(errors.size(), c.errors);
        const std::string* text = table.Find(c.id);
        if (c.expected) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, c.expected);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

// Table bytes cut out of a longer buffer end where the cut ends: what follows is never read.
TEST(StringTable, BytesCutFromALongerBufferEndAtTheCut)
{
    const struct {
        const char* name;
        const char* buffer;
        std::size_t size;
        const char* expected; ///< the text of entry 7; null: none
        std::vector<std::string> errors;
    } cases[] = {
        { "blanks after the text follow the cut", "7 \"a\"  x", 5, "a", {} },
        { "a blank last line", "7 \"a\"\n    x", 9, "a", {} },
        { "a number at the end", "7  \"a\"", 2, nullptr, { "line 1: no quoted text after the number" } },
        { "a closing quote after the cut", "7 \"ab\"", 5, nullptr, { "line 1: bad quoted text" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const StringTable table = StringTable::Parse(std::string_view(c.buffer, c.size), &errors);
        EXPECT_EQ(errors, c.errors);
        const std::string* text = table.Find(7);
        EXPECT_EQ(text ? *text : std::string("(none)"), c.expected ? c.expected : "(none)");
    }
}

// Each refused line is named with its number and what is wrong with it; the good lines around it stay.
TEST(StringTable, ErrorsNameTheLineAndTheFault)
{
    const struct {
        const char* name;
        const char* bytes;
        std::string error;
    } cases[] = {
        { "a quote where the number belongs", "\"a\"", "line 2: no text number" },
        { "a letter where the number belongs", "x7 \"a\"", "line 2: no text number" },
        { "a sign before the number", "-7 \"a\"", "line 2: no text number" },
        { "a number past 32 bits", "4294967296 \"a\"", "line 2: no text number" },
        { "a long number past 32 bits", "99999999999 \"a\"", "line 2: no text number" },
        { "nothing after the number", "8", "line 2: no quoted text after the number" },
        { "a word after the number", "8 a", "line 2: no quoted text after the number" },
        { "an unclosed text", "8 \"a", "line 2: bad quoted text" },
        { "a word after the text", "8 \"a\" b", "line 2: characters after the text" },
        { "the first line's number again", "1 \"b\"", "line 2: number given twice" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const StringTable table = StringTable::Parse(std::string("1 \"one\"\n") + c.bytes + "\n3 \"three\"\n", &errors);
        EXPECT_EQ(errors, std::vector<std::string> { c.error });
        const std::string* one = table.Find(1);
        const std::string* three = table.Find(3);
        EXPECT_EQ(one ? *one : "(none)", "one");
        EXPECT_EQ(three ? *three : "(none)", "three");
        EXPECT_EQ(table.Find(0), nullptr);
        EXPECT_EQ(table.Find(8), nullptr);
    }
}

TEST(StringTable, CompiledInTableIsWellFormed)
{
    const platform::resource::Resource* resource = platform::resource::findResource("SigbaseStrings");
    ASSERT_NE(resource, nullptr);
    std::vector<std::string> errors;
    const StringTable table = StringTable::Parse(
        std::string_view(reinterpret_cast<const char*>(resource->data), resource->size), &errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    EXPECT_GT(table.Size(), 400u);
    for (unsigned id = 0; id < 70000; ++id) {
        if (const std::string* text = table.Find(id)) {
            EXPECT_LE(text->size(), 204u) << id;
        }
    }
}

TEST(MessageFormat, FillsConversionsWithoutPrintf)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        { "trace line",
            FormatMessageText("ERROR: Invalid value = %d received from '%s' in file '%s', line %d!\n",
                { 250, "mCode", "validate\\Validate", 12 }),
            "ERROR: Invalid value = 250 received from 'mCode' in file 'validate\\Validate', line 12!\n" },
        { "percent sign", FormatMessageText("100%% of %i", { 3 }), "100% of 3" },
        { "missing argument gives nothing", FormatMessageText("a%sb%dc", { "x" }), "axbc" },
        { "surplus argument dropped", FormatMessageText("%u", { 1u, 2u }), "1" },
        { "other conversions copied", FormatMessageText("%x %5d %", { 1 }), "%x %5d %" },
        { "text for a number conversion", FormatMessageText("%d", { "%s%s%n" }), "%s%s%n" },
        // a format cut out of a longer text ends at its own end, whatever follows it
        { "a percent sign that ends a cut format", FormatMessageText(std::string_view("load 100%d", 9), { 7 }), "load 100%" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

} // namespace
} // namespace editor
