#include "editor/settings/accessors.h"

#include "editor/globals/editor_context.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/dynlib/dynlib.h"
#include "platform/ui/ui.h"

namespace editor {

namespace {

VSgbAppSettings* installedSettings = nullptr;
// Calls of ConfirmAutomaticDlcAdaption since the settings were installed.
int dlcQuestionCalls = 0;

VSgbEditorSettings& settings()
{
    return GetEditorAppSettings().Settings();
}

} // namespace

void SetEditorAppSettings(VSgbAppSettings* settings)
{
    installedSettings = settings;
    dlcQuestionCalls = 0;
}

VSgbAppSettings* FindEditorAppSettings()
{
    return installedSettings;
}

VSgbAppSettings& GetEditorAppSettings()
{
    if (!installedSettings)
        AssertFailed("(AfxGetApp())->IsKindOf((VSgbEditorApp::GetThisClass()))", __FILE__, __LINE__);
    return *installedSettings;
}

int GetCaptionFormat()
{
    return settings().captionFormat;
}
int GetSignalSorting()
{
    return settings().signalSorting;
}
bool GetIntAttribDisplayFormat()
{
    return settings().intAttribDisplayFormat;
}
bool GetHexAttribDisplayFormat()
{
    return settings().hexAttribDisplayFormat;
}
int GetMotSigDisplayFormat()
{
    return settings().motSigDisplayFormat;
}
int GetIntelSigDisplayFormat()
{
    return settings().intelSigDisplayFormat;
}
bool GetUseInvertedLayoutIndexing()
{
    return settings().useInvertedLayoutIndexing;
}
int GetCompareMessages()
{
    return settings().compareMessages;
}
bool GetLayoutSettingSeparately()
{
    return settings().layoutSettingSeparately;
}

bool GetValidateMessageLen()
{
    return settings().consistencyCheckViewOptions.Shows(ConsistencyCheckViewOptions::ValidateMessageLen);
}

bool GetValidateSignalLen()
{
    return settings().consistencyCheckViewOptions.Shows(ConsistencyCheckViewOptions::ValidateSignalLen);
}

const ConsistencyCheckViewOptions& GetConsistencyCheckViewOptions()
{
    return settings().consistencyCheckViewOptions;
}

bool GetAutomaticDlcAdaption()
{
    return settings().automaticDlcAdaption;
}
bool GetAutomaticMinMaxCalc()
{
    return settings().automaticMinMaxCalc;
}
bool GetCheckMessageByteOrderMix()
{
    return settings().checkMessageByteOrderMix;
}
bool GetCheckLargeSignalsByteBorder()
{
    return settings().checkLargeSignalsByteBorder;
}
bool GetCheckSmallSignalsByteBorder()
{
    return settings().checkSmallSignalsByteBorder;
}
// Both question keys hold 1 while their question is asked, whatever their names say: the questions'
// own check boxes and the options dialog store them so.
bool GetConfirmCopyMove()
{
    return settings().noConfirmForCopyMoveObjects;
}
void SetConfirmCopyMove(bool confirm)
{
    settings().noConfirmForCopyMoveObjects = confirm;
}
bool GetConfirmDeletion()
{
    return settings().noConfirmForObjectsDeletion;
}
void SetConfirmDeletion(bool confirm)
{
    settings().noConfirmForObjectsDeletion = confirm;
}
bool IsRadioCopyMoveConfirmOff()
{
    return !settings().radioCopyMoveConfirm;
}
void SetRadioCopyMoveConfirmOff(bool off)
{
    settings().radioCopyMoveConfirm = !off;
}
bool GetDisplayAsterisk()
{
    return settings().displayAsterisk;
}
bool GetEnableExtMultiplexing()
{
    return settings().enableExtMultiplexing;
}
bool GetEnableExtMultiplexingZOD()
{
    return settings().enableExtMultiplexingZOD;
}
bool GetIgnoreNetworkNameForDBC()
{
    return settings().ignoreNetworkNameForDBC;
}

int GetEnvVarNameLen()
{
    return settings().environmentVariableLen;
}
int GetValueDescriptionLen()
{
    return settings().valueDescriptionLen;
}
int GetSignalNameLen()
{
    return settings().signalNameLen;
}
int GetMessageNameLen()
{
    return settings().messageNameLen;
}
int GetNodeNameLen()
{
    return settings().nodeNameLen;
}

int GetMaxEnvVarNameLen()
{
    return 0;
}
int GetMaxMessageNameLen()
{
    return 0;
}
int GetMaxNodeNameLen()
{
    return 0;
}
int GetMaxSignalNameLen()
{
    return 0;
}

bool ConfirmAutomaticDlcAdaption(bool quiet)
{
    ++dlcQuestionCalls;
    if (quiet) {
        dlcQuestionCalls = 2;
        return true;
    }
    if (dlcQuestionCalls != 1)
        return true;
    namespace ui = platform::ui;
    const std::string text = VResString(33882).str() + VResString(33883).str();
    if (ui::messageBox(text, "Sigbase++", ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2)
        == ui::IDYES)
        return true;
    settings().automaticDlcAdaption = false;
    return false;
}

bool AttrDefsUnrestricted()
{
    static const bool unrestricted = !platform::dynlib::isLoaded("BrannockILTxBehavior.dll");
    return unrestricted;
}

bool AreSheetExtensionsOn()
{
    return GetEditorContext().AreSheetExtensionsOn();
}

int GetDefaultMessageTypeSetting()
{
    return GetDefaultMessageType();
}

} // namespace editor
