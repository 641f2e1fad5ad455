// Readers of codings and compu methods, and of the XCP settings of frames.
#include "fibex_test_support.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/xcp.h"

#include <gtest/gtest.h>

#include <cmath>

using Fibex::XmlNode;

namespace {

// A document with one coding (and the units) inside the processing information.
std::string codingDocument(const std::string& coding)
{
    // U1 has both a short name and a display name, U2 has a short name alone. UnitNames relies on
    // this difference to see which of the two names is taken.
    return fibextest::fibex("<fx:PROCESSING-INFORMATION><ho:UNIT-SPEC><ho:UNITS>"
                            "<ho:UNIT ID=\"U1\"><ho:SHORT-NAME>deg</ho:SHORT-NAME>"
                            "<ho:DISPLAY-NAME>degC</ho:DISPLAY-NAME></ho:UNIT>"
                            "<ho:UNIT ID=\"U2\"><ho:SHORT-NAME>rpm</ho:SHORT-NAME></ho:UNIT>"
                            "</ho:UNITS></ho:UNIT-SPEC><fx:CODINGS><fx:CODING ID=\"C\">"
        + coding + "</fx:CODING></fx:CODINGS></fx:PROCESSING-INFORMATION>");
}

// Builds the list with a single method named M. The body follows the category and carries whatever
// a test needs there: scales, constraints or a unit reference.
std::string compuMethod(const std::string& category, const std::string& body)
{
    return "<ho:COMPU-METHODS><ho:COMPU-METHOD><ho:SHORT-NAME>M</ho:SHORT-NAME><ho:CATEGORY>" + category
        + "</ho:CATEGORY>" + body + "</ho:COMPU-METHOD></ho:COMPU-METHODS>";
}

// The numerator lists the offset first and the factor second, which stands for physical = offset +
// factor * internal. With "-40" and "0.5" an internal 255 becomes -40 + 127.5 = 87.5. Swapping the
// two arguments would still give a readable document, but with another scaling.
std::string coefficients(const char* offset, const char* factor)
{
    return std::string(
               "<ho:COMPU-INTERNAL-TO-PHYS><ho:COMPU-SCALES><ho:COMPU-SCALE><ho:COMPU-RATIONAL-COEFFS>"
               "<ho:COMPU-NUMERATOR><ho:V>")
        + offset + "</ho:V><ho:V>" + factor
        + "</ho:V></ho:COMPU-NUMERATOR></ho:COMPU-RATIONAL-COEFFS></ho:COMPU-SCALE></ho:COMPU-SCALES>"
          "</ho:COMPU-INTERNAL-TO-PHYS>";
}

// A null argument leaves the attribute or limit out altogether. This matters because a constraint
// without VALIDITY and one with a single limit are cases of their own in the tests. The group is
// either INTERNAL-CONSTRS or PHYS-CONSTRS.
std::string constraint(const char* group, const char* validity, const char* lower, const char* upper)
{
    std::string text = std::string("<ho:") + group + "><ho:SCALE-CONSTR";
    if (validity)
        text += std::string(" VALIDITY=\"") + validity + "\"";
    text += ">";
    if (lower)
        text += std::string("<ho:LOWER-LIMIT>") + lower + "</ho:LOWER-LIMIT>";
    if (upper)
        text += std::string("<ho:UPPER-LIMIT>") + upper + "</ho:UPPER-LIMIT>";
    return text + "</ho:SCALE-CONSTR></ho:" + group + ">";
}

// Keeps the document, the index over it and the coding node together. Members are destroyed in
// reverse order, so the document has to stay declared before the index, which is built on its
// root.
struct CodingFixture
{
    std::unique_ptr<Fibex::XmlDocument> document;
    Fibex::VFibexVersion version;
    std::unique_ptr<VFibexClusterIndex> index;
    XmlNode* coding = nullptr;

    explicit CodingFixture(const std::string& body)
        : document(fibextest::parse(codingDocument(body)))
    {
        index = std::make_unique<VFibexClusterIndex>(document->root(), version);
        // Enters the units into the index under their IDs, which is how a UNIT-REF to U1 or U2
        // finds its unit. Without this loop UnitNames would have nothing to resolve.
        for (XmlNode* unit : Fibex::SelectNodes(document->root(), "//ho:UNIT")) {
            std::string id;
            Fibex::SelectText(unit, "./@ID", id);
            index->units[id] = unit;
        }
        coding = fibextest::node(*document, "//fx:CODING");
    }
};

} // namespace

