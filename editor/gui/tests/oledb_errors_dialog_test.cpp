// The OLE DB errors dialog in a real window, opened by the result check.
#include "editor/gui/oledb_errors_dialog.h"

#include "editor/dialogs/oledb_check.h"
#include "editor/gui/help.h"

#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/rowset_interfaces.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

using namespace platform::com;
using namespace vork::gui::wx::testing;

// An error object that answers each question with a fixed value, so a test can trace every field
// to its place in the dialog. The strings come from SysAllocString and, by the COM rule for
// returned strings, belong to the caller.
class HelpfulError : public ObjectRoot, public IErrorInfo
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo>(this, iid); }
    HRESULT GetGUID(GUID* g) override
    {
        *g = platform::oledb::IRowsetChange::iid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* s) override
    {
        *s = SysAllocString(u"Zeta provider");
        return S_OK;
    }
    HRESULT GetDescription(BSTR* d) override
    {
        *d = SysAllocString(u"Row could not be inserted");
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* f) override
    {
        *f = SysAllocString(u"/help/zeta.chm");
        return S_OK;
    }
    // The number has to reach the help handler together with the file name from GetHelpFile.
    HRESULT GetHelpContext(DWORD* c) override
    {
        *c = 42;
        return S_OK;
    }
};

// Claims error information for whatever interface it is asked about, which makes it a caller whose
// current error object may be shown.
class SupportingCaller : public ObjectRoot, public ISupportErrorInfo
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<ISupportErrorInfo>(this, iid); }
    HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }
};

// Creates an object of class T without an outer object and returns it by its interface I. The
// returned pointer holds the reference, so a temporary lives until the end of the full expression
// using it.
template <class T, class I> ComPtr<I> makeObject()
{
    ComPtr<I> object;
    // A failure is recorded but doesn't stop the test, because a function that returns a value
    // can't use ASSERT_EQ.
    EXPECT_EQ(Object<T>::CreateInstance(nullptr, I::iid, object.putVoid()), S_OK);
    return object;
}

// The id must belong to a text control of this dialog, since the result of the cast is used
// straight away.
std::string textOf(wxDialog* dialog, int id)
{
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue().utf8_string();
}

wxListBox* creatorsOf(wxDialog* dialog)
{
    return dynamic_cast<wxListBox*>(dialog->FindWindow(editor::VSgbOLEDBErrorsDialog::kCreatorList));
}

// Installs the dialog for one scope. The destructor also runs when an ASSERT leaves the test
// early, so the handler never outlasts the test.
struct InstalledDialog
{
    InstalledDialog() { editor::InstallOleDbErrorsDialog(); }
    ~InstalledDialog() { editor::SetOleDbErrorsDialogHandler({}); }
};

