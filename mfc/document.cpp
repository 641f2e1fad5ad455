/*
 * Keeps the two-way link between headless documents and their views and sends updates along it.
 * AddView and RemoveView change both ends together, and the destructor of either side clears the
 * other's pointer to it. The base new, open, close and save steps touch no file: they only call
 * DeleteContents or clear the modified flag, and derived documents add the rest.
 */
#include "mfc/document.h"

#include <algorithm>

namespace editor {

CObject::~CObject() noexcept(false) = default;

CView::~CView() noexcept(false)
{
    if (mDocument)
        mDocument->RemoveView(*this);
}

CDocument::~CDocument() noexcept(false)
{
    for (CView* view : mViews)
        view->mDocument = nullptr;
}

void CDocument::SetPathName(const std::string& path, bool)
{
    mPathName = path;
    const auto slash = path.find_last_of('/');
    mTitle = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CDocument::AddView(CView& view)
{
    if (view.mDocument == this)
        return;
    if (view.mDocument)
        view.mDocument->RemoveView(view);
    mViews.push_back(&view);
    view.mDocument = this;
}

void CDocument::RemoveView(CView& view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), &view), mViews.end());
    if (view.mDocument == this)
        view.mDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, long hint, CObject* hintObject)
{
    // A view may detach itself while it updates.
    const std::vector<CView*> views = mViews;
    // The copy may hold views removed meanwhile; the search compares addresses only, so such a
    // view is skipped without being touched. One added meanwhile waits for the next update.
    for (CView* view : views)
        if (view != sender && std::find(mViews.begin(), mViews.end(), view) != mViews.end())
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::EndOpenEdits()
{
    // An edit that ends updates the views; one may go meanwhile.
    const std::vector<CView*> views = mViews;
    for (CView* view : views)
        if (std::find(mViews.begin(), mViews.end(), view) != mViews.end())
            view->EndOpenEdit();
}

bool CDocument::OnCmdMsg(unsigned, int, void*, AFX_CMDHANDLERINFO*)
{
    return false;
}

bool CDocument::OnNewDocument()
{
    // Emptied before the flag is cleared, so a change that DeleteContents marks does not count.
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
}

bool CDocument::DoFileSave()
{
    SetModifiedFlag(false);
    return true;
}

} // namespace editor
