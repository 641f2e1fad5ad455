#include "editor/app/open_comparison.h"

#include "editor/app/doc_templates.h"
#include "editor/app/editor_app.h"
#include "editor/compare/gui/diff_list_view.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include <wx/window.h>

namespace editor {

namespace {

/// The difference list inside the frame, or null.
VSgbDiffListView* FindDiffListView(wxWindow& window)
{
    if (auto* view = dynamic_cast<VSgbDiffListView*>(&window))
        return view;
    for (wxWindow* child : window.GetChildren())
        if (VSgbDiffListView* view = FindDiffListView(*child))
            return view;
    return nullptr;
}

CDocumentHolder* HolderOfDocument(VSgbEditorApp& app, const VSgbDatabaseDocument& document)
{
    if (VSgbDocTemplate* explorer = app.GetExplDocTemplate())
        for (CDocumentHolder* holder : explorer->GetDocuments())
            if (DatabaseDocumentOf(holder) == &document)
                return holder;
    return nullptr;
}

} // namespace

void OpenComparison(VSgbDatabaseDocument& document, VSgbDatabaseDocument& other, const std::string& first,
    const std::string& second)
{
    VSgbEditorApp& app = VSgbEditorApp::GetApp();
    VSgbDocTemplate* docTemplate = app.GetDiffListDocTemplate();
    SgbAssert(docTemplate != nullptr, "docTemplate", "Database\\SgbDocument", 4180);
    CDocumentHolder* holder = HolderOfDocument(app, document);
    CMDIChildWnd* frame = holder ? docTemplate->OpenAnotherFrame(holder) : nullptr;
    if (!frame) {
        Beep();
        return;
    }
    frame->SetAddToTitleStyle(false);
    std::string title = VResString(33408, first).str();
    if (!second.empty())
        title += " - " + second;
    frame->SetTitle(wxString::FromUTF8(title));
    if (VSgbDiffListView* view = FindDiffListView(*frame)) {
        view->ShowDatabases();
        view->SetDatabaseName(first.empty() ? document.GetTitle() : first);
        view->SetReferenceName(second.empty() ? other.GetTitle() : second);
    }
}

} // namespace editor
