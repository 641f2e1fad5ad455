// What the rest of the editor reads of the user's settings: one function per setting, the settings of
// the application installed by the program, the one-time question about DLC adaption and a few fixed
// answers about which features the editor offers.
#pragma once

#include "editor/settings/editor_settings.h"

namespace editor {

/// The application installs its settings at start (null: none) and removes them at exit.
void SetEditorAppSettings(VSgbAppSettings* settings);
/// The installed settings; fails with the assertion when there are none (no editor application).
VSgbAppSettings& GetEditorAppSettings();
/// The installed settings, or null.
VSgbAppSettings* FindEditorAppSettings();

// Section "Settings".
int GetCaptionFormat();
int GetSignalSorting();
bool GetIntAttribDisplayFormat();
bool GetHexAttribDisplayFormat();
int GetMotSigDisplayFormat();
int GetIntelSigDisplayFormat();
bool GetUseInvertedLayoutIndexing();
int GetCompareMessages();
bool GetLayoutSettingSeparately();
// The two length checks of the consistency-check view options.
bool GetValidateMessageLen();
bool GetValidateSignalLen();
const ConsistencyCheckViewOptions& GetConsistencyCheckViewOptions();

// Sections "GuiBehaviour", "Validation" and "VersionManagement".
bool GetAutomaticDlcAdaption();
bool GetAutomaticMinMaxCalc();
bool GetCheckMessageByteOrderMix();
bool GetCheckLargeSignalsByteBorder();
bool GetCheckSmallSignalsByteBorder();
/// Whether copying or moving asks first: "NoConfirmForCopyMoveObjects" is 1 (its default).
bool GetConfirmCopyMove();
void SetConfirmCopyMove(bool confirm);
/// Whether deleting asks first: "NoConfirmForObjectsDeletion" is 1 (its default).
bool GetConfirmDeletion();
void SetConfirmDeletion(bool confirm);
/// True when "RadioCopyMoveConfirm" is off.
bool IsRadioCopyMoveConfirmOff();
void SetRadioCopyMoveConfirmOff(bool off);
bool GetDisplayAsterisk();
bool GetEnableExtMultiplexing();
bool GetEnableExtMultiplexingZOD();
bool GetIgnoreNetworkNameForDBC();

// Section "LongNamesSettings".
int GetEnvVarNameLen();
int GetValueDescriptionLen();
int GetSignalNameLen();
int GetMessageNameLen();
int GetNodeNameLen();

/// Upper bounds of the long-name settings. Long names are not offered: all four are 0.
int GetMaxEnvVarNameLen();
int GetMaxMessageNameLen();
int GetMaxNodeNameLen();
int GetMaxSignalNameLen();

/// Whether the DLC of a message may be adapted automatically now. The first call that is not quiet asks
/// the user once per run (No switches the setting off); a quiet first call means no question this run.
bool ConfirmAutomaticDlcAdaption(bool quiet);

/// True unless the IL behaviour module of the Brannock rules is loaded in the process; settled on the
/// first call.
bool AttrDefsUnrestricted();

// Fixed answers.
inline bool AreControlUnitsAvailable()
{
    return true;
}
inline bool AreNodeGroupsAvailable()
{
    return true;
}
inline bool AreEnvVarsAvailable(bool databaseHasEnvVars)
{
    return databaseHasEnvVars;
}
inline bool IsVersionControlAvailable()
{
    return false;
}
inline bool IsMessageDiffExportAvailable()
{
    return false;
}
inline bool IsAttrValueExtraCheckOn()
{
    return false;
}
/// 0, "Signed": the value type chosen when the current one is not offered.
inline int GetDefaultSignalValueType()
{
    return 0;
}

/// Whether the node receive-signal table of the database opened last has a transmitter column.
bool AreSheetExtensionsOn();
/// The data adapters' current default message type.
int GetDefaultMessageTypeSetting();

} // namespace editor
