// Short names of the name factory: unchanged, cut, indexed, cached per record, flags per kind.
#include "zorov/core/name_factory.h"

#include "zorov/core/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NameFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { NameFactory().Clear(); }
    void TearDown() override { NameFactory().Clear(); }

    sigblk& signal(const std::string& name)
    {
        names.push_back(std::make_unique<std::string>(name));
        signals.push_back(std::make_unique<sigblk>());
        signals.back()->name = names.back()->data();
        return *signals.back();
    }

    std::vector<std::unique_ptr<std::string>> names;
    std::vector<std::unique_ptr<sigblk>> signals;
};

const std::string k40 = "A123456789B123456789C123456789D123456789";

TEST_F(NameFactoryTest, LongNamesAreCutThenIndexed)
{
    VNameFactory& f = NameFactory();
    EXPECT_EQ(f.GetSignalShortName(signal(k40)), k40.substr(0, 32));
    EXPECT_EQ(f.GetSignalShortName(signal(k40.substr(0, 39) + "x")), k40.substr(0, 27) + "_0000");
    EXPECT_EQ(f.GetSignalShortName(signal(k40.substr(0, 39) + "y")), k40.substr(0, 27) + "_0001");
    EXPECT_TRUE(f.SigTruncated());
    EXPECT_FALSE(f.MsgTruncated());
    EXPECT_FALSE(f.NodeTruncated());
    EXPECT_FALSE(f.EvTruncated());
}

TEST_F(NameFactoryTest, TruncationFlagByLength)
{
    struct Case
    {
        const char* label;
        std::size_t length;
        bool truncated;
    };
    const Case cases[] = { { "32 characters", 32, false }, { "33 characters", 33, true } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        NameFactory().Clear();
        std::string name(row.length, 'n');
        std::string shortName = NameFactory().GetSignalShortName(signal(name));
        EXPECT_EQ(shortName, name.substr(0, 32));
        EXPECT_EQ(NameFactory().SigTruncated(), row.truncated);
    }
}

TEST_F(NameFactoryTest, EqualShortNamesAreKeptAndRecordsCached)
{
    VNameFactory& f = NameFactory();
    sigblk& first = signal("Speed");
    EXPECT_EQ(f.GetSignalShortName(first), "Speed");
    EXPECT_EQ(f.GetSignalShortName(signal("Speed")), "Speed");
    sigblk& longOne = signal(k40);
    std::string once = f.GetSignalShortName(longOne);
    f.GetSignalShortName(signal(k40));
    f.GetSignalShortName(signal(k40));
    EXPECT_EQ(f.GetSignalShortName(longOne), once);
}

