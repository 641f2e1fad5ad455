// The editor's command line: the database to open, read-only, the default message type of new messages,
// the folder the call comes from, a second database to compare with and the template folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

/// The application's part of the command line: the file to open, what to do with it and the printing
/// parameters, filled parameter by parameter.
class CCommandLineInfo
{
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister };

    virtual ~CCommandLineInfo() = default;

    /// One parameter, in order: flag is true when it began with the flag character (which is not passed
    /// on), last is true for the last parameter.
    virtual void ParseParam(std::string_view param, bool flag, bool last);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;

protected:
    /// "p" print, "pt" print to, "dde", "Register"/"Regserver", "Unregister"/"Unregserver", "Embedding",
    /// "Automation" (without regard to case); anything else is ignored.
    void ParseParamFlag(std::string_view flag);
    /// The first plain parameter is the file name; after "pt" the next ones are printer, driver and port.
    void ParseParamNotFlag(std::string_view param);
    /// On the last parameter: "new" with a file name becomes "open"; the splash is shown unless the
    /// program runs embedded or automated.
    void ParseLast(bool last);
};

/// The editor's command line record.
class VSgbCommandLineInfo : public CCommandLineInfo
{
public:
    void ParseParam(std::string_view param, bool flag, bool last) override;

    /// 1 after "r": databases are opened read-only.
    int m_nReadOnly = 0;
    /// Default message type of new messages (a message type code; 0 "CAN Standard").
    int m_nMessageType = 0;
    std::string m_strCallerPath;
    std::string m_strCompareTo;
    std::string m_strTemplates;

protected:
    /// The application's handling of a plain parameter, then the value a named flag waits for.
    virtual void ParseParamNotFlag(std::string_view param);
    void ParseEditorFlag(std::string_view flag);

private:
    enum class Pending { None, CallerPath, CompareTo, Templates };
    Pending mPending = Pending::None;
};

/// Hands the parameters (without the program name) to info one by one. A parameter that begins with
/// '-' is a flag; a leading '/' is not, as it begins an absolute path here.
void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& params);
/// The same for the program's argument vector (argv[0] is skipped).
void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv);

} // namespace editor
