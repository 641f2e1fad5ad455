// The editor's document templates and child frames: VSgbDocTemplate opens a database as its one
// document and adjusts the menu of a new frame; VSgbChildWnd is the child frame of the editor's
// document windows; VSgbExplFrame is the explorer's frame, with the explorer window made by the maker
// the program registers and a status bar that shows the list's caption.
#pragma once

#include "mfc/frames.h"

#include <functional>
#include <string>

namespace editor {

struct VSgbDataSourceDesc;
struct SgbScreen;
class VSgbDatabaseDocument;
class VSgbEditorApp;

/// The monitors of the display, the primary one first.
SgbScreen CurrentScreenLayout();

/// The headless document of a holder made by the editor's templates; null for another one.
VSgbDatabaseDocument* DatabaseDocumentOf(CDocumentHolder* holder);
/// The holder of an open document of the application; null when it holds none.
CDocumentHolder* HolderOfDocument(VSgbDatabaseDocument& document);

class VSgbDocTemplate : public VMultiViewDocTemplate
{
public:
    using VMultiViewDocTemplate::VMultiViewDocTemplate;
    using VMultiViewDocTemplate::OpenDocumentFile;

    /// Opens the described database as the template's only document. The open document's save
    /// question comes first; when it is cancelled, nothing changes, null is returned and
    /// OpenWasCancelled tells so. The open document closes only once the new database is open: a
    /// database that does not open leaves it as it was (its changes too). Null when the document,
    /// its frame or the open fails (the new document and frame are gone).
    CDocumentHolder* OpenDocumentFile(const VSgbDataSourceDesc& description, bool readOnly, bool makeVisible);
    /// Whether the last OpenDocumentFile ended at the save question's Cancel.
    bool OpenWasCancelled() const { return mOpenCancelled; }
    /// Another frame on an open document (the Overview command); null when none could be made.
    CMDIChildWnd* OpenAnotherFrame(CDocumentHolder* document);
    /// A full update of every document's views.
    void UpdateAllDocuments();
    /// The toolkit's initial update, then the new frame's menu adjusted to the database.
    void InitialUpdateFrame(CMDIChildWnd* frame, CDocumentHolder* document, bool makeVisible = true) override;

private:
    bool mOpenCancelled = false;
};

/// The menu adjustments of a database's frame: version-control items and popups, database connects,
/// vehicles without a vehicle table, environment variables without any and without the setting.
void AdjustDocumentMenu(wxMenuBar& menuBar, const VSgbDatabaseDocument& document);

class VSgbChildWnd : public CMDIChildWnd
{
public:
    /// Creates a frame of the template in the context inside the application's main window; null when
    /// it cannot be created.
    static CMDIChildWnd* Make(CCreateContext& context);
};

/// Makes the explorer window inside the frame for the document; setCaption shows a text in the
/// frame's status bar.
using ExplorerWindowMaker = std::function<wxWindow*(
    wxWindow* parent, VSgbDatabaseDocument& document, std::function<void(const std::string&)> setCaption)>;
/// Another maker of the explorer window (tests); empty: the explorer's own window, which shows the
/// list caption itself.
void SetExplorerWindowMaker(ExplorerWindowMaker maker);

/// The frame's menu commands and their updates go to the explorer or list window first.
void RouteExplorerCommands(CMDIChildWnd& frame, std::function<wxWindow*()> window);

class VSgbExplFrame : public VSgbChildWnd
{
public:
    static CMDIChildWnd* Make(CCreateContext& context);
    /// The list caption in the status bar (assertion "aText" for null).
    void SetListCaption(const char* text);
    std::string GetListCaption() const;
    /// The explorer window, null before it exists.
    wxWindow* GetExplorerWindow() const { return mExplorer; }
    CStatusBar* GetStatusBar() const { return mStatusBar; }

protected:
    void PreCreateWindow(wxPoint& pos, wxSize& size, long& style) override;
    bool OnCreate(CCreateContext& context) override;
    bool OnCreateClient(CCreateContext& context) override;
    void OnDestroy() override;
    void OnUpdateFrameTitle(bool) override { }
    /// The explorer window needs the open database: it is made here, in place of the empty client.
    void OnInitialUpdateFrame(CDocumentHolder* document) override;

private:
    CStatusBar* mStatusBar = nullptr;
    wxWindow* mExplorer = nullptr;
    CWindowView* mView = nullptr;
};

} // namespace editor
