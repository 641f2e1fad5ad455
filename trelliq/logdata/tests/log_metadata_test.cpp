#include "trelliq/logdata/log_metadata.h"

#include <gtest/gtest.h>

#include "vork/xml/xml_serializer.h"

namespace {

using zdm::LogMetadata;

/// Names of the child elements of the element at key, in order.
std::vector<std::string> childNames(LogMetadata& metadata, const char* key)
{
    std::vector<std::string> names;
    vork::DomElement* element = metadata.root().findElementByPath(key);
    if (element == nullptr)
        return names;
    for (const auto& node : element->children())
        if (const vork::DomElement* child = node->asElement())
            names.push_back(vork::toUtf8(child->name()));
    return names;
}

TEST(LogMetadata, TemplateHasEveryGroupAndFieldInOrder)
{
    LogMetadata metadata;
    metadata.applyTemplate();
    ASSERT_NE(metadata.userGroup(), nullptr);
    ASSERT_NE(metadata.detailsGroup(), nullptr);
    EXPECT_EQ(childNames(metadata, "notes/main"),
        std::vector<std::string>({ "dates", "details", "weather", "logger", "log", "application", "user" }));
    EXPECT_EQ(childNames(metadata, "notes/main/logger"),
        std::vector<std::string>(
            { "type", "name", "serial", "version", "life_timer", "odometer_km", "boot_version" }));
    EXPECT_EQ(childNames(metadata, "notes/main/details").size(), 13u);
    EXPECT_EQ(childNames(metadata, "notes/main/weather").size(), 9u);
    EXPECT_TRUE(childNames(metadata, "notes/main/user").empty());
    EXPECT_EQ(metadata.detailsGroup()->name(), vork::String("details"));
    EXPECT_EQ(metadata.userGroup()->name(), vork::String("user"));
    EXPECT_EQ(childNames(metadata, "notes/main/dates"), std::vector<std::string>({ "logged", "created", "modified" }));
    EXPECT_EQ(childNames(metadata, "notes/main/log"), std::vector<std::string>({ "run_time", "total_samples" }));
    EXPECT_EQ(childNames(metadata, "notes/main/application"), std::vector<std::string>({ "name", "version" }));
    // Only the weather conditions name an enumeration; fields of a quantity carry it and its unit.
    const auto attributeOf = [&metadata](const char* key, const char* name) {
        bool found = false;
        const vork::String text = metadata.root().findElementByPath(key)->attribute(name, &found);
        return found ? vork::toUtf8(text) : std::string("(none)");
    };
    EXPECT_EQ(attributeOf("notes/main/weather/conditions", "enum"), "WeatherConditions");
    EXPECT_EQ(attributeOf("notes/main/weather/other", "enum"), "(none)");
    EXPECT_EQ(attributeOf("notes/main/weather/air_temp", "quantity"), "temperature");
    EXPECT_EQ(attributeOf("notes/main/weather/air_temp", "unit"), "C");
    EXPECT_EQ(attributeOf("notes/main/weather/conditions", "quantity"), "(none)");

    vork::String xml;
    metadata.toXml(xml);
    EXPECT_TRUE(xml.StartsWith("<?xml"));
    EXPECT_EQ(xml.Find("value="), wxNOT_FOUND);
    EXPECT_NE(xml.Find("name=\"Odometer [km]\""), wxNOT_FOUND);
    EXPECT_NE(xml.Find("enum=\"WeatherConditions\""), wxNOT_FOUND);

    // Applying the template again adds nothing.
    metadata.applyTemplate();
    vork::String again;
    metadata.toXml(again);
    EXPECT_EQ(again, xml);
}

TEST(LogMetadata, WrittenTextHasOneElementALineIndentedTwoSpacesALevel)
{
    LogMetadata metadata;
    metadata.applyTemplate();
    metadata.setValue("notes/main/details/driver", "A");
    vork::String written;
    metadata.toXml(written);
    const std::string xml = vork::toUtf8(written);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                             "<notes>\n"
                             "  <main>\n"
                             "    <dates name=\"Dates\">\n"
                             "      <logged name=\"Logged\"/>\n";
    const std::string tail = "    <user name=\"User\"/>\n"
                             "  </main>\n"
                             "</notes>\n";
    EXPECT_EQ(xml.substr(0, head.size()), head);
    ASSERT_GE(xml.size(), tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    EXPECT_NE(xml.find("\n    </dates>\n    <details name=\"Details\">\n"), std::string::npos);
    EXPECT_NE(xml.find("\n      <driver name=\"Driver\" value=\"A\"/>\n"), std::string::npos);
}

TEST(LogMetadata, ValuesOnlyAtTemplateKeys)
{
    LogMetadata metadata;
    metadata.applyTemplate();
    vork::String before;
    metadata.toXml(before);
    EXPECT_FALSE(metadata.setValue("notes/main/details/codriver", "B"));
    vork::String after;
    metadata.toXml(after);
    EXPECT_EQ(after, before);

    EXPECT_TRUE(metadata.setValue("notes/main/details/driver", "A"));
    EXPECT_EQ(metadata.value("notes/main/details/driver"), "A");
    EXPECT_EQ(metadata.value("notes/main/details/codriver"), "");

    metadata.setTotalSamples(0);
    EXPECT_EQ(metadata.value("notes/main/log/total_samples"), "0");
    metadata.setTotalSamples(1234567);
    EXPECT_EQ(metadata.value("notes/main/log/total_samples"), "1234567");
    metadata.setLoggerModel(14);
    EXPECT_EQ(metadata.value("notes/main/logger/type"), "Qz98 logger");
}

TEST(LogMetadata, ModelNames)
{
    const std::pair<int, const char*> cases[] = { { 23, "Wq10" }, { 26, "Wq10" }, { 27, "" }, { 40, "" },
        { 0, "" }, { -1, "" }, { 1, "Qz50 logger" }, { 14, "Qz98 logger" }, { 32, "ECU logger" },
        { 33, "" } };
    for (const auto& [code, name] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(zdm::loggerModelName(code), name);
    }
}

TEST(LogMetadata, LoadingKeepsWhatTheTextHas)
{
    const char* xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<notes><main><logger name=\"L\"><serial value=\"123\"/><extra value=\"x\"/></logger>"
                      "<dates><logged value=\"5 March 2019, 14:07\"/></dates>"
                      "<weatherless/></main></notes>";
    const char* withF = "<notes><main><weather><air_temp quantity=\"temperature\" unit=\"F\"/></weather></main></notes>";
    LogMetadata metadata;
    ASSERT_TRUE(metadata.fromXml(xml));
    EXPECT_EQ(metadata.value("notes/main/logger/serial"), "123");
    EXPECT_EQ(metadata.value("notes/main/logger/extra"), "x");
    EXPECT_TRUE(metadata.setValue("notes/main/logger/extra", "y"));
    EXPECT_EQ(childNames(metadata, "notes/main"),
        std::vector<std::string>(
            { "logger", "dates", "weatherless", "details", "weather", "log", "application", "user" }));
    EXPECT_EQ(childNames(metadata, "notes/main/weather").size(), 9u);
    EXPECT_EQ(metadata.root().findElementByPath("notes/main/logger")->attribute("name"), "Logger");

    const vork::DateTime logged = metadata.loggedDate();
    EXPECT_EQ(logged.year(), 2019);
    EXPECT_EQ(logged.month(), 3);
    EXPECT_EQ(logged.day(), 5);
    EXPECT_EQ(logged.timeOfDay(), vork::DateTime::fromDateAndTime(2019, 3, 5, (14 * 60 + 7) * 60000000ll).timeOfDay());
    EXPECT_TRUE(metadata.createdDate().isEmpty());

    ASSERT_TRUE(metadata.fromXml(withF));
    EXPECT_EQ(metadata.root().findElementByPath("notes/main/weather/air_temp")->attribute("unit"), "F");
    EXPECT_EQ(metadata.root().findElementByPath("notes/main/weather/track_temp")->attribute("unit"), "C");
}

TEST(LogMetadata, ForeignTextLeavesAnEmptyDocument)
{
    const char* cases[] = { "", "not xml <", "<notes><other/></notes>", "<main><notes/></main>" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LogMetadata metadata;
        metadata.applyTemplate();
        EXPECT_FALSE(metadata.fromXml(text));
        EXPECT_FALSE(metadata.root().hasChildren());
        EXPECT_EQ(metadata.notesElement(), nullptr);
        EXPECT_EQ(metadata.value("notes/main/dates/logged"), "");
        EXPECT_FALSE(metadata.setValue("notes/main/dates/logged", "1 May 2020"));
    }
}

TEST(LogMetadata, DatesAndRoundTrip)
{
    LogMetadata metadata;
    metadata.applyTemplate();
    const vork::DateTime when = vork::DateTime::fromDateAndTime(2019, 3, 5, (14 * 60 + 7) * 60000000ll);
    metadata.setValue("notes/main/dates/logged", vork::DateTime::format(when, nullptr));
    EXPECT_EQ(metadata.loggedDate(), when);
    for (const char* bad : { "", "yesterday", "31 Foo 2019" }) {
        SCOPED_TRACE(bad);
        metadata.setValue("notes/main/dates/created", bad);
        EXPECT_TRUE(metadata.createdDate().isEmpty());
    }
    metadata.touchModified();
    EXPECT_FALSE(metadata.dateValue("notes/main/dates/modified").isEmpty());
    EXPECT_TRUE(metadata.dateValue("notes/main/nowhere").isEmpty());

    vork::String xml;
    metadata.toXml(xml);
    LogMetadata back;
    ASSERT_TRUE(back.fromXml(xml));
    vork::String again;
    back.toXml(again);
    EXPECT_EQ(again, xml);
    EXPECT_EQ(back.loggedDate(), when);

    LogMetadata empty;
    empty.swap(back);
    EXPECT_EQ(empty.loggedDate(), when);
    EXPECT_EQ(back.notesElement(), nullptr);
    EXPECT_NE(empty.notesElement(), nullptr);
}

} // namespace
