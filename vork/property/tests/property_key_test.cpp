// Property keys: one key per name for the whole process, the null key, keys from other threads.
#include "vork/property/property_key.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(PropertyKey, OneKeyPerName)
{
    const vork::PropertyKey a = vork::internPropertyKey(vork::String("test/alpha"));
    const vork::PropertyKey again = vork::internPropertyKey(vork::String("test/alpha"));
    const vork::PropertyKey other = vork::internPropertyKey(vork::String("test/Alpha"));
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other) << "names compare exactly";
    EXPECT_EQ(&a.name(), &again.name()) << "one stored name";
    EXPECT_EQ(a.name(), vork::String("test/alpha"));
    EXPECT_EQ(other.name(), vork::String("test/Alpha"));
}

TEST(PropertyKey, TheNullKey)
{
    const vork::PropertyKey none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.name().empty());
    EXPECT_EQ(none, vork::PropertyKey());
    const vork::PropertyKey empty = vork::internPropertyKey(vork::String());
    EXPECT_FALSE(empty.isNull()) << "the empty name is a name";
    EXPECT_NE(empty, none);
}

TEST(PropertyKey, ThreadsGetTheSameKey)
{
    std::vector<vork::PropertyKey> keys(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < keys.size(); ++i)
        threads.emplace_back([&keys, i] { keys[i] = vork::internPropertyKey(vork::String("test/threaded")); });
    for (std::thread& t : threads)
        t.join();
    for (const vork::PropertyKey& k : keys)
        EXPECT_EQ(k, keys.front());
}

} // namespace
