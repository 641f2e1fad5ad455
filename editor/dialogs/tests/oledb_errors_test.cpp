// What the OLE DB errors dialog lists for a failed call, and the texts it shows per selection.
#include "editor/dialogs/oledb_errors.h"

#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/rowset_interfaces.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace editor {
namespace {

using namespace platform::com;
using platform::oledb::IErrorRecords;

// The texts of one error record as a test states them. The strings are held as bare pointers, so
// they must outlive the object built from them, as literals do; a null pointer makes the matching
// getter fail.
struct RecordText
{
    const char16_t* source;
    const char16_t* description;
    GUID guid;
    DWORD helpContext;
    const char16_t* helpFile;
};

// The two GUIDs differ in a single byte, so a listing that gave a record the GUID of its neighbour
// would be caught by the exact comparison.
constexpr GUID kRowsetGuid = guid("{0C733A7C-2A1C-11CE-ADE5-00AA0044773D}");
constexpr GUID kCommandGuid = guid("{0C733A63-2A1C-11CE-ADE5-00AA0044773D}");

// One record's error object.
class ListedError : public ObjectRoot, public IErrorInfo
{
public:
    explicit ListedError(RecordText text)
        : mText(text)
    {
    }
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo>(this, iid); }
    HRESULT GetGUID(GUID* g) override
    {
        *g = mText.guid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* s) override { return give(mText.source, s); }
    HRESULT GetDescription(BSTR* d) override { return give(mText.description, d); }
    HRESULT GetHelpFile(BSTR* f) override { return give(mText.helpFile, f); }
    HRESULT GetHelpContext(DWORD* c) override
    {
        *c = mText.helpContext;
        return S_OK;
    }

private:
    // Common body of the three text getters. The output is set to null on failure as well, so a
    // caller that frees the string regardless has a valid value to free.
    static HRESULT give(const char16_t* text, BSTR* out)
    {
        *out = text ? SysAllocString(text) : nullptr;
        return text ? S_OK : E_FAIL; // a missing text is a failing getter
    }
    RecordText mText;
};

// The text goes through CreateInstance to the constructor. The returned pointer owns the
// reference, so the object lives as long as someone holds it.
ComPtr<IErrorInfo> listedError(RecordText text)
{
    ComPtr<IErrorInfo> info;
    EXPECT_EQ(Object<ListedError>::CreateInstance(nullptr, IErrorInfo::iid, info.putVoid(), text), S_OK);
    return info;
}

// An error object with records; the record at `unreadable` cannot be fetched.
class ListedRecords : public ObjectRoot, public IErrorInfo, public IErrorRecords
{
public:
    ListedRecords(std::vector<RecordText> records, int unreadable)
        : mRecords(std::move(records))
        , mUnreadable(unreadable)
    {
    }
    // Offers both interfaces, which is what sets it apart from ListedError: a reader that asks for
    // IErrorRecords gets records here and a single plain error there.
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo, IErrorRecords>(this, iid); }
    HRESULT GetGUID(GUID* g) override
    {
        *g = GUID {};
        return S_OK;
    }
    HRESULT GetSource(BSTR* s) override
    {
        *s = SysAllocString(u"outer");
        return S_OK;
    }
    HRESULT GetDescription(BSTR* d) override
    {
        *d = SysAllocString(u"outer");
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* f) override
    {
        *f = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* c) override
    {
        *c = 0;
        return S_OK;
    }
    HRESULT AddErrorRecord(platform::oledb::ERRORINFO*, DWORD, DISPPARAMS*, IUnknown*, DWORD) override
    {
        // The calls answered with E_NOTIMPL here and below show what the listing can do without:
        // it needs the record count and the error object of each record.
        return E_NOTIMPL;
    }
    HRESULT GetBasicErrorInfo(ULONG, platform::oledb::ERRORINFO*) override { return E_NOTIMPL; }
    HRESULT GetCustomErrorObject(ULONG, REFIID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT GetErrorInfo(ULONG record, LCID, IErrorInfo** info) override
    {
        // The default of -1 matches no record index, so nothing is unreadable unless a test asks
        // for it. An index at or past the end fails in the same way.
        if (static_cast<int>(record) == mUnreadable || record >= mRecords.size())
            return E_FAIL;
        *info = listedError(mRecords[record]).detach();
        return S_OK;
    }
    HRESULT GetErrorParameters(ULONG, DISPPARAMS*) override { return E_NOTIMPL; }
    HRESULT GetRecordCount(ULONG* count) override
    {
        *count = static_cast<ULONG>(mRecords.size());
        return S_OK;
    }

private:
    std::vector<RecordText> mRecords;
    int mUnreadable;
};