TEST(OleDbErrorsDialog, AFailureAtLevelZeroShowsTheRecordWithItsHelp)
{
    InstalledDialog installed;
    std::vector<std::pair<std::string, unsigned>> helpShown;
    // The replacement writes to a local vector, so the previous handler has to be put back before
    // the test ends.
    const editor::HelpHandler previousHelp = editor::SetHelpHandler(
        [&](const std::string& file, unsigned context) { helpShown.emplace_back(file, context); });
    const ComPtr<IUnknown> caller(makeObject<SupportingCaller, ISupportErrorInfo>().get());

    std::vector<std::string> creators;
    std::string description;
    std::string guidText;
    std::string reshown;
    bool helpEnabled = false;
    DialogAnswerer answerer("oledb-errors", [&](wxDialog* shown) {
        // The lines are appended, which works because only one of the cases below opens a dialog;
        // a second one would add its creators here.
        for (const wxString& line : creatorsOf(shown)->GetStrings())
            creators.push_back(line.utf8_string());
        description = textOf(shown, editor::VSgbOLEDBErrorsDialog::kDescription);
        guidText = textOf(shown, editor::VSgbOLEDBErrorsDialog::kGuid);
        helpEnabled = shown->FindWindow(wxID_HELP)->IsEnabled();
        // Choosing the first creator in the list shows its record again.
        auto* field = dynamic_cast<wxTextCtrl*>(shown->FindWindow(editor::VSgbOLEDBErrorsDialog::kDescription));
        // Emptied first, so that the text read afterwards must come from choosing the creator.
        field->ChangeValue("");
        wxListBox* list = creatorsOf(shown);
        list->SetSelection(0);
        // SetSelection sends no event by itself, so the choice a user would make is built and sent
        // by hand, with row 0 as its number.
        wxCommandEvent chosen(wxEVT_LISTBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(0);
        list->GetEventHandler()->ProcessEvent(chosen);
        reshown = field->GetValue().utf8_string();
        // Help is pressed while the dialog is still open; OK closes it.
        clickButton(shown, wxID_HELP);
        clickButton(shown, wxID_OK);
    });

    // A dialog is expected only for a failure at level 0. S_FALSE is a success code in COM, so it
    // returns false like S_OK, while levels 5 and 10 report the failure to the caller without
    // showing it.
    const struct
    {
        const char* name;
        HRESULT hr;
        int level;
        bool failed;
        int dialogs;
    } cases[] = {
        { "success", S_OK, 0, false, 0 },
        { "success with information", S_FALSE, 0, false, 0 },
        { "expected failure, level 5", E_FAIL, 5, true, 0 },
        { "expected failure, level 10", E_FAIL, 10, true, 0 },
        { "failure at level 0", E_FAIL, 0, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets an error object of its own. Passing null at the end of the round drops
        // one that no dialog has taken, so it can't turn up in the next case.
        SetErrorInfo(0, makeObject<HelpfulError, IErrorInfo>().get());
        // The answerer counts over the whole loop, so each case looks at the difference.
        const int before = answerer.count();
        EXPECT_EQ(editor::CheckOleDbResult(c.hr, caller.get(), platform::oledb::IRowsetChange::iid, c.level, 0),
            c.failed);
        EXPECT_EQ(answerer.count() - before, c.dialogs);
        SetErrorInfo(0, nullptr);
    }
    editor::SetHelpHandler(previousHelp);

    EXPECT_EQ(creators, (std::vector<std::string> { "Zeta provider" }));
    EXPECT_EQ(description, "Row could not be inserted");
    EXPECT_EQ(reshown, "Row could not be inserted");
    EXPECT_EQ(guidText, toString(platform::oledb::IRowsetChange::iid));
    EXPECT_TRUE(helpEnabled);
    ASSERT_EQ(helpShown.size(), 1u);
    EXPECT_EQ(helpShown[0], (std::pair<std::string, unsigned>("/help/zeta.chm", 42)));
}

TEST(OleDbErrorsDialog, WithoutAnObjectTheMessageLineAndNoHelp)
{
    std::vector<std::string> creators;
    std::string description;
    // These start with the opposite of what is expected, so values left untouched by the answerer
    // would fail the checks.
    std::string guidText = "unset";
    bool helpEnabled = true;
    int helpCalls = 0;
    const editor::HelpHandler previousHelp
        = editor::SetHelpHandler([&](const std::string&, unsigned) { ++helpCalls; });
    DialogAnswerer answerer("oledb-errors-no-object", [&](wxDialog* shown) {
        for (const wxString& line : creatorsOf(shown)->GetStrings())
            creators.push_back(line.utf8_string());
        description = textOf(shown, editor::VSgbOLEDBErrorsDialog::kDescription);
        guidText = textOf(shown, editor::VSgbOLEDBErrorsDialog::kGuid);
        helpEnabled = shown->FindWindow(wxID_HELP)->IsEnabled();
        escapeOrEnd(shown, wxID_OK);
    });
    // Called directly, past the result check. Without an object there is no record to read, so the
    // dialog falls back on its own wording, and the interface field stays empty.
    editor::ShowOLEDBErrors(nullptr, platform::oledb::IRowset::iid);
    editor::SetHelpHandler(previousHelp);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(creators, (std::vector<std::string> { "The interface requested is not supported!" }));
    EXPECT_EQ(description, "An error has occurred! No information is available about this type of error.");
    EXPECT_EQ(guidText, "");
    EXPECT_FALSE(helpEnabled);
    EXPECT_EQ(helpCalls, 0);
}

// every control's place, size and words with one provider's record shown
TEST(OleDbErrorsDialog, LayoutTable)
{
    const ComPtr<IUnknown> caller(makeObject<SupportingCaller, ISupportErrorInfo>().get());
    DialogAnswerer answerer("oledb-errors-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/oledb_errors_dialog.txt"));
        clickButton(shown, wxID_OK);
    });
    // The error object has to be in place before the dialog is asked for, since the call itself
    // passes only the caller and the interface.
    SetErrorInfo(0, makeObject<HelpfulError, IErrorInfo>().get());
    editor::ShowOLEDBErrors(caller.get(), platform::oledb::IRowsetChange::iid);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
