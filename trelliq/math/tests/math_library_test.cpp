// Math libraries: adding and removing channel infos by identity, shallow and deep assignment.
#include "trelliq/mathbase/math_library.h"

#include <gtest/gtest.h>

#include "trelliq/math/math_vm.h"

namespace {

using zdm::LogChannelInfo;
using zdm::MathLibrary;

// Covers how a math library holds its channels and functions and what the two kinds of assignment
// do to them. Each call of the helper creates a new channel info, so two infos with the same name
// are still different objects, which the identity checks depend on. A plain assign shares the
// channel objects with the source, while assignDeep clones them with their children. Both replace
// what the target held before.
zdm::LogChannelInfoPtr named(const wchar_t* name)
{
    zdm::LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = name;
    return info;
}

TEST(MathLibrary, ChannelsByIdentity)
{
    MathLibrary library;
    EXPECT_TRUE(library.name.empty());
    EXPECT_EQ(library.channelCount(), 0u);
    const auto a = named(L"a");
    const auto b = named(L"b");
    EXPECT_TRUE(library.addChannel(a));
    EXPECT_FALSE(library.addChannel(a));
    EXPECT_TRUE(library.addChannel(b));
    EXPECT_TRUE(library.addChannel(named(L"a"))); // an equal info, another object
    EXPECT_EQ(library.channelCount(), 3u);
    EXPECT_TRUE(library.containsChannel(a.get()));
    // Of a, b and the second info called "a", just the first goes, so b moves up to index 0.
    library.removeChannel(a.get());
    EXPECT_EQ(library.channelCount(), 2u);
    EXPECT_EQ(library.channelAt(0), b);
    EXPECT_EQ(zdm::sharedAt(std::vector<zdm::LogChannelInfoPtr> { a, b }, 1), b);
    library.clearChannels();
    EXPECT_EQ(library.channelCount(), 0u);
    EXPECT_NE(MathLibrary().guid, MathLibrary().guid);
}

TEST(MathLibrary, AssignSharesAndAssignDeepCopies)
{
    MathLibrary source;
    source.name = L"lib";
    auto parent = named(L"parent");
    parent->appendChild(named(L"child"));
    source.addChannel(parent);
    source.functions.emplace_back(L"f", L"f(x)", &zdm::MathVM::opNegate, 1, L"minus");

    MathLibrary shallow;
    // The guid identifies the library itself, so it is noted here to show that assigning contents
    // does not replace it.
    const vork::Uuid ownId = shallow.guid;
    shallow.assign(source);
    EXPECT_EQ(shallow.name, vork::String(L"lib"));
    EXPECT_EQ(shallow.channelAt(0), parent);
    EXPECT_EQ(shallow.functions.size(), 1u);
    EXPECT_EQ(shallow.guid, ownId);
    // Assigning a library to itself must not empty the lists before they are read.
    shallow.assign(shallow);
    EXPECT_EQ(shallow.channelCount(), 1u);
    EXPECT_EQ(shallow.functions.size(), 1u);

    MathLibrary deep;
    // Two functions here against one in the source make the deep assignment shrink the list as
    // well as overwrite it.
    deep.functions.emplace_back(L"g", L"g(x)", &zdm::MathVM::opNegate, 1, L"");
    deep.functions.emplace_back(L"h", L"h(x)", &zdm::MathVM::opNegate, 1, L"");
    deep.assignDeep(source);
    ASSERT_EQ(deep.channelCount(), 1u);
    EXPECT_NE(deep.channelAt(0), parent);
    // Renaming the copy and then reading the original shows that nothing is shared between them.
    deep.channelAt(0)->name = L"edited";
    EXPECT_EQ(parent->name, vork::String(L"parent"));
    ASSERT_EQ(deep.channelAt(0)->children().size(), 1u);
    EXPECT_NE(deep.channelAt(0)->children()[0], parent->children()[0]);
    EXPECT_EQ(deep.channelAt(0)->children()[0]->name, vork::String(L"child"));
    ASSERT_EQ(deep.functions.size(), 1u);
    EXPECT_EQ(deep.functions[0].name, vork::String(L"f"));
    // Functions are copied with their id, so the copied record still counts as the same function.
    EXPECT_EQ(deep.functions[0].id, source.functions[0].id);
}

TEST(MathLibrary, AssignDeepLeavesExactlyTheOtherFunctionsWhateverItHeldBefore)
{
    MathLibrary source;
    source.functions.emplace_back(L"f", L"f(x)", &zdm::MathVM::opNegate, 1, L"");
    source.functions.emplace_back(L"g", L"g(x)", &zdm::MathVM::opNegate, 1, L"");
    // The source has two functions: 0 and 1 make the target grow, 2 overwrites in place and 3 has
    // to drop one.
    for (std::size_t before : { 0u, 1u, 2u, 3u }) {
        SCOPED_TRACE(before);
        MathLibrary target;
        for (std::size_t i = 0; i < before; ++i)
            target.functions.emplace_back(L"old", L"old(x)", &zdm::MathVM::opNegate, 1, L"");
        target.assignDeep(source);
        ASSERT_EQ(target.functions.size(), 2u);
        EXPECT_EQ(target.functions[0].name, vork::String(L"f"));
        EXPECT_EQ(target.functions[1].name, vork::String(L"g"));
    }
}

} // namespace
