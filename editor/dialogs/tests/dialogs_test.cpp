/*
 * Checks how a failed OLE DB call is turned into a report, and how reports and object status lists
 * reach either an installed dialog handler or a message box. A test leaves an error object on the
 * calling thread, runs the check, and looks at what the handler or the scripted UI received. Two
 * pieces of state outlive a single call, the thread's error object and the installed handlers. The
 * tests therefore clear or use up the first and put back the second. The error object has to be
 * set before the check, since the check takes it from the thread.
 */
#include "editor/dialogs/object_status.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/dialogs/oledb_errors.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace platform::com;
using platform::oledb::IErrorRecords;

// A plain error object with a source and a description.
class PlainError : public ObjectRoot, public IErrorInfo
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo>(this, iid); }
    HRESULT GetGUID(GUID* guid) override
    {
        *guid = GUID {};
        return S_OK;
    }
    // Under COM rules the string returned here belongs to the caller, which has to free it; a
    // fresh one is allocated per call for that reason.
    HRESULT GetSource(BSTR* source) override
    {
        *source = SysAllocString(u"Provider");
        return S_OK;
    }
    HRESULT GetDescription(BSTR* description) override
    {
        *description = SysAllocString(u"Row could not be inserted");
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* file) override
    {
        *file = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* context) override
    {
        *context = 0;
        return S_OK;
    }
};

// An object whose interfaces leave error information only for IRowsetChange.
class Reporting : public ObjectRoot, public ISupportErrorInfo
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<ISupportErrorInfo>(this, iid); }
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override
    {
        // S_FALSE is a success code. A caller that tested merely for success would read it as yes,
        // so the refusal has to be compared with S_OK.
        return iid == platform::oledb::IRowsetChange::iid ? S_OK : S_FALSE;
    }
};

template <class T> ComPtr<IUnknown> make()
{
    ComPtr<IUnknown> object;
    // An EXPECT, because the fatal ASSERT form returns without a value and cannot be used in a
    // function that returns one. On failure the caller gets an empty pointer.
    EXPECT_EQ(Object<T>::CreateInstance(nullptr, IID_IUnknown, object.putVoid()), S_OK);
    return object;
}

void leavePlainError()
{
    ComPtr<IUnknown> object = make<PlainError>();
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(object.as(info), S_OK);
    // The thread keeps its own reference to the object, so the local pointers may go out of scope
    // right after. An error object left earlier is replaced.
    SetErrorInfo(0, info.get());
}

// Builds an error object with one record per result, in the order given. The report test below
// leaves E_FAIL and E_UNEXPECTED and finds them at index 0 and 1.
void leaveRecords(std::initializer_list<HRESULT> results)
{
    ComPtr<IErrorRecords> records;
    ASSERT_EQ(CoCreateInstance(platform::oledb::CLSID_EXTENDEDERRORINFO, nullptr, CLSCTX_INPROC_SERVER,
                  IErrorRecords::iid, records.putVoid()),
        S_OK);
    for (HRESULT hr : results) {
        platform::oledb::ERRORINFO info;
        info.hrError = hr;
        ASSERT_EQ(records->AddErrorRecord(&info, 1, nullptr, nullptr, 0), S_OK);
    }
    // The thread's slot takes an IErrorInfo, so the records object is asked for that interface
    // before it is left there.
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(records.as(info), S_OK);
    SetErrorInfo(0, info.get());
}

// Records the reports the dialog would show.
struct DialogSpy
{
    DialogSpy()
    {
        // The lambda holds the address of this spy, which must therefore stay in place while it is
        // installed.
        previous = SetOleDbErrorsDialogHandler([this](const OleDbErrorReport& r) { reports.push_back(r); });
    }
    // Putting the earlier handler back keeps later tests from calling into a destroyed spy, also
    // when an ASSERT ends the test early.
    ~DialogSpy() { SetOleDbErrorsDialogHandler(std::move(previous)); }
    std::vector<OleDbErrorReport> reports;
    OleDbErrorsDialogHandler previous;
};