// The object of the failed call: tells which interfaces leave error information, or fails the question.
class ListedCaller : public ObjectRoot, public ISupportErrorInfo
{
public:
    explicit ListedCaller(HRESULT answer)
        : mAnswer(answer)
    {
    }
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<ISupportErrorInfo>(this, iid); }
    // Gives the same answer whatever interface is asked about, so the tests are free in the iid
    // they pass. S_OK means that error information is supported, and a failure code makes the
    // question itself fail.
    HRESULT InterfaceSupportsErrorInfo(REFIID) override { return mAnswer; }

private:
    HRESULT mAnswer;
};

ComPtr<IUnknown> caller(HRESULT answer)
{
    ComPtr<IUnknown> object;
    EXPECT_EQ(Object<ListedCaller>::CreateInstance(nullptr, IID_IUnknown, object.putVoid(), answer), S_OK);
    return object;
}

// An object that answers every question with S_OK but gives no interface.
class EmptyAnswer : public IUnknown
{
public:
    // Success together with a null pointer is a reply that COM rules do not allow. It checks that
    // the reader looks at the pointer and not just at the result code before using it.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return S_OK;
    }
    // The object lives on the test's stack, so references are not counted and Release must not
    // delete it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
};

void leaveRecordsOnThread(std::vector<RecordText> records, int unreadable = -1)
{
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(Object<ListedRecords>::CreateInstance(
                  nullptr, IErrorInfo::iid, info.putVoid(), std::move(records), unreadable),
        S_OK);
    // The thread takes its own reference, which keeps the records alive after info is gone.
    SetErrorInfo(0, info.get());
}

const RecordText kZeta { u"Zeta provider", u"Row could not be inserted", kRowsetGuid, 17, u"/help/zeta.chm" };
const RecordText kAlpha { u"Alpha engine", u"Constraint violated", kCommandGuid, 4, u"/help/alpha.chm" };

// Follows two records from the thread into the view. Their order is kept, so creator 0 belongs to
// entry 0, and each entry brings its own description, GUID and help reference.
TEST(OleDbErrorListing, RecordsListedInTheirOrderWithTheirOwnTexts)
{
    leaveRecordsOnThread({ kZeta, kAlpha });
    const ComPtr<IUnknown> object = caller(S_OK);
    VOleDbErrorsView view(ReadOleDbErrorListing(object.get(), platform::oledb::IRowsetChange::iid));
    ASSERT_EQ(view.Creators(), (std::vector<std::string> { "Zeta provider", "Alpha engine" }));
    ASSERT_EQ(view.Entries().size(), 2u);
    EXPECT_EQ(view.Selected(), 0);

    const VOleDbErrorsView::Record first = view.ShowRecord(0);
    EXPECT_EQ(first.description, "Row could not be inserted");
    EXPECT_EQ(first.guid, "{0C733A7C-2A1C-11CE-ADE5-00AA0044773D}");
    EXPECT_TRUE(first.helpEnabled);
    ASSERT_NE(view.HelpEntry(), nullptr); // help works right after opening
    EXPECT_EQ(view.HelpEntry()->helpContext, 17u);
    EXPECT_EQ(view.HelpEntry()->helpFile, "/help/zeta.chm");

    // ShowRecord goes by the index it is given, while HelpEntry goes by the selection. Moving the
    // selection to 1 is what changes the help context from 17 to 4.
    view.Select(1);
    EXPECT_EQ(view.ShowRecord(1).description, "Constraint violated");
    EXPECT_EQ(view.ShowRecord(1).guid, "{0C733A63-2A1C-11CE-ADE5-00AA0044773D}");
    EXPECT_EQ(view.HelpEntry()->helpContext, 4u);
    // With two entries, 2 is the first index past the end.
    EXPECT_THROW(view.ShowRecord(2), std::out_of_range);
    // A negative index stands for no selection. Select stores it as it is, and HelpEntry then
    // answers null.
    view.Select(-1);
    EXPECT_EQ(view.HelpEntry(), nullptr);

    ComPtr<IErrorInfo> left; // the thread's error object was taken
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);
}

