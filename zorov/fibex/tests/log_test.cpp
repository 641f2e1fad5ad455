// The import message log and the attribute definitions of an imported database.
#include "zorov/core/heap.h"
#include "zorov/fibex/internal/attribute_definitions.h"
#include "zorov/fibex/internal/messages.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FibexMessages, Rendering)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> entries;
        const char* text;
    } cases[] = {
        { "empty", {}, "" },
        { "general and signal", { { 0, "Bad frame." }, { 1, "S1" } },
            "Bad frame.\nSome of the signals (S1,...) have incorrect mapping and may not be read!\n" },
        { "two signals", { { 1, "A" }, { 1, "B" } },
            "Some of the signals (A, B,...) have incorrect mapping and may not be read!\n" },
        { "six signals keep five", { { 1, "a" }, { 1, "b" }, { 1, "c" }, { 1, "d" }, { 1, "e" }, { 1, "f" } },
            "Some of the signals (a, b, c, d, e,...) have incorrect mapping and may not be read!\n" },
        { "only PDUs", { { 2, "P" } },
            "Some of the PDUs (P,...) have incorrect length and may not be read!" },
        { "unknown category and null", { { 3, "x" }, { 0, nullptr } }, "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        VFibexImportMessages log;
        for (const auto& [category, text] : row.entries)
            log.Add(category, text);
        EXPECT_EQ(log.GetText(), row.text);
        EXPECT_EQ(log.IsEmpty(), std::string(row.text).empty());
    }
}

namespace {
void freeChain(attr_def* definition)
{
    while (definition) {
        attr_def* next = definition->next;
        if (definition->dtyp == kDtypString || definition->dtyp == kDtypEnum)
            sig_db_mfree(definition->default_value.text);
        sig_db_mfree(definition);
        definition = next;
    }
}
} // namespace

TEST(FibexAttributeDefinitions, DefaultsChainInNameOrder)
{
    VFibexAttributeDefinitions definitions;
    definitions.DefineDefaults();
    attr_def* head = definitions.Chain();
    std::vector<std::string> names;
    for (attr_def* definition = head; definition; definition = definition->next)
        names.push_back(definition->name);
    EXPECT_EQ(names,
        (std::vector<std::string> { "BusType", "DefaultValue", "FibexID", "NotValidLowerLimit",
            "NotValidUpperLimit", "SubframeName" }));
    attr_def* busType = definitions.Find("BusType");
    ASSERT_NE(busType, nullptr);
    EXPECT_EQ(busType->obj, kObjDatabase);
    EXPECT_EQ(busType->dtyp, kDtypString);
    EXPECT_STREQ(busType->default_value.text, "Invalid");
    EXPECT_EQ(definitions.Find("bustype"), nullptr);
    attr_def* limit = definitions.LowerLimitDefinition();
    EXPECT_STREQ(limit->name, "NotValidLowerLimit");
    EXPECT_EQ(limit->obj, kObjSignal);
    EXPECT_EQ(limit->min, std::numeric_limits<double>::lowest());
    EXPECT_EQ(limit->max, std::numeric_limits<double>::max());
    EXPECT_STREQ(definitions.MessageIdDefinition()->name, "FibexID");
    EXPECT_EQ(definitions.MessageIdDefinition()->obj, kObjMessage);
    freeChain(head);
}

TEST(FibexAttributeDefinitions, LongNamesAreCutButFoundWhole)
{
    VFibexAttributeDefinitions definitions;
    std::string name(40, 'N');
    attr_def* definition = definitions.DefineNumber(name.c_str(), kObjSignal, kDtypInt, 3, 0, 10);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(std::string(definition->name), std::string(32, 'N'));
    EXPECT_EQ(definitions.Find(name.c_str()), definition);
    EXPECT_EQ(definitions.Find(std::string(32, 'N').c_str()), nullptr);
    attr_def* text = definitions.DefineText("T", kObjMessage, std::string(40, 'x').c_str());
    EXPECT_EQ(std::string(text->default_value.text), std::string(32, 'x'));
    freeChain(definitions.Chain());
    EXPECT_EQ(VFibexAttributeDefinitions().Chain(), nullptr);
}
