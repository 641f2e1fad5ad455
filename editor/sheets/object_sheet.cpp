#include "editor/sheets/object_sheet.h"

#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <wx/bookctrl.h>
#include <wx/button.h>

#include <dlfcn.h>

namespace editor {

VSgbObjectSheet::VSgbObjectSheet(const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbPropertySheet(caption, parent, firstPage)
{
}

VSgbObjectSheet::VSgbObjectSheet(unsigned captionId, wxWindow* parent, unsigned firstPage)
    : VSgbPropertySheet(captionId, parent, firstPage)
{
}

namespace {

// The width the toolkit's tab strip asks for to show every tab at once, 0 where it cannot tell. The
// strip scrolls when it has less, which hides the last tabs behind its arrows.
int WholeTabStripWidth(wxBookCtrlBase& book)
{
    using SetFlag = void (*)(void*, int);
    using GetFlag = int (*)(void*);
    using PreferredWidth = void (*)(void*, int*, int*);
    static const auto setScrollable = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
    static const auto scrollable = reinterpret_cast<GetFlag>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_scrollable"));
    static const auto preferredWidth
        = reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    void* strip = book.GetHandle();
    if (!strip || !setScrollable || !scrollable || !preferredWidth || book.GetPageCount() == 0)
        return 0;
    // without scrolling the strip's least width holds every tab
    const int wasScrollable = scrollable(strip);
    setScrollable(strip, 0);
    int least = 0;
    int natural = 0;
    preferredWidth(strip, &least, &natural);
    setScrollable(strip, wasScrollable);
    return least;
}

} // namespace

void VSgbObjectSheet::OnCreate()
{
    // as wide as its tabs, so that none hides behind the strip's arrows (whatever the theme's tabs)
    if (wxBookCtrlBase* book = GetBookCtrl()) {
        const int missing = WholeTabStripWidth(*book) - book->GetSize().x;
        if (missing > 0)
            SetSize(GetSize() + wxSize(missing, 0));
    }
    VSgbPropertySheet::OnCreate();
    // Bound after the framework's button handler, so this one runs first and replaces its Apply.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyNow(); }, wxID_APPLY);
}

bool VSgbObjectSheet::OnApplyNow()
{
    CPropertyPage* activePage = GetActivePage();
    SgbAssert(activePage != nullptr, "activePage", "Dialogs\\SgbObjectSheet", 60);
    if (activePage->GetSafeWnd() && !activePage->UpdateData(true))
        return false;
    ApplyChanges().ShowDialog(5);
    if (mCaptionSource)
        SetTitle(wxString::FromUTF8(mCaptionSource()));
    return true;
}

VSgbEntitySheet::VSgbEntitySheet(VSgbDatabaseDocument& document, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mDocument(&document)
    , mDoneCommands(std::in_place, document, doneCommands)
{
}

VSgbEntitySheet::VSgbEntitySheet(VSgbDatabaseDocument& document, unsigned captionId, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbObjectSheet(captionId, parent, firstPage)
    , mDocument(&document)
    , mDoneCommands(std::in_place, document, doneCommands)
{
}

VSgbEntitySheet::~VSgbEntitySheet() noexcept
{
    try {
        mDoneCommands.reset();
    } catch (const VSgbAssertException&) {
    }
}

std::string ObjectSheetCaption(unsigned kindNameId, const std::string& name)
{
    VResString caption(33265);
    caption.Arg(VResString(kindNameId).str()).Arg(name);
    return caption.str();
}

int RunObjectSheet(VSgbObjectSheet& sheet)
{
    const int answer = sheet.DoModal();
    if (answer == IDOK)
        sheet.ApplyChanges().ShowDialog(5);
    return answer;
}

} // namespace editor