// Failure and display are separate answers: a failed result returns true even when no dialog
// appears. A report is shown when the level is not above the threshold, so level 10 is shown at
// threshold 10 and left out at threshold 5.
TEST(CheckOleDbResult, ShowsFailuresUpToTheThreshold)
{
    struct Case
    {
        const char* name;
        HRESULT hr;
        int level;
        int threshold;
        bool failed;
        bool shown;
    };
    const Case cases[] = {
        { "success", S_OK, 0, 0, false, false },
        { "success with information", S_FALSE, 0, 0, false, false },
        { "failure at level 0", E_FAIL, 0, 0, true, true },
        { "failure at level 5, default threshold", E_FAIL, 5, 0, true, false },
        { "failure at level 10, threshold 10", E_FAIL, 10, 10, true, true },
        { "failure at level 10, threshold 5", E_FAIL, 10, 5, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSpy spy;
        EXPECT_EQ(CheckOleDbResult(c.hr, nullptr, platform::oledb::IRowsetChange::iid, c.level, c.threshold),
            c.failed);
        EXPECT_EQ(spy.reports.size(), c.shown ? 1u : 0u);
        // Keeps an error object from one row out of the next.
        SetErrorInfo(0, nullptr);
    }
}

// The calls without a threshold argument fall back to the default of 0. Of the two failures, level
// 0 is shown and level 5 is not, and the success reports nothing, which leaves one report.
TEST(CheckOleDbResult, DefaultThresholdIsZeroWithoutAProfile)
{
    EXPECT_EQ(OleDbErrorDisplayThreshold(), 0);
    DialogSpy spy;
    EXPECT_TRUE(CheckOleDbResult(E_FAIL, nullptr, platform::oledb::IRowsetChange::iid, 0));
    EXPECT_TRUE(CheckOleDbResult(E_FAIL, nullptr, platform::oledb::IRowsetChange::iid, 5));
    EXPECT_FALSE(CheckOleDbResult(S_OK, nullptr, platform::oledb::IRowsetChange::iid, 0));
    EXPECT_EQ(spy.reports.size(), 1u);
}

TEST(CheckOleDbResult, ListsTheErrorRecordsOfTheFailedCall)
{
    DialogSpy spy;
    leaveRecords({ E_FAIL, E_UNEXPECTED });
    ASSERT_TRUE(CheckOleDbResult(E_FAIL, nullptr, platform::oledb::IRowsetChange::iid, 0, 0));
    ASSERT_EQ(spy.reports.size(), 1u);
    const OleDbErrorReport& report = spy.reports[0];
    EXPECT_EQ(report.hr, E_FAIL);
    EXPECT_EQ(report.iid, platform::oledb::IRowsetChange::iid);
    ASSERT_EQ(report.records.size(), 2u);
    EXPECT_EQ(report.records[0].hr, E_FAIL);
    EXPECT_EQ(report.records[1].hr, E_UNEXPECTED);

    // The error object was taken from the thread.
    ComPtr<IErrorInfo> left;
    // GetErrorInfo returns S_FALSE when the thread has no error object, which shows that the check
    // used it up.
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);
}

// The handler reads the thread's error object itself through ReadOleDbErrorListing. It must thus
// still be there while the handler runs, though the check has already collected its records for
// the report, and it must be gone once the check returns.
TEST(CheckOleDbResult, TheDialogFindsTheRecordsOnTheThreadWhileItRuns)
{
    const ComPtr<IUnknown> reporting = make<Reporting>();
    std::vector<VOleDbErrorListing> listings;
    const OleDbErrorsDialogHandler previous = SetOleDbErrorsDialogHandler([&](const OleDbErrorReport& r) {
        EXPECT_EQ(r.object, reporting.get());
        listings.push_back(ReadOleDbErrorListing(r.object, r.iid));
    });
    leavePlainError();
    EXPECT_TRUE(CheckOleDbResult(E_FAIL, reporting.get(), platform::oledb::IRowsetChange::iid, 0, 0));
    // Done before the assertions, because a failing ASSERT returns at once and would leave a
    // handler installed that refers to the local listings.
    SetOleDbErrorsDialogHandler(previous);
    ASSERT_EQ(listings.size(), 1u);
    ASSERT_EQ(listings[0].entries.size(), 1u);
    EXPECT_EQ(listings[0].entries[0].source, "Provider");
    ComPtr<IErrorInfo> left;
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);
}

