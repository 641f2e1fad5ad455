// The COM error exception: result, error object and description, and when the error object is taken.
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

// Lives on the stack and only counts its references, so a count back at 1 shows that each
// reference taken was returned. GetDescription allocates a new string at each call, which the
// caller then owns.
struct DescribedError final : IErrorInfo
{
    explicit DescribedError(std::u16string text)
        : description(std::move(text))
    {
    }
    long count = 1;
    std::u16string description;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR* text) override
    {
        *text = SysAllocString(description);
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }
};

// This interface and the next add no methods. They differ only in their ids, which is enough to
// ask whether one of them leaves error information.
struct IFailing : IUnknown
{
    static constexpr IID iid = guid("{0E7C3A55-9B61-4F0D-A2C8-6D14E3B0C201}");
};
struct IOther : IUnknown
{
    static constexpr IID iid = guid("{0E7C3A55-9B61-4F0D-A2C8-6D14E3B0C202}");
};

// Says that IFailing leaves error information, IOther does not.
struct Failing final : IFailing, ISupportErrorInfo
{
    long count = 1;
    // When false, QueryInterface denies ISupportErrorInfo, as an object without that interface
    // would.
    bool answersSupport = true;
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        // Both bases derive from IUnknown, so the object has two such parts. IUnknown is answered
        // through IFailing each time, because COM compares these pointers to tell whether two
        // interfaces belong to one object.
        if (iid == IID_IUnknown || iid == IFailing::iid)
            *object = static_cast<IFailing*>(this);
        else if (iid == ISupportErrorInfo::iid && answersSupport)
            *object = static_cast<ISupportErrorInfo*>(this);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    // S_FALSE is a success code too, so a caller has to compare with S_OK; SUCCEEDED would take
    // both answers as a yes.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override { return iid == IFailing::iid ? S_OK : S_FALSE; }
};

TEST(ComError, CarriesTheResultAndTheErrorObjectWhenTheInterfaceLeavesOne)
{
    struct Case
    {
        const char* name;
        bool withObject;
        bool answersSupport;
        IID iid;
        bool takesError;
    };
    const Case cases[] = {
        { "interface leaves error information", true, true, IFailing::iid, true },
        { "interface leaves none", true, true, IOther::iid, false },
        { "object without ISupportErrorInfo", true, false, IFailing::iid, false },
        { "no object", false, true, IFailing::iid, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescribedError error(u"Datei nicht gefunden \u00e4");
        Failing object;
        object.answersSupport = c.answersSupport;
        // Puts the error object in the thread's slot, from which GetErrorInfo can take it once.
        SetErrorInfo(0, &error);
        try {
            // The cast picks one of the object's two IUnknown parts; without it the conversion
            // would be ambiguous.
            IssueComError(E_FAIL, c.withObject ? static_cast<IFailing*>(&object) : nullptr, c.iid);
            FAIL() << "returned";
        } catch (const ComError& e) {
            EXPECT_EQ(e.Error(), E_FAIL);
            if (c.takesError) {
                EXPECT_EQ(e.ErrorInfo(), &error);
                // The single character U+00E4 comes out as the two UTF-8 bytes C3 A4.
                EXPECT_EQ(e.Description(), "Datei nicht gefunden \xC3\xA4");
                EXPECT_STREQ(e.what(), "COM error 0x80004005: Datei nicht gefunden \xC3\xA4");
            } else {
                EXPECT_EQ(e.ErrorInfo(), nullptr);
                EXPECT_EQ(e.Description(), "");
                // Without a description the message ends after the result, with no colon.
                EXPECT_STREQ(e.what(), "COM error 0x80004005");
            }
        }
        // Looks at what is left in the slot. An object that was taken leaves it empty, S_FALSE;
        // one that was not taken must still be there for others. Fetching it also empties the slot
        // before the next row and before the error object goes out of scope.
        IErrorInfo* left = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &left), c.takesError ? S_FALSE : S_OK);
        if (left)
            left->Release();
        // The exception was destroyed at the end of its handler, so its reference must be back by
        // now.
        EXPECT_EQ(error.count, 1);
        EXPECT_EQ(object.count, 1);
    }
}

} // namespace
