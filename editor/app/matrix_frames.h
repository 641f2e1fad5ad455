// The frames of the two communication matrices: the matrix of the chosen networks' signals against
// their nodes, and the J1939 matrix with its status line, its placement kept between openings and the
// frame's menu commands passed to it.
#pragma once

#include "editor/app/doc_templates.h"

#include <vector>

class wxStaticBitmap;

class wxWindow;

namespace editor {

class VNetworkAd;
class VSgbComMatrixView;
class VSgbDatabaseDocument;
class VSgbJ1939ComMatrixTreeView;

class VSgbComMatrixFrame : public VSgbChildWnd
{
public:
    static CMDIChildWnd* Make(CCreateContext& context);
    VSgbComMatrixView* GetMatrixView() const { return mView; }

protected:
    bool OnCreateClient(CCreateContext& context) override;

private:
    VSgbComMatrixView* mView = nullptr;
};

class VSgbJ1939ComMatrixFrame : public VSgbChildWnd
{
public:
    static CMDIChildWnd* Make(CCreateContext& context);
    VSgbJ1939ComMatrixTreeView* GetMatrixView() const { return mView; }
    CStatusBar* GetStatusBar() const { return mStatusBar; }
    wxStaticBitmap* GetStatusIcon() const { return mStatusIcon; }
    /// The view's command of a menu id of the frame (the view's own ids, or the editor's numbers
    /// above 32767 less 20000); 0 for none.
    static int ViewCommandOf(int toolkitId);

protected:
    bool OnCreate(CCreateContext& context) override;
    bool OnCreateClient(CCreateContext& context) override;
    void OnDestroy() override;

private:
    CStatusBar* mStatusBar = nullptr;
    wxStaticBitmap* mStatusIcon = nullptr;
    VSgbJ1939ComMatrixTreeView* mView = nullptr;
};

/// The networks the next matrix frame shows (taken by its creation).
void SetNextMatrixNetworks(std::vector<VNetworkAd*> networks);

/// A matrix frame of the document over the networks, titled with the view's caption; null (with a
/// beep) when none can be made.
CMDIChildWnd* OpenComMatrix(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks);
CMDIChildWnd* OpenJ1939ComMatrix(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks);
/// The menu's matrix commands: the user picks the shown networks from all of the database's (for the
/// J1939 matrix only when the provider cannot save; else it shows them all at once), then the frame
/// opens over them. Null after Cancel or when no frame could be made.
CMDIChildWnd* RunComMatrixCommand(VSgbDatabaseDocument& document, wxWindow* parent);
CMDIChildWnd* RunJ1939ComMatrixCommand(VSgbDatabaseDocument& document, wxWindow* parent);

} // namespace editor
