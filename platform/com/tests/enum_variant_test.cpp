// The VARIANT list enumerator: Next, Skip, Reset and Clone, and the owner it keeps alive.
#include "platform/com/enum_variant.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

// Declares no methods of its own; the distinct iid is enough for interfaceOf to find it and for
// CreateInstance to return it.
struct IOwnerProbe : IUnknown
{
    static constexpr IID iid = guid("{0B6E44D2-91A7-4E0C-8D3B-6F52C1A0E901}");
};

// Set by the constructor and cleared by the destructor of OwnerProbe, so a test can see the
// destruction without holding a reference that would prevent it.
bool ownerAlive = false;

class OwnerProbe : public ObjectRoot, public IOwnerProbe
{
public:
    OwnerProbe() { ownerAlive = true; }
    ~OwnerProbe() { ownerAlive = false; }
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IOwnerProbe>(this, iid); }
};

// Uses EXPECT_EQ because the fatal ASSERT forms need a function returning void. If creation fails,
// the caller gets an empty pointer.
ComPtr<IEnumVARIANT> makeEnum(std::vector<Variant> items, IUnknown* owner = nullptr)
{
    ComPtr<IEnumVARIANT> result;
    EXPECT_EQ(Object<VariantListEnum>::CreateInstance(nullptr, IEnumVARIANT::iid, result.putVoid(), std::move(items), owner),
        S_OK);
    return result;
}

TEST(VariantListEnum, NextSkipResetClone)
{
    ComPtr<IEnumVARIANT> e = makeEnum({ Variant(1), Variant(2), Variant(u"three") });
    VARIANT items[2];
    // Starts at a value no call here can produce, so the check for 2 passes only if Next writes
    // the count.
    ULONG fetched = 99;
    ASSERT_EQ(e->Next(2, items, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].lVal, 1);
    EXPECT_EQ(items[1].lVal, 2);

    ComPtr<IEnumVARIANT> copy;
    ASSERT_EQ(e->Clone(copy.put()), S_OK);

    // One item is left of the two asked for: the call reports S_FALSE with a count of 1, and only
    // items[0] may be read.
    ASSERT_EQ(e->Next(2, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    ASSERT_EQ(items[0].vt, VT_BSTR);
    EXPECT_EQ(bstrView(items[0].bstrVal), u"three");
    // A raw VARIANT has no destructor, so the string must be freed by hand before the slot is
    // filled again.
    VariantClear(&items[0]);
    EXPECT_EQ(e->Next(1, items, nullptr), S_FALSE);

    // The clone went on from where the original stood.
    ASSERT_EQ(copy->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(items[0].vt, VT_BSTR);
    VariantClear(&items[0]);

    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(2), S_OK);
    // After the reset, the first Skip moves from 0 to 2 of 3 items. This one finds a single item
    // left, answers S_FALSE and stops at the end, so the Next below has nothing to give.
    EXPECT_EQ(e->Skip(2), S_FALSE);
    EXPECT_EQ(e->Next(1, items, nullptr), S_FALSE);
    // The count pointer may be null only when one item is asked for; with more, the caller could
    // not tell how many slots were filled.
    EXPECT_EQ(e->Next(2, items, nullptr), E_POINTER);
    EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
}

TEST(VariantListEnum, KeepsItsOwner)
{
    ComPtr<IOwnerProbe> owner;
    ASSERT_EQ(Object<OwnerProbe>::CreateInstance(nullptr, IOwnerProbe::iid, owner.putVoid()), S_OK);
    ComPtr<IEnumVARIANT> e = makeEnum({}, owner.get());
    // From here the reference taken by the enumerator is the only one keeping the owner alive.
    owner.reset();
    EXPECT_TRUE(ownerAlive);
    ULONG fetched = 5;
    VARIANT item;
    EXPECT_EQ(e->Next(1, &item, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    e.reset();
    EXPECT_FALSE(ownerAlive);
}

} // namespace
