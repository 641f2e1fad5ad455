/*
 * Holds each headless document in a toolkit document and drives its life from creation to the
 * close of its last window. Opening first closes the document already held, then makes a new
 * holder, enters it in the toolkit's manager and the template, and makes its frame; only then is
 * content created or read, and the frame is updated last. The holder forwards calls to the
 * headless document and copies title and path back to the toolkit and the frames. Its destructor
 * takes it off the template's list, which makes room for the next document.
 */
#include "mfc/doc_template.h"

#include "mfc/frames.h"

#include "mfc/assertion.h"

#include "platform/ui/ui.h"

#include <wx/utils.h>

#include <algorithm>

namespace editor {

namespace {

constexpr const char* kTemplateSource = "Database/MultiViewDocTmpl";

void ShowCreationFailure()
{
    platform::ui::messageBox("Failed to create empty document.", {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

CDocumentHolder::CDocumentHolder(std::unique_ptr<CDocument> document)
    : mDocument(std::move(document))
{
}

CDocumentHolder::~CDocumentHolder()
{
    if (CDocTemplate* owner = GetTemplate())
        owner->RemoveDocument(this);
}

CDocTemplate* CDocumentHolder::GetTemplate() const
{
    return dynamic_cast<CDocTemplate*>(GetDocumentTemplate());
}

void CDocumentHolder::Modify(bool modified)
{
    mDocument->SetModifiedFlag(modified);
    wxDocument::Modify(modified);
}

CDocumentHolder::SaveAnswer CDocumentHolder::AskToSaveModified()
{
    // what a window still holds open counts as a change
    if (!mClosing)
        mDocument->EndOpenEdits();
    // Checked only after the open edits have ended, since ending one may be what sets the flag.
    if (mClosing || !IsModified())
        return SaveAnswer::Unchanged;
    const std::string text = "Save changes to " + mDocument->GetTitle() + "?";
    switch (platform::ui::messageBox(text, {}, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION)) {
    case platform::ui::IDYES:
        return Save() ? SaveAnswer::Saved : SaveAnswer::Cancel;
    case platform::ui::IDNO:
        return SaveAnswer::Discard;
    // Any other answer, such as a dismissed box, counts as Cancel and keeps the document open.
    default:
        return SaveAnswer::Cancel;
    }
}

bool CDocumentHolder::OnSaveModified()
{
    switch (AskToSaveModified()) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Discard:
        // Not asked again when the last view goes.
        Modify(false);
        return true;
    default:
        return true;
    }
}

bool CDocumentHolder::OnNewDocument()
{
    if (!mDocument->OnNewDocument())
        return false;
    SyncTitle();
    return true;
}

bool CDocumentHolder::OnOpenDocument(const wxString& path)
{
    if (!mDocument->OnOpenDocument(path.utf8_string()))
        return false;
    SyncTitle();
    return true;
}

bool CDocumentHolder::Save()
{
    mDocument->EndOpenEdits();
    if (!mDocument->DoFileSave())
        return false;
    SyncTitle();
    return true;
}

bool CDocumentHolder::OnCloseDocument()
{
    // CloseAllFrames sets the same flag, so after it this returns at once. Setting it before the
    // call below also keeps a nested close from emptying the headless document twice.
    if (mClosing)
        return true;
    mClosing = true;
    mDocument->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

// The flag lets the views close without a save question (see CWindowView::OnClose). A holder
// without views has nothing whose going would delete it, so it deletes itself. After true the
// caller must treat the pointer as gone.
bool CDocumentHolder::CloseAllFrames()
{
    mClosing = true;
    if (GetViewsVector().empty()) {
        delete this;
        return true;
    }
    // The last view takes the document with it.
    return DeleteAllViews();
}

void CDocumentHolder::SyncTitle()
{
    SetTitle(wxString::FromUTF8(mDocument->GetTitle()));
    // A document without a path leaves the toolkit's file name as it was. The false holds back the
    // toolkit's notice to the views, because the loop below retitles the frames.
    if (!mDocument->GetPathName().empty())
        SetFilename(wxString::FromUTF8(mDocument->GetPathName()), false);
    for (wxView* view : GetViewsVector())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetFrame()))
            frame->OnUpdateFrameTitle(true);
}

// ---------------------------------------------------------------------------------------------------

bool CWindowView::OnClose(bool)
{
    CDocumentHolder* document = GetDocumentHolder();
    if (!document || document->IsClosing())
        return true;
    // Other views still show the document, so this one may go without a question. For the last
    // one, Close asks through OnSaveModified and then runs OnCloseDocument; false keeps the
    // window.
    if (document->GetViewsVector().size() > 1)
        return true;
    return document->Close();
}

// ---------------------------------------------------------------------------------------------------

CDocTemplate::CDocTemplate(wxDocManager* manager, unsigned resourceId, std::string docString,
    DocumentMaker document, FrameMaker frame, ViewMaker view)
    : wxDocTemplate(manager, wxString(), wxString(), wxString(), wxString(), wxString(), wxString(), nullptr,
          nullptr, wxTEMPLATE_INVISIBLE)
    , mResourceId(resourceId)
    , mDocString(std::move(docString))
    , mDocumentMaker(std::move(document))
    , mFrameMaker(std::move(frame))
    , mViewMaker(std::move(view))
{
    std::string text;
    // The filter ".abc" gives the extension "abc"; a part without a dot gives an empty one.
    if (GetDocString(text, filterExt))
        m_defaultExt = wxString::FromUTF8(text).AfterFirst('.');
    if (GetDocString(text, docName))
        m_docTypeName = wxString::FromUTF8(text);
}

CDocTemplate::~CDocTemplate() = default;

// Skips one '\n' per index, then takes the text up to the next '\n' or the end. With "A\nB\n\nD",
// index 1 starts at 2 and gives "B", index 2 is empty and gives false, index 3 gives "D", and
// index 4 runs out of separators and gives false.
bool CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const
{
    text.clear();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = mDocString.find('\n', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    const std::size_t end = mDocString.find('\n', start);
    text = mDocString.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !text.empty();
}

void CDocTemplate::LoadTemplate()
{
    // The menu doubles as the mark that loading is done: while none was found, a later call looks
    // up both again.
    if (mResourceId == 0 || mMenu)
        return;
    mMenu = LoadMenuTemplate(mResourceId);
    mAccelerators = LoadAcceleratorTable(mResourceId);
}

std::vector<CDocumentHolder*> CDocTemplate::GetDocuments() const
{
    return mDocuments;
}

void CDocTemplate::AddDocument(CDocumentHolder* document)
{
    mDocuments.push_back(document);
}

void CDocTemplate::RemoveDocument(CDocumentHolder* document)
{
    mDocuments.erase(std::remove(mDocuments.begin(), mDocuments.end(), document), mDocuments.end());
}

std::unique_ptr<CDocument> CDocTemplate::MakeDocument() const
{
    return mDocumentMaker ? mDocumentMaker() : nullptr;
}

wxDocument* CDocTemplate::DoCreateDocument()
{
    // Moving the handed-over document out leaves mHandedOver null, so it is used once and the next
    // call goes back to the maker.
    std::unique_ptr<CDocument> document = mHandedOver ? std::move(mHandedOver) : MakeDocument();
    if (!document)
        return nullptr;
    return new CDocumentHolder(std::move(document));
}

CDocumentHolder* CDocTemplate::CreateNewDocument()
{
    auto* document = dynamic_cast<CDocumentHolder*>(DoCreateDocument());
    if (!document)
        return nullptr;
    document->SetDocumentTemplate(this);
    if (GetDocumentManager())
        GetDocumentManager()->AddDocument(document);
    AddDocument(document);
    return document;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocumentHolder* document)
{
    if (!mFrameMaker)
        return nullptr;
    CCreateContext context;
    context.newDocTemplate = this;
    context.currentDoc = document;
    return mFrameMaker(context);
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocumentHolder* document, bool makeVisible)
{
    frame->OnInitialUpdateFrame(document);
    if (document)
        for (wxView* view : document->GetViewsVector())
            if (view->GetFrame() == frame)
                view->OnUpdate(nullptr, nullptr);
    frame->OnUpdateFrameTitle(true);
    if (makeVisible) {
        frame->Show();
        frame->Activate();
        if (wxView* view = frame->GetView())
            view->Activate(true);
    }
}

CDocumentHolder* CDocTemplate::OpenDocumentFile(const std::string& path, bool, bool makeVisible)
{
    return OpenDocumentFile(path, makeVisible);
}

wxDocument* CDocTemplate::CreateDocument(const wxString& path, long)
{
    return OpenDocumentFile(path.utf8_string(), true);
}

// ---------------------------------------------------------------------------------------------------

std::vector<CDocumentHolder*> VMultiViewDocTemplate::GetDocuments() const
{
    if (!m_pOnlyDoc)
        return {};
    return { m_pOnlyDoc };
}

void VMultiViewDocTemplate::AddDocument(CDocumentHolder* document)
{
    mfc::Assert(m_pOnlyDoc == nullptr, "m_pOnlyDoc == 0", kTemplateSource, 95);
    CDocTemplate::AddDocument(document);
    m_pOnlyDoc = document;
}

void VMultiViewDocTemplate::RemoveDocument(CDocumentHolder* document)
{
    mfc::Assert(m_pOnlyDoc == document, "m_pOnlyDoc == pDoc", kTemplateSource, 104);
    CDocTemplate::RemoveDocument(document);
    m_pOnlyDoc = nullptr;
}

bool VMultiViewDocTemplate::CloseOnlyDocument()
{
    if (!m_pOnlyDoc)
        return true;
    if (!m_pOnlyDoc->OnSaveModified())
        return false;
    CDocumentHolder* document = m_pOnlyDoc;
    // Must come before CloseAllFrames, which sets the closing flag and would make this call return
    // before the headless document is emptied.
    document->OnCloseDocument();
    // Normally deletes the holder, whose destructor clears m_pOnlyDoc through RemoveDocument, so
    // document must not be used after this.
    document->CloseAllFrames();
    return true;
}

CDocumentHolder* VMultiViewDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    if (!CloseOnlyDocument())
        return nullptr;
    CDocumentHolder* document = CreateNewDocument();
    if (!document) {
        ShowCreationFailure();
        return nullptr;
    }
    mfc::Assert(document == m_pOnlyDoc, "pDocument == m_pOnlyDoc", kTemplateSource, 160);
    const bool autoDelete = document->autoDelete;
    document->autoDelete = false;
    CMDIChildWnd* frame = CreateNewFrame(document);
    document->autoDelete = autoDelete;
    if (!frame) {
        ShowCreationFailure();
        document->CloseAllFrames();
        return nullptr;
    }
    if (path.empty()) {
        // The default title comes first because OnNewDocument syncs again on success, so a title
        // the document sets there wins.
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            document->CloseAllFrames();
            return nullptr;
        }
    } else {
        wxBusyCursor wait;
        document->Modify(false);
        // A failed open takes the new frame and holder away; the document that was open before is
        // already closed and does not come back.
        if (!document->OnOpenDocument(wxString::FromUTF8(path))) {
            document->CloseAllFrames();
            return nullptr;
        }
        // OnOpenDocument synced before this path was set. The base SetPathName derives the title
        // from it ("maps/a.dat" gives "a.dat"), so the toolkit and the frames need a second sync.
        document->Document().SetPathName(path, true);
        document->SyncTitle();
    }
    // Runs last, so this update finds the content in place before the frame is shown.
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void VMultiViewDocTemplate::SetDefaultTitle(CDocumentHolder* document)
{
    std::string name;
    if (!GetDocString(name, docName))
        name = "Untitled";
    document->Document().SetTitle(name);
    document->SyncTitle();
}

} // namespace editor