TEST(OleDbErrorListing, ARecordThatCannotBeFetchedIsSkipped)
{
    // Record 1 of three fails, so records 0 and 2 remain and become entries 0 and 1. After a gap
    // the index in the listing is no longer the record's number in the error object.
    leaveRecordsOnThread({ kZeta, kAlpha, kZeta }, 1);
    const ComPtr<IUnknown> object = caller(S_OK);
    const VOleDbErrorListing listing = ReadOleDbErrorListing(object.get(), platform::oledb::IRowset::iid);
    EXPECT_EQ(listing.creators, (std::vector<std::string> { "Zeta provider", "Zeta provider" }));
}

TEST(OleDbErrorListing, FailingGettersLeaveTheirFieldsEmpty)
{
    const RecordText bare { nullptr, nullptr, kRowsetGuid, 0, nullptr };
    // The temporary pointer ends with this statement; the object survives because the thread holds
    // a reference of its own.
    SetErrorInfo(0, listedError(bare).get());
    const ComPtr<IUnknown> object = caller(S_OK);
    VOleDbErrorsView view(ReadOleDbErrorListing(object.get(), platform::oledb::IRowset::iid));
    ASSERT_EQ(view.Creators(), (std::vector<std::string> { "" })); // a plain error object is one entry
    ASSERT_EQ(view.Entries().size(), 1u);
    EXPECT_EQ(view.ShowRecord(0).description, "");
    // Help depends on there being an entry, not on its contents: it stays enabled although the
    // help file is empty.
    EXPECT_TRUE(view.ShowRecord(0).helpEnabled);
}

// Goes through the answers the object can give, with and without an error on the thread. An object
// without support for the question still gets its thread error listed as one entry, whereas a null
// object or a failing question gives a message line even though an error is waiting.
TEST(OleDbErrorListing, MessageLinesWhenThereAreNoRecords)
{
    const ComPtr<IUnknown> supports = caller(S_OK);
    const ComPtr<IUnknown> refuses = caller(E_UNEXPECTED);
    // An error object serves as the caller here because it offers IErrorInfo alone, so the request
    // for ISupportErrorInfo is refused.
    const ComPtr<IErrorInfo> noSupport = listedError(kAlpha); // has no ISupportErrorInfo
    EmptyAnswer empty;
    const struct
    {
        const char* name;
        IUnknown* object;
        bool errorOnThread;
        const char* line; // null: one entry from the thread's error object
    } cases[] = {
        { "no object", nullptr, true, "The interface requested is not supported!" },
        { "no error object on the thread", supports.get(), false, "Unknown error!" },
        { "the question fails", refuses.get(), true, "Unknown error!" },
        { "no support, no error object", noSupport.get(), false,
            "The provider does not support the Error-Info-Interface." },
        { "no support, an error object", noSupport.get(), true, nullptr },
        { "an empty answer, no error object", &empty, false,
            "The provider does not support the Error-Info-Interface." },
        { "an empty answer, an error object", &empty, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.errorOnThread)
            SetErrorInfo(0, listedError(kZeta).get());
        VOleDbErrorsView view(ReadOleDbErrorListing(c.object, platform::oledb::IRowsetChange::iid));
        ASSERT_EQ(view.Creators().size(), 1u);
        if (c.line) {
            EXPECT_EQ(view.Creators()[0], c.line);
            EXPECT_TRUE(view.Entries().empty());
            // Without entries index 0 does not throw but gives the generic text, so the dialog can
            // show its first line in the same way in both cases.
            const VOleDbErrorsView::Record shown = view.ShowRecord(0);
            EXPECT_EQ(shown.description,
                "An error has occurred! No information is available about this type of error.");
            EXPECT_EQ(shown.guid, "");
            EXPECT_FALSE(shown.helpEnabled);
            EXPECT_EQ(view.HelpEntry(), nullptr);
        } else {
            EXPECT_EQ(view.Creators()[0], "Zeta provider");
            EXPECT_EQ(view.ShowRecord(0).description, "Row could not be inserted");
        }
        // The next row may count on an empty thread, as "no error object on the thread" does right
        // after a row that left one.
        SetErrorInfo(0, nullptr);
    }
}

} // namespace
} // namespace editor
