// The framework's document templates over the toolkit's document manager. A template makes the
// editor's headless documents (document.h) and holds each in a toolkit document, makes the frame a
// document is shown in and keeps the menu and accelerators its frames get. VMultiViewDocTemplate holds
// at most one document: opening another first saves (on request) and closes the open one.
#pragma once

#include "mfc/document.h"
#include "mfc/menu_resource.h"

#include <wx/docview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class CDocTemplate;
class CMDIChildWnd;

/// The toolkit document that holds one headless document and passes the framework's calls to it.
class CDocumentHolder : public wxDocument
{
public:
    explicit CDocumentHolder(std::unique_ptr<CDocument> document);
    /// Leaves its template.
    ~CDocumentHolder() override;

    CDocument& Document() const { return *mDocument; }
    CDocTemplate* GetTemplate() const;

    bool IsModified() const override { return mDocument->IsModified(); }
    void Modify(bool modified) override;
    enum class SaveAnswer { Unchanged, Saved, Discard, Cancel };
    /// Asks "Save changes to <title>?" (Yes, No, Cancel) while modified and not closing, once the
    /// edits its windows hold open have ended; Yes saves (Cancel when that fails). No changes nothing
    /// yet: the caller drops the changes when it closes.
    SaveAnswer AskToSaveModified();
    /// AskToSaveModified; No clears the modified flag. False for Cancel or a failed save.
    bool OnSaveModified() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    /// Ends the edits its windows hold open, then saves.
    bool Save() override;
    /// The headless document's close, once.
    bool OnCloseDocument() override;
    bool IsClosing() const { return mClosing; }
    /// Closes every frame of the document, which then goes; false when a frame refused.
    bool CloseAllFrames();

    /// Title of the headless document, passed on to the frames.
    void SyncTitle();
    bool autoDelete = true;

private:
    std::unique_ptr<CDocument> mDocument;
    bool mClosing = false;
};

/// A view that shows one window of a frame (the frame's client or a pane).
class CWindowView : public wxView
{
public:
    CWindowView() = default;
    bool OnCreate(wxDocument*, long) override { return true; }
    void OnDraw(wxDC*) override { }
    /// Closing the document's last view closes the document (its save question first).
    bool OnClose(bool deleteWindow) override;
    wxWindow* GetWindow() const { return mWindow; }
    void SetWindow(wxWindow* window) { mWindow = window; }
    CDocumentHolder* GetDocumentHolder() const { return dynamic_cast<CDocumentHolder*>(GetDocument()); }

private:
    wxWindow* mWindow = nullptr;
};

/// What a frame is made with.
struct CCreateContext
{
    CDocTemplate* newDocTemplate = nullptr;
    CDocumentHolder* currentDoc = nullptr;
};

class CDocTemplate : public wxDocTemplate
{
public:
    using DocumentMaker = std::function<std::unique_ptr<CDocument>()>;
    /// Makes and creates the frame (null when it cannot).
    using FrameMaker = std::function<CMDIChildWnd*(CCreateContext& context)>;
    /// Makes the window of a frame's view inside parent.
    using ViewMaker = std::function<wxWindow*(wxWindow* parent, CDocumentHolder& document)>;

    /// docString: the template's document string (parts separated by '\n': window title, document
    /// name, new-file name, filter name, extension, type id, type name).
    CDocTemplate(wxDocManager* manager, unsigned resourceId, std::string docString, DocumentMaker document,
        FrameMaker frame, ViewMaker view = {});
    ~CDocTemplate() override;

    unsigned GetResourceId() const { return mResourceId; }
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    /// One part of the document string; false (text empty) when it is missing or empty.
    bool GetDocString(std::string& text, DocStringIndex index) const;

    /// The menu of the template's frames; null when the resource number has none.
    const CMenuTemplate* GetMenuTemplate() const { return mMenu ? &*mMenu : nullptr; }
    const std::vector<CAccelEntry>* GetAccelerators() const { return mAccelerators ? &*mAccelerators : nullptr; }
    const ViewMaker& GetViewMaker() const { return mViewMaker; }
    void SetViewMaker(ViewMaker maker) { mViewMaker = std::move(maker); }

    virtual void LoadTemplate();
    /// The template's documents in order.
    virtual std::vector<CDocumentHolder*> GetDocuments() const;
    virtual void AddDocument(CDocumentHolder* document);
    virtual void RemoveDocument(CDocumentHolder* document);

    /// A new document held by the template and the document manager; null when none could be made.
    /// The document handed over last is used instead of a new one.
    virtual CDocumentHolder* CreateNewDocument();
    /// A headless document from the template's maker, held by nobody yet; null without a maker.
    std::unique_ptr<CDocument> MakeDocument() const;
    /// The headless document the next CreateNewDocument holds (one already opened, say).
    void HandOverNextDocument(std::unique_ptr<CDocument> document) { mHandedOver = std::move(document); }
    /// A frame for the document, made through the frame maker; null when it could not be created.
    virtual CMDIChildWnd* CreateNewFrame(CDocumentHolder* document);
    /// Lets the frame's views update and shows (makeVisible) and activates the frame.
    virtual void InitialUpdateFrame(CMDIChildWnd* frame, CDocumentHolder* document, bool makeVisible = true);
    virtual CDocumentHolder* OpenDocumentFile(const std::string& path, bool addToMru, bool makeVisible);
    virtual CDocumentHolder* OpenDocumentFile(const std::string& path, bool makeVisible) = 0;
    virtual void SetDefaultTitle(CDocumentHolder* document) = 0;

    // The toolkit's own entries make documents through the template as the framework does.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

protected:
    wxDocument* DoCreateDocument() override;

private:
    unsigned mResourceId;
    std::string mDocString;
    DocumentMaker mDocumentMaker;
    FrameMaker mFrameMaker;
    ViewMaker mViewMaker;
    std::optional<CMenuTemplate> mMenu;
    std::optional<std::vector<CAccelEntry>> mAccelerators;
    std::vector<CDocumentHolder*> mDocuments;
    std::unique_ptr<CDocument> mHandedOver;
};

/// A template of at most one document, with a frame for every view and its own menu.
class VMultiViewDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;
    using CDocTemplate::OpenDocumentFile;

    CDocumentHolder* GetOnlyDocument() const { return m_pOnlyDoc; }
    std::vector<CDocumentHolder*> GetDocuments() const override;
    /// Asserts that the template holds no document yet.
    void AddDocument(CDocumentHolder* document) override;
    /// Asserts that the document is the template's.
    void RemoveDocument(CDocumentHolder* document) override;
    /// Closes the open document after its save question (refused: null, the document stays), then
    /// makes a new document and frame and opens the path in it (empty path: a new document).
    CDocumentHolder* OpenDocumentFile(const std::string& path, bool makeVisible) override;
    /// The document name of the document string, else "Untitled".
    void SetDefaultTitle(CDocumentHolder* document) override;

    /// The save question, then the close of the template's document; false when it was refused.
    bool CloseOnlyDocument();

protected:
    CDocumentHolder* m_pOnlyDoc = nullptr;
};

} // namespace editor
