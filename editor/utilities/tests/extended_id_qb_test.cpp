/*
 * Pins the layout, range checks and validation texts of an identifier that packs four fields into
 * 29 bits: from the top, priority (3 bits), parameter id (13), reserved (5) and source id (8).
 * Values are built through the setters and read back through SetExtId and the getters. Bad input
 * is then tried in both ways it can be refused: a setter raises an assertion, while a Validate
 * function returns a code.
 */
#include "editor/utilities/extended_id_qb.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Priority starts at bit 26, the parameter id at bit 13, reserved at bit 8 and the source id at
// bit 0. For the second row, 3 << 26 is 0x0C000000, 0x123 << 13 is 0x246000, and adding 0x45 gives
// 0x0C246045. The first row holds each field's maximum and so fills all 29 bits.
TEST(ExtendedIdQb, PacksTheFields)
{
    struct Case
    {
        int priority;
        int paramId;
        int reserved;
        int sourceId;
        int id;
    };
    const Case cases[] = {
        { 7, 8191, 31, 255, 0x1FFFFFFF },
        { 3, 0x123, 0, 0x45, 0x0C246045 },
        { 0, 0, 0, 0, 0 },
        { 1, 1, 1, 1, 0x04002101 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ExtendedIdQb id;
        id.SetPriority(c.priority);
        id.SetParamId(c.paramId);
        id.SetReserved(c.reserved);
        id.SetSourceId(c.sourceId);
        EXPECT_EQ(id.GetExtId(), c.id);

        // A second object reads the packed number, so the getters are checked without relying on
        // state left by the setters.
        ExtendedIdQb read;
        read.SetExtId(c.id);
        EXPECT_EQ(read.GetPriority(), c.priority);
        EXPECT_EQ(read.GetParamId(), c.paramId);
        EXPECT_EQ(read.GetReserved(), c.reserved);
        EXPECT_EQ(read.GetSourceId(), c.sourceId);
    }
}

TEST(ExtendedIdQb, SetterChangesOnlyItsField)
{
    ExtendedIdQb id;
    id.SetExtId(0x0C246045);
    // Only bits 26 to 28 move: 3 << 26 (0x0C000000) becomes 6 << 26 (0x18000000), and the lower 26
    // bits stay 0x246045.
    id.SetPriority(6);
    EXPECT_EQ(id.GetExtId(), 0x18246045);
    id.SetSourceId(0);
    EXPECT_EQ(id.GetExtId(), 0x18246000);
    id.SetReserved(31);
    EXPECT_EQ(id.GetParamId(), 0x123);
    EXPECT_EQ(id.GetPriority(), 6);
}

TEST(ExtendedIdQb, OutOfRangeRaisesTheAssertion)
{
    struct Case
    {
        const char* expression;
        void (ExtendedIdQb::*setter)(int);
        int value;
        // The line number is part of the expected message text, so these strings must match what
        // the assertion reports for each check.
        const char* line;
    };
    const Case cases[] = {
        { "cMinExtId <= extId", &ExtendedIdQb::SetExtId, -1, "194" },
        { "extId <= cMaxExtId", &ExtendedIdQb::SetExtId, 0x20000000, "195" },
        { "cMinPrio <= nPrio", &ExtendedIdQb::SetPriority, -1, "53" },
        { "nPrio <= cMaxPrio", &ExtendedIdQb::SetPriority, 8, "54" },
        { "cMinParamId <= nParamId", &ExtendedIdQb::SetParamId, -1, "90" },
        { "nParamId <= cMaxQbExtendedParamId", &ExtendedIdQb::SetParamId, 8192, "91" },
        { "cMinSourceId <= nSourceId", &ExtendedIdQb::SetSourceId, -1, "135" },
        { "nSourceId <= cMaxSourceId", &ExtendedIdQb::SetSourceId, 256, "136" },
        { "cMinReservedVal <= nReserved", &ExtendedIdQb::SetReserved, -1, "172" },
        { "nReserved <= cMaxReservedVal", &ExtendedIdQb::SetReserved, 32, "173" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        platform::ui::ScriptedUi ui;
        ExtendedIdQb id;
        // A non-zero starting value makes it visible that a refused setter leaves the whole
        // identifier as it was.
        id.SetExtId(0x0C246045);
        EXPECT_THROW((id.*c.setter)(c.value), VSgbAssertException);
        EXPECT_EQ(id.GetExtId(), 0x0C246045);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find(std::string("\nFile: utilities\\ExtendedIdQb\nLine: ") + c.line
                      + "\n\nExpression: " + c.expression + "\n"),
            std::string::npos);
    }
}

TEST(ExtendedIdQb, Validation)
{
    struct Case
    {
        const char* name;
        VValidationResult result;
        int code;
    };
    const Case cases[] = {
        { "parameter id 8192", ValidateParamId(8192), 147 },
        { "parameter id 8191", ValidateParamId(8191), 0 },
        { "source id -1", ValidateSourceId(static_cast<unsigned long>(-1)), 148 },
        { "source id 255", ValidateSourceId(255), 0 },
        { "priority 8", ValidatePriority(8), 146 },
        { "priority 7", ValidatePriority(7), 0 },
        { "reserved 32", ValidateReserved(32), 149 },
        { "reserved 31", ValidateReserved(31), 0 },
        { "extended id 0x20000000", ValidateExtId(0x20000000), 150 },
        { "extended id 0x1FFFFFFF", ValidateExtId(0x1FFFFFFF), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.Code(), c.code);
    }
    EXPECT_EQ(ValidatePriority(9).GetExplanation(false, true),
        "A valid entry for the value range of a Priority: '0x0' <= Priority <= '0x7'");
}

} // namespace
} // namespace editor
