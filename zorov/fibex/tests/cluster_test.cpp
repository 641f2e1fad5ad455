// Cluster, controller and wake-up parameters.
#include "fibex_test_support.h"
#include "zorov/fibex/internal/cluster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace Fibex;
using fibextest::node;
using fibextest::parse;

namespace {

// Returns the file as plain text and not as a parsed document, so that a test can change single
// elements before parse() sees them. Each call reads the file again. If it cannot be opened the
// result is an empty string, not an exception.
std::string validClusterFile()
{
    std::ifstream file(fibextest::dataFile("two_clusters.xml"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The valid cluster of the test file with one element's text replaced, or removed for an empty text.
std::unique_ptr<XmlDocument> clusterWith(const std::string& element, const std::string& text)
{
    std::string file = validClusterFile();
    // The pattern takes the element name with its prefix, a start tag without attributes and a
    // content without child elements. regex_replace changes each match in the file, so other
    // clusters with the same element change too. A name that matches nothing leaves the text as it
    // was, so a row must spell the element just as the file does.
    std::regex pattern("<" + element + ">[^<]*</" + element + ">");
    // An empty text takes the tags away as well, so the reader meets an absent element and not an
    // empty one. With "31" for flexray:COLD-START-ATTEMPTS the whole element is written again
    // around the new number. The string serves as a regex format, where a $ would have a meaning
    // of its own.
    std::string replacement = text.empty() ? "" : "<" + element + ">" + text + "</" + element + ">";
    return parse(std::regex_replace(file, pattern, replacement));
}

// Goes by ID because the file holds several clusters and the Chassis one is not the first. The
// node belongs to the document, so callers keep the document in a variable for as long as they use
// the cluster.
XmlNode* chassis(const XmlDocument& document)
{
    return node(document, "//fx:CLUSTER[@ID='CL_FR1']");
}

} // namespace

// Holds the getters against the values in the file. Some return the value itself, others return a
// status and write the value through a pointer; for the latter, 0 goes with a value that was read.
// The last part repeats some of the checks on a copy.
TEST(FibexCluster, ReadsTheValidCluster)
{
    auto document = parse(validClusterFile());
    VFibexCluster cluster(chassis(*document));
    EXPECT_TRUE(cluster.IsValid());
    EXPECT_EQ(cluster.GetSpeed(), 10000000);
    EXPECT_FALSE(cluster.IsHighLowBitOrder());
    EXPECT_EQ(cluster.GetBitCountingPolicy(), 0);
    EXPECT_STREQ(cluster.GetProtocol(), "FlexRay");
    EXPECT_STREQ(cluster.GetID(), "CL_FR1");
    EXPECT_STREQ(cluster.GetShortName(), "Chassis");
    EXPECT_EQ(cluster.GetColdStartAttempts(), 8);
    EXPECT_EQ(cluster.GetMacroInitialOffset(), 11);
    EXPECT_DOUBLE_EQ(cluster.GetMaxInitializationError(), 2.5);
    // Starts at a number that is none of the medium codes tested here (0, 1 and 2), so the 0
    // expected below must have been written by the getter.
    int medium = 9;
    EXPECT_EQ(cluster.GetMedium(&medium), 0);
    EXPECT_EQ(medium, 0);
    unsigned short value = 0;
    // The file has no CAS-RX-LOW-MIN, which gives status 3. The getter writes its result all the
    // same: the variable goes from 0 to 65535, so a caller has to look at the status before using
    // the number.
    EXPECT_EQ(cluster.GetCasRxLowMin(&value), 3);
    EXPECT_EQ(value, 65535);
    EXPECT_EQ(cluster.GetMaxFrameLength(&value), 0);
    EXPECT_EQ(value, 254);
    double offsetMax = 0;
    EXPECT_EQ(cluster.GetOffsetCorrectionMax(&offsetMax), 1); // out of range, yet not tested
    // Status 1 still comes with the value from the file. The cluster also stays valid, as checked
    // above, so for this parameter only the status tells that the number is out of range.
    EXPECT_EQ(offsetMax, 400.0);
    const char* version = nullptr;
    EXPECT_EQ(cluster.GetProtocolVersion(&version), 0);
    EXPECT_STREQ(version, "2.1");

    IFibexWakeUp* wakeUp = cluster.GetWakeUp();
    ASSERT_NE(wakeUp, nullptr);
    EXPECT_EQ(wakeUp->GetWakeUpSymbolRxWindow(), 301);
    // Status 3 for a single wake-up parameter does not cost the cluster its wake-up object.
    // InvalidWakeUpIsDropped shows the opposite case, where a value makes the whole object
    // disappear.
    EXPECT_EQ(wakeUp->GetWakeUpSymbolTxLow(&value), 3);

    std::vector<std::string> references;
    // The references form a list linked through GetNext() that ends with null. The comparison
    // below covers the order as well as the IDs, so the list has to keep the order CH_A, CH_B,
    // CH_MISSING.
    for (IFibexChannelRefID* reference = cluster.GetFirstChannelRef(); reference;
         reference = reference->GetNext())
        references.push_back(reference->GetChannelRef());
    EXPECT_EQ(references, (std::vector<std::string> { "CH_A", "CH_B", "CH_MISSING" }));

    // Equal texts at different addresses show that the copy has channel references and a wake-up
    // object of its own and does not point into those of the original.
    VFibexCluster copy(cluster);
    EXPECT_STREQ(copy.GetShortName(), "Chassis");
    EXPECT_NE(copy.GetFirstChannelRef(), cluster.GetFirstChannelRef());
    // Looks at the second entry, since a copy that took over just the head of the list would pass
    // the checks on the first one.
    EXPECT_STREQ(copy.GetFirstChannelRef()->GetNext()->GetChannelRef(), "CH_B");
    ASSERT_NE(copy.GetWakeUp(), nullptr);
    EXPECT_NE(copy.GetWakeUp(), cluster.GetWakeUp());
    EXPECT_EQ(copy.GetBitCountingPolicy(), 0);
    EXPECT_TRUE(copy.IsValid());
}

// Each row changes one element of an otherwise valid cluster and looks at IsValid(). The rows with
// an empty text show which parameters may be absent: the sample clock, the offset correction
// maximum and the protocol version may, the cold start attempts and the macrotick may not.
TEST(FibexCluster, ParameterChecks)
{
    struct Case
    {
        const char* name;
        const char* element;
        // The row with 65538 guards against narrowing before the range check. Cut to 16 bits,
        // 65538 - 65536 gives 2, which lies within the valid range of 2 to 31, so the cluster
        // would wrongly pass.
        const char* text;
        bool valid;
    } cases[] = {
        { "cold start 31", "flexray:COLD-START-ATTEMPTS", "31", true },
        { "cold start 32", "flexray:COLD-START-ATTEMPTS", "32", false },
        { "cold start 1", "flexray:COLD-START-ATTEMPTS", "1", false },
        { "cold start missing", "flexray:COLD-START-ATTEMPTS", "", false },
        { "cold start over 16 bits", "flexray:COLD-START-ATTEMPTS", "65538", false },
        { "sample clock missing", "flexray:SAMPLE-CLOCK-PERIOD", "", true },
        { "sample clock 0.06", "flexray:SAMPLE-CLOCK-PERIOD", "0.06", false },
        { "offset correction max untested", "flexray:OFFSET-CORRECTION-MAX", "", true },
        { "macrotick missing", "flexray:MACROTICK", "", false },
        { "protocol version missing", "fx:PROTOCOL-VERSION", "", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto document = clusterWith(row.element, row.text);
        VFibexCluster cluster(chassis(*document));
        EXPECT_EQ(cluster.IsValid(), row.valid);
    }
    auto document = clusterWith("flexray:COLD-START-ATTEMPTS", "");
    // A missing 16-bit parameter reads as 65535, the same number GetCasRxLowMin writes for an
    // absent element. The getter has no status, so this number is the sign of absence.
    EXPECT_EQ(VFibexCluster(chassis(*document)).GetColdStartAttempts(), 65535);
    document = clusterWith("flexray:SAMPLE-CLOCK-PERIOD", "");
    double period = 0;
    // The table accepts a cluster without a sample clock, so IsValid() does not reveal that the
    // element is absent. The getter does, with status 3.
    EXPECT_EQ(VFibexCluster(chassis(*document)).GetSampleClockPeriod(&period), 3);
}

// Each checked parameter is valid at both ends of its range and invalid just outside them.
TEST(FibexCluster, ParameterRangeEnds)
{
    // Four texts around one range: low and high must be accepted, below and above refused. For
    // MINISLOT, 2 and 63 are valid while 1 and 64 are not.
    struct Range
    {
        const char* element;
        const char* below; // null: the range starts at 0
        const char* low;
        const char* high;
        const char* above;
    };
    // The refused texts lie close to the ends, by 1 for whole numbers and by a small fraction
    // elsewhere. The sample clock has 0.0124 against 0.0125 and 0.0501 against 0.05, so a reader
    // that rounds to two or three decimals would fail.
    const Range ranges[] = {
        { "flexray:COLD-START-ATTEMPTS", "1", "2", "31", "32" },
        { "flexray:ACTION-POINT-OFFSET", "0", "1", "63", "64" },
        { "flexray:MINISLOT", "1", "2", "63", "64" },
        { "flexray:MINISLOT-ACTION-POINT-OFFSET", "0", "1", "31", "32" },
        { "flexray:N-I-T", "1", "2", "767", "768" },
        { "flexray:SAMPLE-CLOCK-PERIOD", "0.0124", "0.0125", "0.05", "0.0501" },
        { "flexray:STATIC-SLOT", "3", "4", "659", "660" },
        { "flexray:SYMBOL-WINDOW", nullptr, "0", "139", "140" },
        { "flexray:T-S-S-TRANSMITTER", "2", "3", "15", "16" },
        { "flexray:LISTEN-NOISE", "1", "2", "16", "17" },
        { "flexray:MACRO-PER-CYCLE", "9", "10", "16000", "16001" },
        { "flexray:MAX-INITIALIZATION-ERROR", "-0.1", "0.0", "11.7", "11.71" },
        { "flexray:MAX-WITHOUT-CLOCK-CORRECTION-FATAL", "0", "1", "15", "16" },
        { "flexray:MAX-WITHOUT-CLOCK-CORRECTION-PASSIVE", "0", "1", "15", "16" },
        { "flexray:NETWORK-MANAGEMENT-VECTOR-LENGTH", nullptr, "0", "12", "13" },
        { "flexray:NUMBER-OF-MINISLOTS", nullptr, "0", "7994", "7995" },
        { "flexray:NUMBER-OF-STATIC-SLOTS", "1", "2", "1023", "1024" },
        { "flexray:OFFSET-CORRECTION-START", "10", "11", "15999", "16000" },
        { "flexray:PAYLOAD-LENGTH-STATIC", nullptr, "0", "127", "128" },
        { "flexray:SYNC-NODE-MAX", "1", "2", "15", "16" },
        { "flexray:MACRO-INITIAL-OFFSET", "0", "1", "37", "38" },
        { "flexray:CAS-RX-LOW-MAX", "66", "67", "99", "100" },
        { "flexray:CAS-RX-LOW-MIN", "28", "29", "44", "45" },
        { "flexray:BIT", "0.09", "0.1", "0.4", "0.41" },
        { "flexray:CYCLE", "9", "10", "16000", "16001" },
        { "flexray:CLUSTER-DRIFT-DAMPING", nullptr, "0", "5", "6" },
    };
    // Each value below starts from this unchanged text, so a bad value from one round cannot spoil
    // the next one.
    const std::string file = validClusterFile();
    // The test file has no CAS-RX-LOW-MIN: it goes in after CAS-RX-LOW-MAX.
    const std::string anchor = "</flexray:CAS-RX-LOW-MAX>";
    // If the anchor were absent, find() would return npos, and adding the anchor's length would
    // wrap round to a small offset. The element would then land near the start of the file and not
    // in the cluster.
    ASSERT_NE(file.find(anchor), std::string::npos);
    for (const Range& range : ranges) {
        const std::string element = range.element;
        const std::pair<const char*, bool> values[]
            = { { range.below, false }, { range.low, true }, { range.high, true }, { range.above, false } };
        for (const auto& value : values) {
            // The skip has to come before the trace text and the tag are built, because a null
            // pointer must not be appended to a std::string.
            if (!value.first)
                continue;
            SCOPED_TRACE(element + " = " + value.first);
            const std::string tagged = "<" + element + ">" + value.first + "</" + element + ">";
            std::string text;
            // Replacing works only on an element that the file has. For an absent one the regex
            // would match nothing, the text would stay valid, and the two refused values would be
            // reported as accepted.
            if (file.find("<" + element + ">") != std::string::npos) {
                text = std::regex_replace(file, std::regex("<" + element + ">[^<]*</" + element + ">"), tagged);
            } else {
                text = file;
                // Takes the first anchor in the file, so the first cluster with a CAS-RX-LOW-MAX
                // has to be CL_FR1 for the new element to reach the cluster under test.
                text.insert(text.find(anchor) + anchor.size(), tagged);
            }
            auto document = parse(text);
            VFibexCluster cluster(chassis(*document));
            EXPECT_EQ(cluster.IsValid(), value.second);
        }
    }
    // The static payload length at its last valid value sets the buffer length it gives.
    auto document = clusterWith("flexray:PAYLOAD-LENGTH-STATIC", "127");
    EXPECT_EQ(VFibexCluster(chassis(*document)).GetPayloadLengthStatic(), 127);
}

// Medium and bit counting policy are chosen by their text. OPTICAL gives medium 1, while the
// lower-case spelling and an absent element both give 2. For the policy, an absent element and
// SAWTOOTH both give 1, whereas the unchanged file gives 0.
TEST(FibexCluster, Codes)
{
    struct Case
    {
        const char* element;
        const char* text;
        // Both codes are expected in each row: changing one element must leave the other at 0, its
        // code in the unchanged file.
        int policy, medium;
    } cases[]
        = { { "fx:MEDIUM", "OPTICAL", 0, 1 }, { "fx:MEDIUM", "optical", 0, 2 }, { "fx:MEDIUM", "", 0, 2 },
              { "fx:BIT-COUNTING-POLICY", "", 1, 0 }, { "fx:BIT-COUNTING-POLICY", "SAWTOOTH", 1, 0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.element) + "=" + row.text);
        auto document = clusterWith(row.element, row.text);
        VFibexCluster cluster(chassis(*document));
        int medium = 9;
        // The status is not looked at, because these rows are about the code that is written.
        // Starting from 9, a getter that wrote nothing for an unknown text would be noticed.
        cluster.GetMedium(&medium);
        EXPECT_EQ(medium, row.medium);
        EXPECT_EQ(cluster.GetBitCountingPolicy(), row.policy);
    }
}

// A receive idle of 13 makes the cluster give up the whole wake-up object, so GetWakeUp() returns
// null. An absent transmit idle leaves it in place.
TEST(FibexCluster, InvalidWakeUpIsDropped)
{
    auto document = clusterWith("flexray:WAKE-UP-SYMBOL-RX-IDLE", "13");
    EXPECT_EQ(VFibexCluster(chassis(*document)).GetWakeUp(), nullptr);
    // The assignment frees the first document. That is allowed here because the cluster made from
    // it was a temporary that ended with the statement above.
    document = clusterWith("flexray:WAKE-UP-SYMBOL-TX-IDLE", "");
    EXPECT_NE(VFibexCluster(chassis(*document)).GetWakeUp(), nullptr);
    // A channel reference without an ID still makes a list entry, and its text is empty, not null.
    // The missing short name reads as an empty string too. With no parameters given, the cluster
    // cannot be valid.
    auto plain = parse(
        fibextest::fibex("<fx:CLUSTER><fx:CHANNEL-REFS><fx:CHANNEL-REF/></fx:CHANNEL-REFS></fx:CLUSTER>"));
    VFibexCluster bare(node(*plain, "//fx:CLUSTER"));
    ASSERT_NE(bare.GetFirstChannelRef(), nullptr);
    EXPECT_STREQ(bare.GetFirstChannelRef()->GetChannelRef(), "");
    EXPECT_EQ(bare.GetFirstChannelRef()->GetNext(), nullptr);
    EXPECT_STREQ(bare.GetShortName(), "");
    EXPECT_FALSE(bare.IsValid());
}

namespace {
// Gives enough settings for the controller to be valid whatever takes the place of %KEYS%.
// External rate correction, short name and single slot mode are left out on purpose, so that the
// test can check what they default to.
const char* const kController = "<fx:CONTROLLER ID=\"C1\">"
                                "<flexray:MAX-DYNAMIC-PAYLOAD-LENGTH>10</flexray:MAX-DYNAMIC-PAYLOAD-LENGTH>"
                                "<flexray:CLUSTER-DRIFT-DAMPING>1</flexray:CLUSTER-DRIFT-DAMPING>"
                                "<flexray:MAX-DRIFT>100</flexray:MAX-DRIFT>"
                                "<flexray:LATEST-TX>50</flexray:LATEST-TX>"
                                "<flexray:MICRO-PER-CYCLE>200000</flexray:MICRO-PER-CYCLE>"
                                "<flexray:OFFSET-CORRECTION-OUT>100</flexray:OFFSET-CORRECTION-OUT>"
                                "<flexray:RATE-CORRECTION-OUT>100</flexray:RATE-CORRECTION-OUT>"
                                "<flexray:DELAY-COMPENSATION-A>1</flexray:DELAY-COMPENSATION-A>"
                                "<flexray:DELAY-COMPENSATION-B>1</flexray:DELAY-COMPENSATION-B>"
                                "<flexray:WAKE-UP-PATTERN>33</flexray:WAKE-UP-PATTERN>"
                                "<flexray:ALLOW-HALT-DUE-TO-CLOCK>true</flexray:ALLOW-HALT-DUE-TO-CLOCK>"
                                "<flexray:ACCEPTED-STARTUP-RANGE>100</flexray:ACCEPTED-STARTUP-RANGE>"
                                "%KEYS%</fx:CONTROLLER>";

// Puts the keys in place of the six characters of %KEYS%. It works on a copy, so the template can
// be used again, and an empty string simply removes the placeholder.
std::string controller(const std::string& keys)
{
    std::string text = kController;
    return fibextest::fibex(text.replace(text.find("%KEYS%"), 6, keys));
}
} // namespace

// The key slots decide the usage code: 1 with both elements, 0 with the startup slot alone and 2
// with neither. With both given, the slot is the 7 of SYNC and not the 4 of STARTUP-SYNC.
TEST(FibexController, DefaultsAndKeySlots)
{
    struct Case
    {
        const char* name;
        const char* keys;
        int usage;
        int keyStatus;
        // The 99 in the last row is the number the loop starts with. With status 3, GetKeySlotID
        // leaves the variable alone, unlike GetCasRxLowMin of the cluster, which writes 65535.
        unsigned short slot;
    } cases[] = {
        { "both",
            "<flexray:KEY-SLOT-USAGE><flexray:STARTUP-SYNC>4</flexray:STARTUP-SYNC><flexray:SYNC>7"
            "</flexray:SYNC></flexray:KEY-SLOT-USAGE>",
            1, 0, 7 },
        { "startup only",
            "<flexray:KEY-SLOT-USAGE><flexray:STARTUP-SYNC>4</flexray:STARTUP-SYNC>"
            "</flexray:KEY-SLOT-USAGE>",
            0, 0, 4 },
        { "neither", "", 2, 3, 99 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto document = parse(controller(row.keys));
        // From here on the variable hides the function controller(), which is why the document has
        // to be parsed in the statement before.
        VFibexController controller(node(*document, "//fx:CONTROLLER"));
        EXPECT_TRUE(controller.IsValid());
        EXPECT_EQ(controller.GetKeySlotUsage(), row.usage);
        unsigned short slot = 99;
        EXPECT_EQ(controller.GetKeySlotID(&slot), row.keyStatus);
        EXPECT_EQ(slot, row.slot);
        EXPECT_EQ(controller.GetExternRateCorrection(), 0);
        EXPECT_STREQ(controller.GetShortName(), "");
        EXPECT_STREQ(controller.GetID(), "C1");
        EXPECT_TRUE(controller.GetAllowHaltDueToClock());
        EXPECT_FALSE(controller.GetSingleSlotEnabled());
        EXPECT_EQ(controller.GetNext(), nullptr);
    }
    auto document = parse(fibextest::fibex("<fx:CONTROLLER/>"));
    VFibexController empty(node(*document, "//fx:CONTROLLER"));
    // A missing ID is null, while a missing short name is an empty string in the rows above.
    // Callers have to test the ID before using it as text.
    EXPECT_EQ(empty.GetID(), nullptr);
    EXPECT_FALSE(empty.IsValid());
    // The setters work on an invalid controller as well: the values are kept although the element
    // holds nothing.
    empty.SetWakeUpChannel(2);
    empty.SetMacroInitialOffsetA(9);
    EXPECT_EQ(empty.GetWakeUpChannel(), 2);
    EXPECT_EQ(empty.GetMacroInitialOffsetA(), 9);
}
