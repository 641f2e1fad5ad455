// The framework's application object: the document manager with its templates, the main window, the
// help file and the show command. It is not the toolkit's application object: a program's toolkit
// application makes one, passes start-up and exit to it, and asks it about exceptions of the loop.
#pragma once

#include "platform/ui/ui.h"

#include <functional>
#include <string>
#include <vector>

class wxDocManager;
class wxUpdateUIEvent;

namespace editor {

class CDocTemplate;
class CDocumentHolder;
class CMDIFrameWnd;

class CWinApp
{
public:
    enum HelpType { afxWinHelp = 0, afxHTMLHelp = 1 };

    CWinApp();
    /// Closes what is left of the main window and the documents.
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    /// The application object that lives; null when none does.
    static CWinApp* GetCurrent();

    /// Start-up; false ends the program.
    virtual bool InitInstance() { return true; }
    /// Exit; the program's exit code.
    virtual int ExitInstance() { return 0; }

    wxDocManager& GetDocManager() const { return *mDocManager; }
    /// The manager takes the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    /// The templates in the order they were added.
    std::vector<CDocTemplate*> GetDocTemplates() const;
    /// Asks every document's save question and closes them all; false when one refused.
    bool SaveAllModified();

    /// A command of the menus or the accelerators; true when handled.
    virtual bool OnCommand(unsigned id);
    /// The state of a command's menu item or button; true when the application decided it.
    virtual bool OnUpdateCommand(unsigned id, wxUpdateUIEvent& event);

    CMDIFrameWnd* m_pMainWnd = nullptr;
    std::string m_pszHelpFilePath;
    HelpType m_eHelpType = afxWinHelp;
    /// 1 normal, 2 minimised, 3 maximised.
    int m_nCmdShow = 1;
    std::string m_pszRegistryKey;
    std::string m_pszExeName;

    void SetRegistryKey(const std::string& company) { m_pszRegistryKey = company; }

    /// Installs message boxes on the toolkit for platform::ui (the process's one handler); the handler
    /// before comes back when the application goes.
    void InstallMessageBoxes();

private:
    wxDocManager* mDocManager;
    bool mBoxesInstalled = false;
    std::function<int(const platform::ui::MessageBoxRequest&)> mPreviousBoxes;
};

} // namespace editor