// A base type in PHYSICAL-TYPE is taken before one in CODED-TYPE, and ENCODING serves where no
// base type is given. In the row with both types the coded one comes first in the text, so the
// expected result shows that the kind of element decides and not its position.
TEST(FibexCodings, BaseDataType)
{
    struct Case
    {
        const char* name;
        std::string coding;
        bool found;
        // Whole numbers give 0, A_FLOAT32 gives 1 and A_FLOAT64 gives 2. From ENCODING alone,
        // IEEE-FLOATING-TYPE gives 1 and DSP-FRACTIONAL gives 2. The floating kinds are reported
        // as signed.
        std::uint32_t floatKind;
        bool isSigned;
    } cases[] = {
        { "physical unsigned 16", "<ho:PHYSICAL-TYPE ho:BASE-DATA-TYPE=\"A_UINT16\"/>", true, 0, false },
        { "physical double", "<ho:PHYSICAL-TYPE ho:BASE-DATA-TYPE=\"A_FLOAT64\"/>", true, 2, true },
        { "physical before coded",
            "<ho:CODED-TYPE ho:BASE-DATA-TYPE=\"A_UINT8\"/><ho:PHYSICAL-TYPE "
            "ho:BASE-DATA-TYPE=\"A_FLOAT32\"/>",
            true, 1, true },
        { "coded signed", "<ho:CODED-TYPE ho:BASE-DATA-TYPE=\"A_INT32\"/>", true, 0, true },
        { "encoding unsigned", "<ho:CODED-TYPE ENCODING=\"UNSIGNED\"/>", true, 0, false },
        { "encoding float", "<ho:CODED-TYPE ENCODING=\"IEEE-FLOATING-TYPE\"/>", true, 1, true },
        { "encoding fractional", "<ho:CODED-TYPE ENCODING=\"DSP-FRACTIONAL\"/>", true, 2, true },
        { "none", "<ho:CODED-TYPE/>", false, 0, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodingFixture fixture(row.coding);
        // Both variables start with values that the last row does not expect. A coding without any
        // type information must therefore reset them to 0 and false and not just return false.
        std::uint32_t floatKind = 9;
        bool isSigned = true;
        EXPECT_EQ(fixture.index->GetBaseDataType(fixture.coding, floatKind, isSigned), row.found);
        EXPECT_EQ(floatKind, row.floatKind);
        EXPECT_EQ(isSigned, row.isSigned);
    }
}

// BIT-LENGTH is taken before MIN-LENGTH, so 12 wins over 3, and the minimum length serves when
// there is no bit length. An absent length and a text that is not a number both give 0, so a
// caller cannot tell these two apart.
TEST(FibexCodings, CodedBitLength)
{
    const std::pair<std::string, std::uint32_t> cases[] = {
        { "<ho:CODED-TYPE><ho:BIT-LENGTH>12</ho:BIT-LENGTH><ho:MIN-LENGTH>3</ho:MIN-LENGTH></ho:CODED-TYPE>",
            12 },
        { "<ho:CODED-TYPE><ho:MIN-LENGTH>3</ho:MIN-LENGTH></ho:CODED-TYPE>", 3 },
        { "<ho:CODED-TYPE/>", 0 },
        { "<ho:CODED-TYPE><ho:BIT-LENGTH>many</ho:BIT-LENGTH></ho:CODED-TYPE>", 0 },
    };
    for (const auto& [coding, length] : cases) {
        SCOPED_TRACE(coding);
        CodingFixture fixture(coding);
        EXPECT_EQ(fixture.index->GetCodedBitLength(fixture.coding), length);
    }
}

// The IDENTICAL method comes first in the document, yet the LINEAR one is returned. The search
// therefore must not stop at the first method it could use.
TEST(FibexCodings, LinearIsPreferredToIdentical)
{
    CodingFixture fixture(
        "<ho:COMPU-METHODS><ho:COMPU-METHOD><ho:CATEGORY>IDENTICAL</ho:CATEGORY></ho:COMPU-METHOD>"
        "<ho:COMPU-METHOD><ho:SHORT-NAME>Lin</ho:SHORT-NAME><ho:CATEGORY>LINEAR</ho:CATEGORY>"
        "</ho:COMPU-METHOD></ho:COMPU-METHODS>");
    std::int32_t category = -1;
    XmlNode* method = fixture.index->FindCompuMethod(fixture.coding, category);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(category, 1);
    std::string name;
    // Reads the name of the returned node, since the category alone would not show that the node
    // and the code belong to the same method.
    Fibex::ReadOwnNameItem(method, name, Fibex::kFibexShortName);
    EXPECT_EQ(name, "Lin");

    CodingFixture identical(compuMethod("IDENTICAL", ""));
    EXPECT_NE(identical.index->FindCompuMethod(identical.coding, category), nullptr);
    EXPECT_EQ(category, 0);
    CodingFixture other(compuMethod("TEXTTABLE", ""));
    // A text table is neither linear nor identical, so nothing is found and the category keeps its
    // old value, here 7. Callers must test the returned node and not the category.
    category = 7;
    EXPECT_EQ(other.index->FindCompuMethod(other.coding, category), nullptr);
    EXPECT_EQ(category, 7);
    // A null coding is allowed and finds nothing, so a caller can pass on the result of a failed
    // look-up.
    EXPECT_EQ(other.index->FindCompuMethod(nullptr, category), nullptr);
}

// Internal limits go through the scaling: with offset -40 and factor 0.5, 0 becomes -40 and 255
// becomes 87.5. With offset 1 and factor 2, the limits 1 and 3 become 3 and 7. Physical limits are
// returned unchanged. A constraint without VALIDITY counts as valid.
TEST(FibexCodings, PhysicalLimits)
{
    struct Case
    {
        const char* name;
        // In the row with just a lower physical limit, the complete internal constraint of 0 to 9
        // is not used in its place. An incomplete physical constraint thus ends the search without
        // a result.
        std::string body;
        bool found;
        double minimum;
        double maximum;
    } cases[] = {
        { "internal limits converted",
            coefficients("-40", "0.5") + constraint("INTERNAL-CONSTRS", "VALID", "0", "255"), true, -40,
            87.5 },
        { "internal without validity",
            coefficients("1", "2") + constraint("INTERNAL-CONSTRS", nullptr, "1", "3"), true, 3, 7 },
        { "physical as they stand",
            coefficients("-40", "0.5") + constraint("PHYS-CONSTRS", "VALID", "-5", "5"), true, -5, 5 },
        { "physical with a lower limit only",
            constraint("PHYS-CONSTRS", "VALID", "-5", nullptr)
                + constraint("INTERNAL-CONSTRS", "VALID", "0", "9"),
            false, 0, 0 },
        { "only not-valid constraints", constraint("PHYS-CONSTRS", "NOT-VALID", "0", "1"), false, 0, 0 },
        { "no constraints", coefficients("0", "1"), false, 0, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodingFixture fixture(compuMethod("LINEAR", row.body));
        std::int32_t category = -1;
        XmlNode* method = fixture.index->FindCompuMethod(fixture.coding, category);
        // Stops the row here, because the limits are read from this node and a null one would say
        // nothing about them.
        ASSERT_NE(method, nullptr);
        double minimum = 0.0;
        double maximum = 0.0;
        EXPECT_EQ(fixture.index->GetPhysicalLimits(method, minimum, maximum), row.found);
        EXPECT_DOUBLE_EQ(minimum, row.minimum);
        EXPECT_DOUBLE_EQ(maximum, row.maximum);
    }
}

// The call delivers two things at once, the scaling of the method and the range marked NOT-VALID.
// A physical range is taken as it stands and before an internal one; the latter is converted, so
// 254 and 255 with factor 0.5 become 127 and 127.5.
TEST(FibexCodings, NotValidRange)
{
    struct Case
    {
        const char* name;
        const char* category;
        std::string body;
        // True does not mean that there is a range. A linear method without a NOT-VALID constraint
        // still returns true for its scaling, with the range left at 0 to 0. An identical method
        // without one has nothing to deliver and returns false.
        bool found;
        double offset, factor, lower, upper;
    } cases[] = {
        { "internal converted", "LINEAR",
            coefficients("0", "0.5") + constraint("INTERNAL-CONSTRS", "NOT-VALID", "254", "255"), true, 0,
            0.5, 127, 127.5 },
        { "physical as it stands", "LINEAR",
            coefficients("1", "2") + constraint("PHYS-CONSTRS", "NOT-VALID", "3", "4")
                + constraint("INTERNAL-CONSTRS", "NOT-VALID", "100", "200"),
            true, 1, 2, 3, 4 },
        { "linear without one", "LINEAR", coefficients("1", "2"), true, 1, 2, 0, 0 },
        { "identical keeps the scaling", "IDENTICAL", constraint("INTERNAL-CONSTRS", "NOT-VALID", "7", "8"),
            true, 9, 9, 7, 8 },
        { "identical without one", "IDENTICAL", "", false, 9, 9, 0, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodingFixture fixture(compuMethod(row.category, row.body));
        std::int32_t category = -1;
        XmlNode* method = fixture.index->FindCompuMethod(fixture.coding, category);
        ASSERT_NE(method, nullptr);
        // The 9 is what the identical rows expect back: such a method must leave offset and factor
        // alone. Callers therefore have to set both before the call.
        double offset = 9;
        double factor = 9;
        double lower = 0;
        double upper = 0;
        EXPECT_EQ(fixture.index->GetNotValidRange(method, category, offset, factor, lower, upper), row.found);
        EXPECT_DOUBLE_EQ(offset, row.offset);
        EXPECT_DOUBLE_EQ(factor, row.factor);
        EXPECT_DOUBLE_EQ(lower, row.lower);
        EXPECT_DOUBLE_EQ(upper, row.upper);
    }
    CodingFixture fixture(compuMethod("LINEAR", ""));
    double value = 0;
    // Category 2 is neither of the codes FindCompuMethod gives in these tests, 0 and 1, so the
    // call must refuse it. One variable can serve for the four results because none of them is
    // looked at.
    EXPECT_FALSE(fixture.index->GetNotValidRange(fixture.coding, 2, value, value, value, value));
}

// The display name is taken first, so U1 gives degC and not deg. U2 has none and falls back to its
// short name. A reference to an unknown unit and a method without a reference both count as no
// unit.
TEST(FibexCodings, UnitNames)
{
    const std::pair<std::string, const char*> cases[] = {
        { "<ho:UNIT-REF ID-REF=\"U1\"/>", "degC" },
        { "<ho:UNIT-REF ID-REF=\"U2\"/>", "rpm" },
        { "<ho:UNIT-REF ID-REF=\"U9\"/>", nullptr },
        { "", nullptr },
    };
    for (const auto& [reference, unit] : cases) {
        SCOPED_TRACE(reference);
        CodingFixture fixture(compuMethod("LINEAR", reference));
        std::int32_t category = -1;
        XmlNode* method = fixture.index->FindCompuMethod(fixture.coding, category);
        // Begins with a leftover text to show that a failed look-up empties the string. A caller
        // that ignores the return value then gets no unit instead of the previous one.
        std::string text = "old";
        EXPECT_EQ(fixture.index->GetUnitName(method, text), unit != nullptr);
        EXPECT_EQ(text, unit ? unit : "");
    }
}

// The scales are returned as nodes without regard to their content, so two empty COMPU-SCALE
// elements count as two. The pointer to the method is optional; the later calls leave it out.
TEST(FibexCodings, TextTable)
{
    CodingFixture fixture(compuMethod("TEXTTABLE",
        "<ho:COMPU-INTERNAL-TO-PHYS><ho:COMPU-SCALES><ho:COMPU-SCALE/><ho:COMPU-SCALE/></ho:COMPU-SCALES>"
        "</ho:COMPU-INTERNAL-TO-PHYS>"));
    std::vector<XmlNode*> scales;
    XmlNode* method = nullptr;
    ASSERT_TRUE(fixture.index->FindTextTable(fixture.coding, scales, &method));
    EXPECT_EQ(scales.size(), 2u);
    EXPECT_NE(method, nullptr);
    // A linear method is not taken for a text table, and a null coding is refused in the same way
    // as by FindCompuMethod.
    CodingFixture linear(compuMethod("LINEAR", ""));
    EXPECT_FALSE(linear.index->FindTextTable(linear.coding, scales));
    EXPECT_FALSE(linear.index->FindTextTable(nullptr, scales));
}

// The accepted words are matched by spelling, not without regard to case: yes and TRUE are read,
// but YES is refused. A refused text gives status 3, as an absent setting does, so the status
// cannot tell the two apart.
TEST(FibexXcp, FrameTypeExtensionBooleans)
{
    struct Case
    {
        const char* text;
        int status;
        bool value;
    } cases[] = {
        { "True", 0, true },
        { "yes", 0, true },
        { "1", 0, true },
        { "TRUE", 0, true },
        { "No", 0, false },
        { "FALSE", 0, false },
        { "YES", 3, false },
        { "on", 3, false },
        { "", 3, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // The text goes between the tags, so the row with an empty text makes an empty
        // CONCATENATION element and not an absent one.
        auto document = fibextest::parse(fibextest::fibex(
            std::string("<fx:FRAME ID=\"F\"><fx:MANUFACTURER-EXTENSION><FRAME-TYPE-EXTENSION "
                        "ID=\"XCP-PROTOCOL-SETTINGS\">"
                        "<TRANSPORT-LAYER-SETTINGS><NAX>5</NAX><CONCATENATION>")
            + row.text
            + "</CONCATENATION></TRANSPORT-LAYER-SETTINGS></FRAME-TYPE-EXTENSION></fx:MANUFACTURER-EXTENSION>"
              "</fx:FRAME>"));
        auto extension = Fibex::ReadXcpFrameExtension(fibextest::node(*document, "//fx:FRAME"));
        ASSERT_NE(extension, nullptr);
        IXCPFrameTypeExtension* type = extension->GetFrameTypeExtension();
        ASSERT_NE(type, nullptr);
        bool value = false;
        EXPECT_EQ(type->GetConcatenation(&value), row.status);
        EXPECT_EQ(value, row.value);
        unsigned nax = 0;
        // NAX stands beside CONCATENATION in the same settings. It must read as 5 in each row, so
        // a word that is refused there does not affect its neighbours.
        EXPECT_EQ(type->GetNax(&nax), 0);
        EXPECT_EQ(nax, 5u);
        // Without DAQ-CONFIG the configuration holds nothing.
        IXCPDAQConfiguration* daq = type->GetDAQConfiguration();
        // The configuration object is there even without its element, so a caller may go on to its
        // getters. These report the absence: status 3 with the variable left at 7 for the timeout,
        // and null for the PID type.
        ASSERT_NE(daq, nullptr);
        unsigned timeout = 7;
        EXPECT_EQ(daq->GetDaqTimeout(&timeout), 3);
        EXPECT_EQ(timeout, 7u);
        EXPECT_EQ(daq->GetPidType(), nullptr);
        double unit = 0;
        // The timestamp object is reached without a null check, which relies on the configuration
        // supplying one even when nothing was given.
        EXPECT_EQ(daq->GetTimestamp()->GetUnit(&unit), 3);
    }
}

TEST(FibexXcp, EachFrameTypeSettingIsPresentOnlyWhenGiven)
{
    // One setting at a time: its getter finds it, every other getter reports it absent.
    const char* const settings[5] = { "<TRANSPORT-LAYER-SETTINGS><NAX>5</NAX></TRANSPORT-LAYER-SETTINGS>",
        "<TRANSPORT-LAYER-SETTINGS><ALIGNMENT-BIT-BASED>16</ALIGNMENT-BIT-BASED></TRANSPORT-LAYER-SETTINGS>",
        "<TRANSPORT-LAYER-SETTINGS><CONCATENATION>yes</CONCATENATION></TRANSPORT-LAYER-SETTINGS>",
        "<TRANSPORT-LAYER-SETTINGS><PACKET-COUNTER>1</PACKET-COUNTER></TRANSPORT-LAYER-SETTINGS>",
        "<PROTOCOL-LAYER-SETTINGS><IS-HIGH-LOW-BYTE-ORDER>true</IS-HIGH-LOW-BYTE-ORDER></PROTOCOL-LAYER-SETTINGS>" };
    // The same index selects the XML given, the status expected to be 0 and the value expected to
    // be set. The settings and the getters below must therefore stay in the same order.
    for (int given = 0; given < 5; ++given) {
        SCOPED_TRACE(settings[given]);
        auto document = fibextest::parse(fibextest::fibex(
            std::string("<fx:FRAME ID=\"F\"><fx:MANUFACTURER-EXTENSION><FRAME-TYPE-EXTENSION "
                        "ID=\"XCP-PROTOCOL-SETTINGS\">")
            + settings[given] + "</FRAME-TYPE-EXTENSION></fx:MANUFACTURER-EXTENSION></fx:FRAME>"));
        auto extension = Fibex::ReadXcpFrameExtension(fibextest::node(*document, "//fx:FRAME"));
        ASSERT_NE(extension, nullptr);
        IXCPFrameTypeExtension* type = extension->GetFrameTypeExtension();
        ASSERT_NE(type, nullptr);
        unsigned nax = 0;
        int alignment = 0;
        bool concatenation = false;
        bool counter = false;
        bool highLow = false;
        // The five getters run once, from left to right, before anything is compared. Each has its
        // own variable starting at zero or false, so a getter that reads a foreign element or
        // writes on absence shows up in the checks below.
        const int status[5] = { type->GetNax(&nax), type->GetAlignmentBitBased(&alignment),
            type->GetConcatenation(&concatenation), type->GetPacketCounter(&counter),
            type->IsHighLowByteOrder(&highLow) };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(status[i], i == given ? 0 : 3) << i;
        EXPECT_EQ(nax, given == 0 ? 5u : 0u);
        EXPECT_EQ(alignment, given == 1 ? 16 : 0);
        EXPECT_EQ(concatenation, given == 2);
        EXPECT_EQ(counter, given == 3);
        EXPECT_EQ(highLow, given == 4);
    }
}

// S1 and S3 carry an XCP element and S2 does not, so the list has two entries and goes straight
// from S1 to S3. The frame's own extension has another ID and is not taken as a frame type
// extension.
TEST(FibexXcp, FrameExtensionWithSubFrames)
{
    auto document = fibextest::parse(fibextest::fibex(
        "<fx:FRAME ID=\"F\"><fx:MULTIPLEXERS><fx:MULTIPLEXER><fx:DATA><fx:SUB-FRAMES>"
        "<fx:SUB-FRAME ID=\"S1\"><fx:SWITCH-CODE>2</fx:SWITCH-CODE>"
        "<fx:MANUFACTURER-EXTENSION><XCP><DAQ-NUMBER>4</DAQ-NUMBER><ODT-NUMBER>1</ODT-NUMBER></XCP>"
        "</fx:MANUFACTURER-EXTENSION></fx:SUB-FRAME>"
        "<fx:SUB-FRAME ID=\"S2\"><fx:SWITCH-CODE>3</fx:SWITCH-CODE></fx:SUB-FRAME>"
        "<fx:SUB-FRAME ID=\"S3\"><fx:MANUFACTURER-EXTENSION><XCP><DAQ-NUMBER>x</DAQ-NUMBER></XCP>"
        "</fx:MANUFACTURER-EXTENSION></fx:SUB-FRAME>"
        "</fx:SUB-FRAMES></fx:DATA></fx:MULTIPLEXER></fx:MULTIPLEXERS>"
        "<fx:MANUFACTURER-EXTENSION><FRAME-TYPE-EXTENSION "
        "ID=\"OTHER\"/></fx:MANUFACTURER-EXTENSION></fx:FRAME>"));
    auto extension = Fibex::ReadXcpFrameExtension(fibextest::node(*document, "//fx:FRAME"));
    ASSERT_NE(extension, nullptr);
    // The extension as a whole exists because of the sub-frames, while its frame type part is
    // null. Callers have to check the two separately.
    EXPECT_EQ(extension->GetFrameTypeExtension(), nullptr);
    IXCPSubFrameExtension* first = extension->GetFirstSubFrameExtension();
    ASSERT_NE(first, nullptr);
    unsigned value = 0;
    EXPECT_EQ(first->GetSwitchCode(&value), 0);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(first->GetDaqNumber(&value), 0);
    EXPECT_EQ(value, 4u);
    EXPECT_EQ(first->GetOdtNumber(&value), 0);
    EXPECT_EQ(value, 1u);
    IXCPSubFrameExtension* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    // S3 has no SWITCH-CODE, which gives status 3, but it stays in the list: the XCP element makes
    // the entry, not the switch code.
    EXPECT_EQ(second->GetSwitchCode(&value), 3);
    // The text x is no number, yet the status is 0 and the value 0. For this number the presence
    // of the element sets the status, whereas an unreadable CONCATENATION gives 3.
    EXPECT_EQ(second->GetDaqNumber(&value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(second->GetNext(), nullptr);
    // Both readers accept a null node and answer null, so a failed node search can be passed
    // straight on.
    EXPECT_EQ(Fibex::ReadXcpFrameExtension(nullptr), nullptr);
    EXPECT_EQ(Fibex::ReadXcpEcuExtension(nullptr, {}), nullptr);
}
