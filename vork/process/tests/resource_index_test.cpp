// Tests of the resource index and the raw-resource loader.
#include "vork/process/resource_index.h"

#include "testing/testsupport.h"
#include "vork/base/string.h"

#include <gtest/gtest.h>

using namespace vork;

namespace {

const char kBytes[] = "0123456789";

ResourceEntry entry(const char* type, const char* name, std::int32_t scale, int offset = 0)
{
    return ResourceEntry {type, name, scale, kBytes + offset, 1};
}

std::vector<std::int32_t> scales(const ResourceIndex::Variants& v)
{
    std::vector<std::int32_t> out;
    for (const ResourceEntry& e : v)
        out.push_back(e.scale);
    return out;
}

} // namespace

TEST(ResourceIndex, ChoosesTheBestScale)
{
    ResourceIndex index;
    index.add(entry("png", "tick", 200));
    index.add(entry("png", "tick", 100));
    index.add(entry("png", "single", 100));
    struct Case
    {
        const char* name;
        std::int32_t wanted;
        std::int32_t chosen;
    };
    const Case cases[] = {
        {"tick", 100, 100}, {"tick", 150, 200}, {"tick", 200, 200}, {"tick", 300, 200}, {"tick", 50, 100},
        {"single", 50, 100}, {"single", 100, 100}, {"single", 125, 100}, {"single", 400, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.wanted));
        const ResourceEntry* found = index.find(entry("png", c.name, c.wanted));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->scale, c.chosen);
        EXPECT_EQ(found->name, c.name);
    }
}

TEST(ResourceIndex, AddKeepsOneEntryPerScaleInOrder)
{
    ResourceIndex index;
    for (std::int32_t s : {150, 100, 300, 200})
        index.add(entry("svg", "logo", s));
    ASSERT_NE(index.variants("svg", "logo"), nullptr);
    EXPECT_EQ(scales(*index.variants("svg", "logo")), (std::vector<std::int32_t> {100, 150, 200, 300}));

    index.add(entry("svg", "logo", 200, 5)); // same scale: replaced
    const ResourceIndex::Variants& v = *index.variants("svg", "logo");
    EXPECT_EQ(scales(v), (std::vector<std::int32_t> {100, 150, 200, 300}));
    EXPECT_EQ(index.find(entry("svg", "logo", 200))->data, kBytes + 5);
}

TEST(ResourceIndex, UnknownKeysGiveNull)
{
    ResourceIndex index;
    EXPECT_EQ(index.find(entry("png", "tick", 100)), nullptr);
    index.add(entry("png", "tick", 100));
    EXPECT_EQ(index.variants("png", "tock"), nullptr);
    EXPECT_EQ(index.variants("svg", "tick"), nullptr);
    EXPECT_EQ(index.variants("PNG", "tick"), nullptr); // keys are byte strings
    EXPECT_EQ(index.find(entry("png", "tock", 100)), nullptr);
    EXPECT_EQ(index.find(entry("svg", "tick", 100)), nullptr);
}

TEST(ResourceIndex, RawResourcesOfTheProgram)
{
    const void* data = nullptr;
    std::uint64_t size = 0;
    ASSERT_TRUE(loadRawResource(String("logo.png"), data, size));
    const std::string expected = qor::testing::readFile(std::string(QOR_TEST_DATA) + "/logo.png");
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), expected);

    // Registered at start-up, then found by the scale rule.
    ResourceIndex index;
    index.add(ResourceEntry {"png", "logo", 100, data, size});
    EXPECT_EQ(index.find(ResourceEntry {"png", "logo", 150, nullptr, 0})->data, data);

    const void* untouched = &size;
    std::uint64_t keep = 42;
    EXPECT_FALSE(loadRawResource(String("missing.png"), untouched, keep));
    EXPECT_EQ(untouched, &size);
    EXPECT_EQ(keep, 42u);
}
