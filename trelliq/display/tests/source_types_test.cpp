// Source types: every sensor type a channel can read gives numbers or text, new items of some types
// get a name suffix, and a type outside the table gets the leading "none" entry.
#include "trelliq/display/source_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setupvocab/vocabulary.h"

namespace {

TEST(SourceTypes, TextSourcesGiveTextAndTheRestNumbers)
{
    const std::set<std::uint16_t> text { TID_BIT_STRING, TID_COMSTR, TID_ERROR_STRING, TID_FUNCTION_STRING,
        TID_BITMAP_SEL };
    const SourceTypeEntry* table = sourceTypeTable();
    EXPECT_EQ(table[0].typeId, 0);
    EXPECT_EQ(table[0].outputType, 0);
    std::set<std::uint16_t> seen;
    for (int i = 1; i < sourceTypeCount; ++i) {
        const SourceTypeEntry& e = table[i];
        SCOPED_TRACE(e.typeId);
        EXPECT_NE(e.typeId, 0);
        EXPECT_TRUE(seen.insert(e.typeId).second) << "listed once";
        EXPECT_EQ(&sourceTypeOf(e.typeId), &e);
        EXPECT_EQ(e.outputType, text.count(e.typeId) ? 2 : 1);
    }
    for (std::uint16_t t : text)
        EXPECT_EQ(seen.count(t), 1u) << t;
    for (std::uint16_t t : { TID_SCALAR, TID_FUNCTION, TID_MATHS, TID_FREEZE, TID_CAN_OUTPUT_SSR })
        EXPECT_EQ(seen.count(t), 1u) << t;
}

TEST(SourceTypes, SuffixesAndTypesOutsideTheTable)
{
    struct Case
    {
        std::uint16_t type;
        const char* suffix;
    };
    for (const Case& c : { Case { TID_SCALAR, "_scalar" }, Case { TID_BIT_STRING, "_bit string" },
             Case { TID_FUNCTION, "" }, Case { TID_COMSTR, "" } }) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(std::string(sourceTypeOf(c.type).suffix), c.suffix);
    }
    for (std::uint16_t t : { std::uint16_t(0), std::uint16_t(TID_GAUGE), std::uint16_t(TID_OUTPUT) }) {
        SCOPED_TRACE(t);
        EXPECT_EQ(&sourceTypeOf(t), &sourceTypeTable()[0]);
        EXPECT_EQ(sourceTypeOf(t).outputType, 0);
    }
}

} // namespace