// A name of up to 32 characters is kept even when another record has it already; a longer one is cut
// and indexed when the cut name is taken.
TEST_F(NameFactoryTest, TakenNamesUpToTheLimitAreKept)
{
    struct Case
    {
        const char* label;
        std::size_t length;
        const char* taken; ///< "name", "cut" or ""
        std::string expected;
    };
    const Case cases[] = {
        { "1 character, taken", 1, "name", k40.substr(0, 1) },
        { "31 characters, taken", 31, "name", k40.substr(0, 31) },
        { "32 characters, taken", 32, "name", k40.substr(0, 32) },
        { "32 characters, free", 32, "", k40.substr(0, 32) },
        { "33 characters, cut name taken", 33, "cut", k40.substr(0, 27) + "_0000" },
        { "33 characters, cut name free", 33, "", k40.substr(0, 32) },
        { "40 characters, cut name taken", 40, "cut", k40.substr(0, 27) + "_0000" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string name = k40.substr(0, row.length);
        std::set<std::string> used;
        if (std::string(row.taken) == "name")
            used.insert(name);
        else if (std::string(row.taken) == "cut")
            used.insert(name.substr(0, 32));
        EXPECT_EQ(VNameFactory::MakeShortName(name, used), row.expected);
        // Through the factory: the first record takes the name, the second meets it taken.
        NameFactory().Clear();
        NameFactory().GetSignalShortName(signal(std::string(row.taken).empty() ? "other" : name));
        EXPECT_EQ(NameFactory().GetSignalShortName(signal(name)), row.expected);
    }
}

// An indexed name is the prefix, an underscore and four digits, as long as it fits the 512-byte buffer
// with its terminator; a prefix length that cannot fit gives no name, however short the name is.
TEST_F(NameFactoryTest, IndexedNamesFitTheBuffer)
{
    const std::string a600(600, 'a');
    struct Case
    {
        const char* label;
        std::string name;
        std::size_t prefixLen;
        int index;
        std::string expected;
    };
    const Case cases[] = {
        { "prefix of 27", a600, 27, 7, std::string(27, 'a') + "_0007" },
        { "prefix of 506 fills the buffer", a600, 506, 1, std::string(506, 'a') + "_0001" },
        { "prefix of 507 does not fit", a600, 507, 1, "" },
        { "prefix of 511 does not fit", a600, 511, 1, "" },
        { "prefix of 520 does not fit", a600, 520, 1, "" },
        { "a short name with a prefix length that cannot fit", "abc", 507, 1, "" },
        { "a short name with a prefix length that fits", "abc", 506, 999, "abc_0999" },
        { "prefix length 0", a600, 0, 1, "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(VNameFactory::MakeIndexedName(row.name, row.prefixLen, row.index), row.expected);
    }
}

TEST_F(NameFactoryTest, EmptyNamesGetTheReplacement)
{
    VNameFactory& f = NameFactory();
    EXPECT_EQ(f.GetSignalShortName(signal("")), "invalidShortSymbolicName");
    EXPECT_FALSE(f.SigTruncated());
    EXPECT_EQ(f.GetSignalShortName(signal("")), "invalidShortSymbolicName_0000");
}

TEST_F(NameFactoryTest, KindsAreIndependentAndClearForgets)
{
    VNameFactory& f = NameFactory();
    symblk node {};
    char nodeName[] = "A123456789B123456789C123456789D123456789";
    node.name = nodeName;
    EXPECT_EQ(f.GetSignalShortName(signal(k40)), k40.substr(0, 32));
    EXPECT_EQ(f.GetNodeShortName(node), k40.substr(0, 32));
    EXPECT_TRUE(f.NodeTruncated());
    f.Clear();
    EXPECT_FALSE(f.NodeTruncated());
    EXPECT_FALSE(f.SigTruncated());
    EXPECT_EQ(f.GetSignalShortName(signal(k40)), k40.substr(0, 32));
}

TEST_F(NameFactoryTest, AllIndexesTaken)
{
    std::set<std::string> used { k40.substr(0, 32) };
    for (int i = 0; i < 1000; ++i)
        used.insert(VNameFactory::MakeIndexedName(k40.substr(0, 32), 27, i));
    EXPECT_EQ(VNameFactory::MakeShortName(k40, used), "invalidShortSymbolicName");
    EXPECT_EQ(VNameFactory::MakeIndexedName("", 27, 1), "");
    EXPECT_EQ(VNameFactory::MakeIndexedName("abc", 27, 42), "abc_0042");
}

} // namespace

namespace {

// A short name the text used is reserved for its record while no record of the kind has it; later
// short names are made unique against it.
TEST_F(NameFactoryTest, ReservedShortNamesAreKeptAndAvoided)
{
    VNameFactory& f = NameFactory();
    sigblk& first = signal(k40);
    sigblk& second = signal(k40.substr(0, 39) + "x");
    EXPECT_FALSE(f.SigTruncated());
    EXPECT_TRUE(f.ReserveSignalShortName(first, "Short_1"));
    EXPECT_TRUE(f.SigTruncated());
    EXPECT_FALSE(f.MsgTruncated());
    EXPECT_EQ(f.GetSignalShortName(first), "Short_1");
    // The same name again for the same record holds, another does not; no other record gets it.
    EXPECT_TRUE(f.ReserveSignalShortName(first, "Short_1"));
    EXPECT_FALSE(f.ReserveSignalShortName(first, "Short_2"));
    EXPECT_FALSE(f.ReserveSignalShortName(second, "Short_1"));
    EXPECT_EQ(f.GetSignalShortName(second), k40.substr(0, 32));
    // Names that are no short names are refused.
    sigblk& third = signal(k40.substr(0, 39) + "y");
    EXPECT_FALSE(f.ReserveSignalShortName(third, ""));
    EXPECT_FALSE(f.ReserveSignalShortName(third, k40.substr(0, 33)));
    EXPECT_FALSE(f.ReserveSignalShortName(third, k40.substr(0, 32))) << "the second signal's";
    EXPECT_TRUE(f.ReserveSignalShortName(third, "B" + k40.substr(0, 31))) << "32 characters";
}

TEST_F(NameFactoryTest, ReservationsOfEachKind)
{
    VNameFactory& f = NameFactory();
    symblk node {};
    msgblk message {};
    env_var_blk envVar {};
    std::string longName = k40;
    std::string shortName = k40.substr(0, 32);
    node.name = shortName.data();
    message.name = longName.data();
    envVar.name = longName.data();
    EXPECT_TRUE(f.ReserveNodeShortName(node, "N_1"));
    EXPECT_FALSE(f.NodeTruncated()); // a name of 32 characters
    EXPECT_TRUE(f.ReserveMessageShortName(message, "N_1")); // kinds have names apart
    EXPECT_TRUE(f.MsgTruncated());
    EXPECT_TRUE(f.ReserveEnvVarShortName(envVar, "E_1"));
    EXPECT_TRUE(f.EvTruncated());
    EXPECT_EQ(f.GetNodeShortName(node), "N_1");
    EXPECT_EQ(f.GetMessageShortName(message), "N_1");
    EXPECT_EQ(f.GetEnvVarShortName(envVar), "E_1");
    f.Clear();
    EXPECT_EQ(f.GetMessageShortName(message), k40.substr(0, 32));
}

} // namespace
