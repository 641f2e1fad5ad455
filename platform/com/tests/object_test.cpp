// Objects: QueryInterface rules, reference counts, final construction, aggregation, the destruction
// guard, the module lock count, class factories and the class table.
#include "platform/com/server.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

struct IFirst : IUnknown
{
    static constexpr IID iid = guid("{6C1E0A01-3D2B-4C55-9A10-2B8E5F6A7001}");
    virtual int First() = 0;
};
// Has its own IUnknown base, so in a class that implements both interfaces this pointer differs
// from the IFirst one.
struct ISecond : IUnknown
{
    static constexpr IID iid = guid("{6C1E0A01-3D2B-4C55-9A10-2B8E5F6A7002}");
    virtual int Second() = 0;
};
struct IThird : IUnknown
{
    static constexpr IID iid = guid("{6C1E0A01-3D2B-4C55-9A10-2B8E5F6A7003}");
};

// Kept outside the object because it deletes itself on the last Release and cannot be asked
// afterwards. SetUp clears both counters before each test.
int destroyed = 0;
int finalReleases = 0;

class Sample : public ObjectRoot, public IFirst, public ISecond
{
public:
    // The argument becomes the result of FinalConstruct, which lets a test make creation fail with
    // a code of its choice.
    explicit Sample(HRESULT construct = S_OK)
        : mConstruct(construct)
    {
    }
    ~Sample() { ++destroyed; }
    // IFirst is listed first, so it also answers IID_IUnknown and serves as the object's identity.
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IFirst, ISecond>(this, iid); }
    HRESULT FinalConstruct() { return mConstruct; }
    void FinalRelease()
    {
        ++finalReleases;
        // A stray reference taken and dropped during destruction must not destroy the object again.
        static_cast<IFirst*>(this)->AddRef();
        // The count was set to -1073741824 before FinalRelease runs. The pair moves it to
        // -1073741823 and back, so it never reaches zero and no second delete follows.
        static_cast<IFirst*>(this)->Release();
    }
    int First() override { return 1; }
    int Second() override { return 2; }

private:
    HRESULT mConstruct;
};

// An outer object that counts the references delegated to it.
struct Outer final : IUnknown
{
    // Starts at 1 for the test's own reference. The object lives on the stack, so Release only
    // counts and never deletes.
    long count = 1;
    // The non-delegating unknown of the aggregated object. It must be set before QueryInterface is
    // asked for anything but IID_IUnknown.
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        // No AddRef here: the inner object adds the reference through the interface it found, and
        // that call is delegated back to this count.
        return inner->QueryInterface(iid, object);
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
};

class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        destroyed = 0;
        finalReleases = 0;
        // The lock count is shared by the whole module, so tests compare with its value at the
        // start.
        startLocks = moduleLockCount();
    }
    long startLocks = 0;
};

TEST_F(ObjectTest, QueryInterfaceKeepsOneIdentity)
{
    ComPtr<IFirst> first;
    ASSERT_EQ(Object<Sample>::CreateInstance(nullptr, IFirst::iid, first.putVoid()), S_OK);
    ComPtr<ISecond> second;
    ASSERT_EQ(first.as(second), S_OK);
    EXPECT_EQ(second->Second(), 2);

    ComPtr<IUnknown> fromFirst;
    ComPtr<IUnknown> fromSecond;
    ASSERT_EQ(first.as(fromFirst), S_OK);
    ASSERT_EQ(second.as(fromSecond), S_OK);
    // The IFirst and ISecond pointers have different addresses, but both must lead to the same
    // IUnknown pointer, since clients compare that one to tell whether two interfaces belong to
    // one object.
    EXPECT_EQ(fromFirst.get(), fromSecond.get());

    ComPtr<IThird> third;
    EXPECT_EQ(first.as(third), E_NOINTERFACE);
    EXPECT_EQ(third.get(), nullptr);
    EXPECT_EQ(first->QueryInterface(IFirst::iid, nullptr), E_POINTER);

    // Reflexive and transitive: back from the second interface to the first.
    ComPtr<IFirst> again;
    ASSERT_EQ(second.as(again), S_OK);
    EXPECT_EQ(again.get(), first.get());
}

