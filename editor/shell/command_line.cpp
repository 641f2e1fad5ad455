/*
 * Turns program arguments into the fields of a command-line object. ParseCommandLine strips the
 * dash from flags and passes the parameters on in order, marking the last one, on which the final
 * command and the splash setting are decided. The editor's class tries its own flags first and
 * leaves the rest to the general ones; a flag that takes a value is remembered in mPending until
 * the next parameter.
 */
#include "editor/shell/command_line.h"

#include <algorithm>

namespace editor {

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale.
bool equalNoCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

void CCommandLineInfo::ParseParam(std::string_view param, bool flag, bool last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

// An unknown flag changes nothing and raises no error.
void CCommandLineInfo::ParseParamFlag(std::string_view flag)
{
    if (equalNoCase(flag, "pt"))
        m_nShellCommand = FilePrintTo;
    else if (equalNoCase(flag, "p"))
        m_nShellCommand = FilePrint;
    else if (equalNoCase(flag, "Register") || equalNoCase(flag, "Regserver"))
        m_nShellCommand = AppRegister;
    else if (equalNoCase(flag, "Unregister") || equalNoCase(flag, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (equalNoCase(flag, "dde"))
        m_nShellCommand = FileDDE;
    else if (equalNoCase(flag, "Embedding"))
        m_bRunEmbedded = true;
    else if (equalNoCase(flag, "Automation"))
        m_bRunAutomated = true;
}

// Plain parameters are told apart by position. After -pt, the parameters "a b c d" become file,
// printer, driver and port; without -pt, those after the file name are ignored. The flag must
// therefore come before the printer's name.
void CCommandLineInfo::ParseParamNotFlag(std::string_view param)
{
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool last)
{
    if (!last)
        return;
    // Decided only at the end, since a flag may follow the file name: "a -p" must still print and
    // not open.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void VSgbCommandLineInfo::ParseParam(std::string_view param, bool flag, bool last)
{
    if (flag) {
        ParseEditorFlag(param);
    } else {
        ParseParamNotFlag(param);
        // A value flag covers just one parameter, so whatever follows is an ordinary one again.
        mPending = Pending::None;
    }
    ParseLast(last);
}

void VSgbCommandLineInfo::ParseEditorFlag(std::string_view flag)
{
    struct Letter
    {
        std::string_view flag;
        int messageType;
    };
    // Message type codes: VAN, J1939 PG, LIN, MOST, FlexRay, BEAN, Ethernet, AFDX, J1587.
    static constexpr Letter kLetters[] = { { "v", 2 }, { "j", 3 }, { "l", 4 }, { "m", 5 }, { "f", 6 },
        { "b", 7 }, { "i", 10 }, { "x", 13 }, { "k", 11 } };

    // A new flag cancels a value still awaited: in "-compareTo -r x", x is not taken as the file
    // to compare.
    mPending = Pending::None;
    if (equalNoCase(flag, "r")) {
        m_nReadOnly = 1;
        return;
    }
    // The whole flag must match, so -v selects a type but -vx does not. When several are given,
    // the last one wins.
    for (const Letter& letter : kLetters) {
        if (equalNoCase(flag, letter.flag)) {
            m_nMessageType = letter.messageType;
            return;
        }
    }
    if (equalNoCase(flag, "callerPath"))
        mPending = Pending::CallerPath;
    else if (equalNoCase(flag, "compareTo"))
        mPending = Pending::CompareTo;
    else if (equalNoCase(flag, "Templates"))
        mPending = Pending::Templates;
    else
        ParseParamFlag(flag);
}

void VSgbCommandLineInfo::ParseParamNotFlag(std::string_view param)
{
    CCommandLineInfo::ParseParamNotFlag(param);
    switch (mPending) {
    case Pending::CallerPath:
        m_strCallerPath = param;
        break;
    case Pending::CompareTo:
        m_strCompareTo = param;
        break;
    case Pending::Templates:
        m_strTemplates = param;
        break;
    case Pending::None:
        break;
    }
}

void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& params)
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::string_view param = params[i];
        // Only a dash marks a flag, so a path starting with a slash stays a plain parameter. One
        // dash is removed: "--p" arrives as "-p" and matches no flag.
        const bool flag = !param.empty() && param.front() == '-';
        if (flag)
            param.remove_prefix(1);
        info.ParseParam(param, flag, i + 1 == params.size());
    }
}

void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv)
{
    std::vector<std::string> params;
    // Starts at 1 because argv[0] is the program. A null entry becomes an empty string, which
    // keeps the positions and avoids building a string from null.
    for (int i = 1; i < argc; ++i)
        params.emplace_back(argv[i] ? argv[i] : "");
    ParseCommandLine(info, params);
}

} // namespace editor
