// The telemetry pipe's channel data: names and values, skipped elements, and bad messages.
#include "trelliq/simulator/telemetry_data.h"

#include <gtest/gtest.h>

namespace {

namespace msg = simrunner::Message;

// Checks how telemetry messages turn into channel values, first from JSON text and then from a raw
// message record. This helper builds such a record as a view of the caller's string: cursor and
// end point into body, so the string must outlive the record. For an empty body the two pointers
// keep their defaults. The tests pass a values map in and look at both the returned flag and what
// the map holds afterwards.
msg::Record record(std::uint16_t type, const std::string& body)
{
    msg::Record r;
    r.type = type;
    r.length = static_cast<std::uint32_t>(body.size());
    if (!body.empty()) {
        r.cursor = reinterpret_cast<const std::uint8_t*>(body.data());
        r.end = r.cursor + body.size();
    }
    return r;
}

TEST(TelemetryDataTest, ValuesAccumulateAndBadElementsAreSkipped)
{
    Zdm::ChannelValues values;
    // Of the four elements just RPM is taken: Gear has a text value, the third has no name and 7
    // is no object. One good element is enough for true.
    EXPECT_TRUE(Zdm::parseChannelData(R"({"cd":[{"n":"RPM","v":3000},{"n":"Gear","v":"3"},{"v":1},7]})", values));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[vork::String("RPM")], 3000);
    EXPECT_TRUE(Zdm::parseChannelData(R"({"cd":[{"n":"Speed","v":12.5}]})", values));
    EXPECT_EQ(values.size(), 2u) << "the second message adds to the first";
    EXPECT_FALSE(Zdm::parseChannelData(R"({"cd":[]})", values));
    EXPECT_FALSE(Zdm::parseChannelData(R"({"cd":{}})", values));
    EXPECT_FALSE(Zdm::parseChannelData("not json", values));
    // The three failed calls left the earlier values in place.
    EXPECT_EQ(values.size(), 2u);
}

TEST(TelemetryDataTest, MessagesOfOtherTypesOrWithoutNulThrow)
{
    Zdm::ChannelValues values;
    // The NUL ends the JSON text. The tail after it is not JSON, so success shows that parsing
    // stops at the NUL.
    const std::string good = std::string(R"({"cd":[{"n":"A","v":1}]})") + '\0' + "ignored";
    EXPECT_TRUE(Zdm::handleChannelMessage(record(0, good), values));
    EXPECT_THROW(Zdm::handleChannelMessage(record(0, ""), values), msg::RecordExceptionRead);
    EXPECT_THROW(Zdm::handleChannelMessage(record(0, "{}"), values), msg::RecordExceptionRead);
    try {
        Zdm::handleChannelMessage(record(1, good), values);
        // Reached only when the call did not throw.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown message ID");
    }
}

TEST(TelemetryDataTest, AnElementNeedsATextNameAndANumberValue)
{
    struct Case
    {
        const char* name;
        const char* element;
        bool taken;
    };
    const Case cases[] = {
        { "text name, number value", R"({"n":"A","v":2})", true },
        { "number name", R"({"n":5,"v":2})", false },
        { "no name", R"({"v":2})", false },
        { "no value", R"({"n":"A"})", false },
        { "text value", R"({"n":"A","v":"2"})", false },
        { "not an object", "7", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zdm::ChannelValues values;
        // With a single element in the array, the returned flag tells whether that element was
        // taken.
        EXPECT_EQ(Zdm::parseChannelData(std::string(R"({"cd":[)") + c.element + "]}", values), c.taken);
        EXPECT_EQ(values.size(), c.taken ? 1u : 0u);
    }
}

} // namespace
