// The framework's document and view bases, without the toolkit: a document keeps its path, title,
// modified flag and views and sends updates to them; command messages are routed through OnCmdMsg.
// The windowed side (frames, the toolkit's document manager) attaches views through AddView.
#pragma once

#include <string>
#include <vector>

namespace editor {

/// The root of the objects passed as update hints.
class CObject
{
public:
    // Potentially throwing: the editor's objects assert in their destructors.
    virtual ~CObject() noexcept(false);
};

class CDocument;
class CCmdUI;
struct AFX_CMDHANDLERINFO;

class CView : public CObject
{
public:
    ~CView() noexcept(false) override;
    /// What the document sends to every view but the sender.
    virtual void OnUpdate(CView* sender, long hint, CObject* hintObject) = 0;
    /// Ends an edit the view's window still holds open, keeping what it shows (the document is about
    /// to be saved, or asked whether to be).
    virtual void EndOpenEdit() { }
    CDocument* GetDocument() const { return mDocument; }

private:
    friend class CDocument;
    CDocument* mDocument = nullptr;
};

class CDocument : public CObject
{
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    /// Detaches the views left (they are not deleted).
    ~CDocument() noexcept(false) override;

    virtual bool IsModified() const { return mModified; }
    virtual void SetModifiedFlag(bool modified = true) { mModified = modified; }

    const std::string& GetTitle() const { return mTitle; }
    virtual void SetTitle(const std::string& title) { mTitle = title; }
    const std::string& GetPathName() const { return mPathName; }
    /// Keeps the path; the title becomes the path's file name. addToMru is the windowed side's.
    virtual void SetPathName(const std::string& path, bool addToMru = true);

    /// Attaches the view (moving it from another document).
    void AddView(CView& view);
    void RemoveView(CView& view);
    const std::vector<CView*>& GetViews() const { return mViews; }
    /// OnUpdate of every view but the sender, in the order they were added.
    void UpdateAllViews(CView* sender, long hint = 0, CObject* hintObject = nullptr);
    /// EndOpenEdit of every view, in the order they were added.
    void EndOpenEdits();

    /// A command (code 0) or update-interface query (code -1) for the id; true when handled. The
    /// document base handles nothing.
    virtual bool OnCmdMsg(unsigned id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual bool DoFileSave();
    virtual void DeleteContents() { }

private:
    std::string mPathName;
    std::string mTitle;
    bool mModified = false;
    std::vector<CView*> mViews;
};

} // namespace editor