// A null object does not stop the collection: the thread's plain error still gives one record. The
// last row has the same error on the thread but asks for IRowset, for which the object answers
// S_FALSE, and so gets none.
TEST(CheckOleDbResult, PlainErrorObjectAndUnsupportedInterfaces)
{
    const ComPtr<IUnknown> reporting = make<Reporting>();
    struct Case
    {
        const char* name;
        IUnknown* object;
        IID iid;
        std::size_t records;
    };
    const Case cases[] = {
        { "no object", nullptr, platform::oledb::IRowsetChange::iid, 1 },
        { "object supports error info", reporting.get(), platform::oledb::IRowsetChange::iid, 1 },
        { "object leaves no error info for the interface", reporting.get(), platform::oledb::IRowset::iid,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlainError();
        const std::vector<OleDbErrorRecord> records = CollectOleDbErrors(c.object, c.iid);
        ASSERT_EQ(records.size(), c.records);
        if (c.records) {
            EXPECT_EQ(records[0].source, "Provider");
            EXPECT_EQ(records[0].description, "Row could not be inserted");
        }
        SetErrorInfo(0, nullptr);
    }
    // The loop has just cleared the thread, so this covers the case of no object and no error at
    // all.
    EXPECT_TRUE(CollectOleDbErrors(nullptr, platform::oledb::IRowset::iid).empty());
}

// With no handler installed the report goes to the UI, where the scripted one records the box
// instead of showing it. E_FAIL is printed as 0x80004005.
TEST(CheckOleDbResult, WithoutADialogTheRecordsGoToAMessageBox)
{
    platform::ui::ScriptedUi ui;
    leavePlainError();
    ASSERT_TRUE(CheckOleDbResult(E_FAIL, nullptr, platform::oledb::IRowsetChange::iid, 0, 0));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("0x80004005 (Provider): Row could not be inserted"), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

// The message box text: the failed call, then each record numbered from one with its source and
// description where it has them.
TEST(CheckOleDbResult, TheMessageTextNumbersTheRecords)
{
    OleDbErrorReport report;
    report.hr = E_FAIL;
    report.iid = platform::oledb::IRowsetChange::iid;
    const std::string head = "The call of interface " + toString(report.iid) + " failed (0x80004005).";
    EXPECT_EQ(ComposeOleDbErrorText(report), head + "\n\nThe provider left no error records.");
    // The second record has no source and loses its parentheses; the third has no description and
    // loses its colon. E_UNEXPECTED comes out as 0x8000FFFF.
    report.records = { { E_FAIL, "Provider", "Row could not be inserted" }, { E_UNEXPECTED, "", "Lost" },
        { E_FAIL, "Other", "" } };
    EXPECT_EQ(ComposeOleDbErrorText(report),
        head + "\n\n1. 0x80004005 (Provider): Row could not be inserted\n\n2. 0x8000FFFF: Lost\n\n3. 0x80004005 (Other)");
}

TEST(ObjectStatusDialog, HookOrMessageBox)
{
    ObjectStatusInfo info;
    info.caption = "Error";
    info.icon = platform::ui::MB_ICONERROR;
    // The explanation is a function, called by whoever wants the long text. The message box does
    // without it and joins the first two texts of each row, one row to a line.
    info.rows = { { "Error", "Name is not unique", 0x7000,
                      [] { return std::string("The name 'A' is already being used."); } },
        { "Warning", "Multiple Warnings.", 0x6000, [] { return std::string("-"); } } };
    {
        platform::ui::ScriptedUi ui;
        ShowObjectStatusDialog(info);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, "Error");
        EXPECT_EQ(ui.boxes()[0].text, "Error: Name is not unique\nWarning: Multiple Warnings.");
    }
    std::vector<ObjectStatusInfo> shown;
    const ObjectStatusDialogHandler previous
        = SetObjectStatusDialogHandler([&](const ObjectStatusInfo& i) { shown.push_back(i); });
    // A second scripted UI proves the absence of a box: with a handler installed the list goes
    // there alone.
    platform::ui::ScriptedUi ui;
    ShowObjectStatusDialog(info);
    // Restored before the assertions, since the handler refers to the local vector shown.
    SetObjectStatusDialogHandler(previous);
    EXPECT_TRUE(ui.boxes().empty());
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].rows.size(), 2u);
    EXPECT_EQ(shown[0].rows[0].explanation(), "The name 'A' is already being used.");
}

} // namespace
} // namespace editor