TEST_F(ObjectTest, CountsReferencesAndHoldsTheModule)
{
    // A raw pointer keeps ComPtr from adding or dropping references, so each returned count is
    // exact.
    IFirst* raw = nullptr;
    ASSERT_EQ(Object<Sample>::CreateInstance(nullptr, IFirst::iid, reinterpret_cast<void**>(&raw)), S_OK);
    EXPECT_EQ(moduleLockCount(), startLocks + 1);
    // CreateInstance drops its temporary reference before returning, leaving the caller's one; the
    // first AddRef therefore gives 2.
    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->AddRef(), 3u);
    EXPECT_EQ(raw->Release(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(finalReleases, 1);
    EXPECT_EQ(moduleLockCount(), startLocks);
}

TEST_F(ObjectTest, FailedFinalConstructDestroysTheObject)
{
    // Starts non-null, so the check below shows that a failed creation clears it.
    void* result = reinterpret_cast<void*>(1);
    // The last argument goes to the Sample constructor. When FinalConstruct returns it,
    // CreateInstance drops its temporary reference, which is the only one, and the object is
    // destroyed.
    EXPECT_EQ(Object<Sample>::CreateInstance(nullptr, IFirst::iid, &result, E_ACCESSDENIED), E_ACCESSDENIED);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(moduleLockCount(), startLocks);

    // Construction succeeds this time, but the interface is not found, so the temporary reference
    // is again the last one and a second object is destroyed.
    EXPECT_EQ(Object<Sample>::CreateInstance(nullptr, IThird::iid, &result), E_NOINTERFACE);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Object<Sample>::CreateInstance(nullptr, IFirst::iid, nullptr), E_POINTER);
}

TEST_F(ObjectTest, AggregatedObjectDelegatesToItsOuter)
{
    Outer outer;
    void* result = nullptr;
    // An aggregated object may be created only through IID_IUnknown, as the outer object needs the
    // non-delegating unknown to control it.
    EXPECT_EQ(Object<Sample>::CreateInstance(&outer, IFirst::iid, &result), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(result, nullptr);

    ASSERT_EQ(Object<Sample>::CreateInstance(&outer, IID_IUnknown, &result), S_OK);
    auto* inner = static_cast<IUnknown*>(result);
    outer.inner = inner;
    // The reference handed out belongs to the inner object's own count and leaves the outer count
    // alone.
    EXPECT_EQ(outer.count, 1);

    IFirst* first = nullptr;
    ASSERT_EQ(inner->QueryInterface(IFirst::iid, reinterpret_cast<void**>(&first)), S_OK);
    EXPECT_EQ(outer.count, 2); // the reference went to the outer object
    IUnknown* identity = nullptr;
    // Called through a delegating interface, so the outer object answers with itself and its count
    // goes to 3; the two releases below bring it back to 1.
    ASSERT_EQ(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    identity->Release();
    first->Release();
    EXPECT_EQ(outer.count, 1);

    // The inner unknown answers IUnknown with itself and keeps its own count.
    IUnknown* self = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    EXPECT_EQ(self, inner);
    // The inner count rose to 2 with the query above. This Release leaves 1, and the one on inner
    // destroys the object without touching the outer count.
    EXPECT_EQ(self->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

constexpr CLSID sampleClass = guid("{6C1E0A01-3D2B-4C55-9A10-2B8E5F6A7100}");

TEST_F(ObjectTest, ClassTableServesCachedFactories)
{
    ClassTable table { { sampleClass, &makeClassFactory<Sample> } };
    void* out = nullptr;
    EXPECT_EQ(table.GetClassObject(IFirst::iid, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, nullptr), E_POINTER);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, factory.putVoid()), S_OK);
    ComPtr<IClassFactory> again;
    ASSERT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, again.putVoid()), S_OK);
    // Both requests give the same factory, which the table keeps after the first one.
    EXPECT_EQ(factory.get(), again.get());
    again.reset();

    Outer outer;
    EXPECT_EQ(factory->CreateInstance(nullptr, IFirst::iid, nullptr), E_POINTER);
    EXPECT_EQ(factory->CreateInstance(&outer, IFirst::iid, &out), CLASS_E_NOAGGREGATION);

    factory.reset();
    // Compares with an absolute state, not with startLocks: it holds only if nothing else in the
    // module is alive or locked.
    EXPECT_EQ(ClassTable::CanUnloadNow(), S_OK); // a factory kept only by the table holds no lock

    ASSERT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, factory.putVoid()), S_OK);
    ComPtr<IFirst> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IFirst::iid, object.putVoid()), S_OK);
    factory.reset();
    // The factory pointer is already given up, so the lock seen here is that of the living object.
    EXPECT_EQ(ClassTable::CanUnloadNow(), S_FALSE);
    object.reset();
    EXPECT_EQ(ClassTable::CanUnloadNow(), S_OK);

    ASSERT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, factory.putVoid()), S_OK);
    // A server lock outlasts the factory pointer it was taken through. It stays until a matching
    // LockServer(false), here made after fetching the factory again.
    factory->LockServer(true);
    factory.reset();
    EXPECT_EQ(ClassTable::CanUnloadNow(), S_FALSE);
    ASSERT_EQ(table.GetClassObject(sampleClass, IClassFactory::iid, factory.putVoid()), S_OK);
    factory->LockServer(false);
    factory.reset();
    EXPECT_EQ(ClassTable::CanUnloadNow(), S_OK);
}

} // namespace
