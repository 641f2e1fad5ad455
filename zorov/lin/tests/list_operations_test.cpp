// Insert, remove and delete on chains of LIN objects and of CAN records.
#include "zorov/lin/list_operations.h"

#include "lin_test_support.h"

#include "zorov/lin/frame.h"
#include "zorov/lin/signal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Elements named by letters; the chain is read back through the elements' own links.
template <class T> struct Chain
{
    // VListOperations works on the address of this member, so the chain must stay in place while
    // an operations object for it is in use.
    T* head = nullptr;
    // Looked up with at, so an element that was not created by make throws instead of yielding an
    // empty name.
    std::map<const T*, std::string> names;
    // Holds the elements whether or not they are linked. Remove only unlinks and hands the element
    // back, so the test fixture frees them from here.
    std::vector<T*> owned;

    T* make(const std::string& name)
    {
        T* element = create();
        names[element] = name;
        owned.push_back(element);
        return element;
    }
    // Has no general definition; each element type supplies its own specialisation, and the same
    // goes for next.
    T* create();
    const T* next(const T* element) const;
    std::string read() const
    {
        std::string text;
        for (const T* walk = head; walk; walk = next(walk))
            text += names.at(walk);
        return text;
    }
};

template <> I_lin_db_associated_frame* Chain<I_lin_db_associated_frame>::create()
{
    return new V_lin_db_associated_frame;
}
template <>
const I_lin_db_associated_frame* Chain<I_lin_db_associated_frame>::next(
    const I_lin_db_associated_frame* element) const
{
    return element->GetNext();
}
template <> rxblk* Chain<rxblk>::create()
{
    // The object is a LIN subscriber, though the chain sees it as an rxblk. Its true type matters
    // again when it is deleted.
    return new V_lin_db_sig_subscriber;
}
template <> const rxblk* Chain<rxblk>::next(const rxblk* element) const
{
    return element->next;
}

VListOperations<I_lin_db_associated_frame> operations(Chain<I_lin_db_associated_frame>& chain)
{
    // GetNext is overloaded, so the cast is needed to name the non-const form.
    return { &chain.head,
        static_cast<I_lin_db_associated_frame* (I_lin_db_associated_frame::*)()>(
            &I_lin_db_associated_frame::GetNext),
        &I_lin_db_associated_frame::SetNext };
}

VListOperations<rxblk, I_lin_db_sig_subscriber> operations(Chain<rxblk>& chain)
{
    // The chain is linked through rxblk while the elements are of the LIN type, hence two template
    // arguments and no accessor functions.
    return VListOperations<rxblk, I_lin_db_sig_subscriber>(&chain.head);
}

template <class T> class ListOperationsTest : public ::testing::Test
{
protected:
    ~ListOperationsTest() override
    {
        for (T* element : chain.owned)
            delete element;
    }
    Chain<T> chain;
};

// Deletes through the LIN type the elements were made with, not through the plain record. The
// specialisation must stand before the suite below, whose use of the class would otherwise
// instantiate the general destructor.
template <> ListOperationsTest<rxblk>::~ListOperationsTest()
{
    for (rxblk* element : chain.owned)
        delete static_cast<I_lin_db_sig_subscriber*>(element);
}

using Elements = ::testing::Types<I_lin_db_associated_frame, rxblk>;
TYPED_TEST_SUITE(ListOperationsTest, Elements);

TYPED_TEST(ListOperationsTest, PositionZeroAppendsPositionNBecomesIndexN)
{
    // A reference, because a copy would have a head of its own. The "this" is required since the
    // member belongs to a base class that depends on the type parameter.
    auto& chain = this->chain;
    auto list = operations(chain);
    for (const char* name : { "A", "B", "C" })
        list.Insert(chain.make(name), 0);
    EXPECT_EQ(chain.read(), "ABC");
    list.Insert(chain.make("D"), 1);
    EXPECT_EQ(chain.read(), "ADBC");
    list.Insert(chain.make("E"), 0);
    EXPECT_EQ(chain.read(), "ADBCE");
    // Five elements are linked, so index 5 is the place just after the last one and the result
    // equals an append.
    list.Insert(chain.make("F"), 5);
    EXPECT_EQ(chain.read(), "ADBCEF");
    list.Insert(nullptr, 0);
    EXPECT_EQ(chain.read(), "ADBCEF");
}

TYPED_TEST(ListOperationsTest, PositionsBeyondTheEnd)
{
    auto& chain = this->chain;
    auto list = operations(chain);
    // In an empty chain position 5 is past the end, and the element becomes the first one.
    list.Insert(chain.make("A"), 5);
    EXPECT_EQ(chain.read(), "A");
    list.Insert(chain.make("B"), 0);
    list.Insert(chain.make("C"), 0);
    list.Insert(chain.make("D"), 7);
    EXPECT_EQ(chain.read(), "ABCD");
    // D was placed by a position past the end, 7 with three elements. This append shows that D is
    // then treated as the last element.
    list.Insert(chain.make("E"), 0);
    EXPECT_EQ(chain.read(), "ABCDE");
}

TYPED_TEST(ListOperationsTest, Remove)
{
    auto& chain = this->chain;
    auto list = operations(chain);
    auto* a = chain.make("A");
    auto* b = chain.make("B");
    auto* c = chain.make("C");
    for (auto* element : { a, b, c })
        list.Insert(element, 0);

    // The last one goes; the next append follows the new last element.
    EXPECT_EQ(list.Remove(c), c);
    EXPECT_EQ(chain.read(), "AB");
    list.Insert(chain.make("D"), 0);
    EXPECT_EQ(chain.read(), "ABD");

    // Not in the chain: handed back, nothing changes.
    auto* stranger = chain.make("X");
    EXPECT_EQ(list.Remove(stranger), stranger);
    EXPECT_EQ(chain.read(), "ABD");

    // Removing the first element has to move the head itself to B, not just a link between
    // elements.
    EXPECT_EQ(list.Remove(a), a);
    EXPECT_EQ(chain.read(), "BD");
    EXPECT_EQ(list.Remove(nullptr), nullptr);
}

// Compares the number of live heap blocks before and after: a leaked element would leave it
// higher, a second release lower.
TEST(ListOperations, DeleteAllDestroysEveryElementOnce)
{
    const long before = lintest::liveAllocations();
    {
        I_lin_db_associated_frame* head = nullptr;
        VListOperations<I_lin_db_associated_frame> list(&head,
            static_cast<I_lin_db_associated_frame* (I_lin_db_associated_frame::*)()>(
                &I_lin_db_associated_frame::GetNext),
            &I_lin_db_associated_frame::SetNext);
        // The positions run 0, 1, 0, 1, 0, so both appending and inserting at index 1 have built
        // the chain that is deleted.
        for (int i = 0; i < 5; ++i)
            list.Insert(new V_lin_db_associated_frame, static_cast<unsigned>(i % 2));
        list.DeleteAll();
        EXPECT_EQ(head, nullptr);
        // The same operations object is used again after DeleteAll, so it must not keep any
        // pointer to a deleted element.
        list.Insert(new V_lin_db_associated_frame, 0);
        list.DeleteAll();
    }
    EXPECT_EQ(lintest::liveAllocations(), before);
}

} // namespace
