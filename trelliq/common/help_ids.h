// Every help id of the program, registered with the help registry while the program starts (before
// any window asks for one). Consumers that need an entry often keep the reference from the table
// instead of looking the id up by text; entries never move, so the references stay valid.
#pragma once

#include "vork/gui/help.h"

namespace trelliq_help {

using Entry = vork::gui::wx::HelpEntry;

/// Registers the id (once) and returns its entry.
Entry& reg(const char* id);

// A member's initializer is its registration: building the struct calls reg for each member in the
// order of declaration. The id is the owner, a slash and the member's name, so Input refers to the
// entry of "AlarmConditionModel/Input". A new id needs a line in its owner's struct and one more
// in helpIdCount; a new owner also needs a member in HelpIdTable. The numbers in the comments
// below count the ids in registration order, with App as 1, so this struct holds 2 to 5.
struct AlarmConditionModelIds
{
    Entry& Input = reg("AlarmConditionModel/Input");
    Entry& Condition = reg("AlarmConditionModel/Condition");
    Entry& Limit = reg("AlarmConditionModel/Limit");
    Entry& Logic = reg("AlarmConditionModel/Logic");
};

// The members are references, so they cannot be pointed at another entry after construction. The
// struct can be copied, and the copy refers to the same entries, but it cannot be assigned. Holds
// ids 6 to 8.
struct AlarmEditorIds
{
    Entry& channelNameLabel = reg("AlarmEditor/channelNameLabel");
    Entry& channelName = reg("AlarmEditor/channelName");
    Entry& noChannelSelectedLabel = reg("AlarmEditor/noChannelSelectedLabel");
};

// conditionGrid and timeoutsBox exist under AlarmEditorPageWarningMessage as well. The prefix
// makes them different entries, so a window must take them from the struct of its own page. Ids 9
// to 18.
struct AlarmEditorPageAlarmIds
{
    Entry& conditionBox = reg("AlarmEditorPageAlarm/conditionBox");
    Entry& conditionGrid = reg("AlarmEditorPageAlarm/conditionGrid");
    Entry& timeoutsBox = reg("AlarmEditorPageAlarm/timeoutsBox");
    Entry& labelPreDelay = reg("AlarmEditorPageAlarm/labelPreDelay");
    Entry& editPreDelay = reg("AlarmEditorPageAlarm/editPreDelay");
    Entry& labelRetriggerTime = reg("AlarmEditorPageAlarm/labelRetriggerTime");
    Entry& editRetriggerTime = reg("AlarmEditorPageAlarm/editRetriggerTime");
    Entry& ledNotificationBox = reg("AlarmEditorPageAlarm/ledNotificationBox");
    Entry& triggerLeftLed = reg("AlarmEditorPageAlarm/triggerLeftLed");
    Entry& triggerRightLed = reg("AlarmEditorPageAlarm/triggerRightLed");
};

// OnTime, OffTime and MinOnTime each have a label id and an edit id, so one more time in this
// pattern takes two lines. With the three ids before them that makes 9, numbers 19 to 27.
struct AlarmEditorPageWarningMessageIds
{
    Entry& messagesBox = reg("AlarmEditorPageWarningMessage/messagesBox");
    Entry& conditionGrid = reg("AlarmEditorPageWarningMessage/conditionGrid");
    Entry& timeoutsBox = reg("AlarmEditorPageWarningMessage/timeoutsBox");
    Entry& labelOnTime = reg("AlarmEditorPageWarningMessage/labelOnTime");
    Entry& editOnTime = reg("AlarmEditorPageWarningMessage/editOnTime");
    Entry& labelOffTime = reg("AlarmEditorPageWarningMessage/labelOffTime");
    Entry& editOffTime = reg("AlarmEditorPageWarningMessage/editOffTime");
    Entry& labelMinOnTime = reg("AlarmEditorPageWarningMessage/labelMinOnTime");
    Entry& editMinOnTime = reg("AlarmEditorPageWarningMessage/editMinOnTime");
};

// Name has a capital here, while gaugeIds and screenIds write name. The compiler does not compare
// a member's spelling with its id text, so a rename has to change both. Ids 28 to 31.
struct AlarmModelIds
{
    Entry& Name = reg("AlarmModel/Name");
    Entry& Type = reg("AlarmModel/Type");
    Entry& LeftYellow = reg("AlarmModel/LeftYellow");
    Entry& RightRed = reg("AlarmModel/RightRed");
};

struct AppMainFrameIds
{
    Entry& main = reg("AppMainFrame/main\t");
};

// Ids 33 to 36. A slip in the prefix of one of these texts would still compile and would register
// some other id, so compare new lines with their neighbours.
struct BitStringModelIds
{
    Entry& Text = reg("BitStringModel/Text");
    Entry& Value = reg("BitStringModel/Value");
    Entry& Mask = reg("BitStringModel/Mask");
    Entry& Priority = reg("BitStringModel/Priority");
};

// An owner separate from BrightnessSetupPanel despite the similar name; the two structs have no id
// in common. Ids 37 to 39.
struct BrightnessInputSetupPanelIds
{
    Entry& screenDivider = reg("BrightnessInputSetupPanel/screenDivider");
    Entry& labelScreenInput = reg("BrightnessInputSetupPanel/labelScreenInput");
    Entry& screenInput = reg("BrightnessInputSetupPanel/screenInput");
};

// Screen and lights follow one pattern: a box, then a label and an edit id for the normal value
// and for the night value. That is 2 x 5 ids, and box and infoLabel bring the struct to 12,
// numbers 40 to 51.
struct BrightnessSetupPanelIds
{
    Entry& box = reg("BrightnessSetupPanel/box");
    Entry& screenBox = reg("BrightnessSetupPanel/screenBox");
    Entry& labelScreenNormal = reg("BrightnessSetupPanel/labelScreenNormal");
    Entry& editScreenNormal = reg("BrightnessSetupPanel/editScreenNormal");
    Entry& labelScreenNight = reg("BrightnessSetupPanel/labelScreenNight");
    Entry& editScreenNight = reg("BrightnessSetupPanel/editScreenNight");
    Entry& lightsBox = reg("BrightnessSetupPanel/lightsBox");
    Entry& labelLightsNormal = reg("BrightnessSetupPanel/labelLightsNormal");
    Entry& editLightsNormal = reg("BrightnessSetupPanel/editLightsNormal");
    Entry& labelLightsNight = reg("BrightnessSetupPanel/labelLightsNight");
    Entry& editLightsNight = reg("BrightnessSetupPanel/editLightsNight");
    Entry& infoLabel = reg("BrightnessSetupPanel/infoLabel");
};

// The fields are told apart by A and B, but there is one inputLabel and one outputLabel for both
// letters. ok and cancel are registered for each dialog under its own prefix, so they are not
// shared between dialogs. Ids 52 to 60.
struct CalculateScalarDialogIds
{
    Entry& inputLabel = reg("CalculateScalarDialog/inputLabel");
    Entry& outputLabel = reg("CalculateScalarDialog/outputLabel");
    Entry& inputA = reg("CalculateScalarDialog/inputA");
    Entry& outputA = reg("CalculateScalarDialog/outputA");
    Entry& inputB = reg("CalculateScalarDialog/inputB");
    Entry& outputB = reg("CalculateScalarDialog/outputB");
    Entry& infoLabel = reg("CalculateScalarDialog/infoLabel");
    Entry& ok = reg("CalculateScalarDialog/ok");
    Entry& cancel = reg("CalculateScalarDialog/cancel");
};

// The word Label comes last here, as in portLabel, while BrightnessSetupPanel puts it first, as in
// labelScreenNormal. Search for both forms when looking for a label's id. Ids 61 to 65.
struct CanPortPanelIds
{
    Entry& portLabel = reg("CanPortPanel/portLabel");
    Entry& portSelector = reg("CanPortPanel/portSelector");
    Entry& baudrateLabel = reg("CanPortPanel/baudrateLabel");
    Entry& baudrateSelector = reg("CanPortPanel/baudrateSelector");
    Entry& terminationResistor = reg("CanPortPanel/terminationResistor");
};

// Holds 26 ids on two levels: 12 direct members, then 4, 4 and 6 in three nested structs. The
// nested structs are built after the members above them, in the order they stand here, so the
// numbers run without a gap from 66 to 91.
struct CanReceiveTabIds
{
    Entry& menuImportObdiiScan = reg("CanReceiveTab/menuImportObdiiScan");
    Entry& menuImportObdiiDB = reg("CanReceiveTab/menuImportObdiiDB");
    Entry& portModeBox = reg("CanReceiveTab/portModeBox");
    Entry& portModeLabel = reg("CanReceiveTab/portModeLabel");
    Entry& displayOptions = reg("CanReceiveTab/displayOptions");
    Entry& ShowAsHexEnabled = reg("CanReceiveTab/ShowAsHexEnabled");
    Entry& importDropButton = reg("CanReceiveTab/importDropButton");
    Entry& clearButton = reg("CanReceiveTab/clearButton");
    Entry& signalsGrid = reg("CanReceiveTab/signalsGrid");
    Entry& deleteSignalButton = reg("CanReceiveTab/deleteSignalButton");
    Entry& insertSignalButton = reg("CanReceiveTab/insertSignalButton");
    Entry& obdiiSignalsGrid = reg("CanReceiveTab/obdiiSignalsGrid");
    // The struct type has no name, so its ids are reached through the member:
    // helpIds().CanReceiveTab.addressMask.edit. The member's name is also the middle part of the
    // id, "CanReceiveTab/addressMask/edit".
    struct
    {
        Entry& box = reg("CanReceiveTab/addressMask/box");
        Entry& enabled = reg("CanReceiveTab/addressMask/enabled");
        Entry& label = reg("CanReceiveTab/addressMask/label");
        Entry& edit = reg("CanReceiveTab/addressMask/edit");
    } addressMask;
    // The middle part keeps this box, "CanReceiveTab/messageLayout/box", apart from the boxes of
    // the two other nested structs. Leaving it out would give equal ids.
    struct
    {
        Entry& box = reg("CanReceiveTab/messageLayout/box");
        Entry& view = reg("CanReceiveTab/messageLayout/view");
        Entry& multiplexorLabel = reg("CanReceiveTab/messageLayout/multiplexorLabel");
        Entry& multiplexorSelector = reg("CanReceiveTab/messageLayout/multiplexorSelector");
    } messageLayout;
    // The options are Off, Set1 and Set3, so the digit in a name cannot serve as a running index
    // into the options. These are the last six ids of the tab, 86 to 91.
    struct
    {
        Entry& box = reg("CanReceiveTab/zururM800/box");
        Entry& optionOff = reg("CanReceiveTab/zururM800/optionOff");
        Entry& optionSet1 = reg("CanReceiveTab/zururM800/optionSet1");
        Entry& optionSet3 = reg("CanReceiveTab/zururM800/optionSet3");
        Entry& idLabel = reg("CanReceiveTab/zururM800/idLabel");
        Entry& idEdit = reg("CanReceiveTab/zururM800/idEdit");
    } zururM800;
};

// Byte0 to Byte7 are eight separate references and not an array, so code that loops over the bytes
// needs its own mapping from index to member. With the four ids before them they are numbers 92 to
// 103.
struct CanRequestModelIds
{
    Entry& Name = reg("CanRequestModel/Name");
    Entry& ID = reg("CanRequestModel/ID");
    Entry& When = reg("CanRequestModel/When");
    Entry& Length = reg("CanRequestModel/Length");
    Entry& Byte0 = reg("CanRequestModel/Byte0");
    Entry& Byte1 = reg("CanRequestModel/Byte1");
    Entry& Byte2 = reg("CanRequestModel/Byte2");
    Entry& Byte3 = reg("CanRequestModel/Byte3");
    Entry& Byte4 = reg("CanRequestModel/Byte4");
    Entry& Byte5 = reg("CanRequestModel/Byte5");
    Entry& Byte6 = reg("CanRequestModel/Byte6");
    Entry& Byte7 = reg("CanRequestModel/Byte7");
};

// signalsGrid, clearButton, deleteSignalButton and insertSignalButton also exist in CanReceiveTab,
// and hexadecimalIds in CanTransmitTab. When code is copied between these tabs the compiler
// accepts the wrong owner, so check the prefix. Ids 104 to 110.
struct CanRequestTabIds
{
    Entry& hexadecimalIds = reg("CanRequestTab/hexadecimalIds");
    Entry& signalsGrid = reg("CanRequestTab/signalsGrid");
    Entry& txDelayLabel = reg("CanRequestTab/txDelayLabel");
    Entry& txDelayEdit = reg("CanRequestTab/txDelayEdit");
    Entry& clearButton = reg("CanRequestTab/clearButton");
    Entry& deleteSignalButton = reg("CanRequestTab/deleteSignalButton");
    Entry& insertSignalButton = reg("CanRequestTab/insertSignalButton");
};

// Signal and OBDIISignal are two entries of the same owner. ID is written in capitals, as in
// CanRequestModel and CanTransmitModel, while CanReceiveTab's nested struct has idLabel and
// idEdit. Ids 111 to 124.
struct CanSignalsModelIds
{
    Entry& OBDIISignal = reg("CanSignalsModel/OBDIISignal");
    Entry& OBDIIRequestRate = reg("CanSignalsModel/OBDIIRequestRate");
    Entry& Signal = reg("CanSignalsModel/Signal");
    Entry& ID = reg("CanSignalsModel/ID");
    Entry& StartBit = reg("CanSignalsModel/StartBit");
    Entry& Length = reg("CanSignalsModel/Length");
    Entry& ValueType = reg("CanSignalsModel/ValueType");
    Entry& ByteOrder = reg("CanSignalsModel/ByteOrder");
    Entry& Multiplex = reg("CanSignalsModel/Multiplex");
    Entry& Signed = reg("CanSignalsModel/Signed");
    Entry& Scalar = reg("CanSignalsModel/Scalar");
    Entry& Offset = reg("CanSignalsModel/Offset");
    Entry& Reciprocal = reg("CanSignalsModel/Reciprocal");
    Entry& BaseUnits = reg("CanSignalsModel/BaseUnits");
};

// ID and Length occur in CanRequestModel and CanSignalsModel too, and Rate occurs in
// LoggerChannelModel, so the member name alone does not tell which entry is meant. Ids 125 to 129.
struct CanTransmitModelIds
{
    Entry& Enable = reg("CanTransmitModel/Enable");
    Entry& Message = reg("CanTransmitModel/Message");
    Entry& ID = reg("CanTransmitModel/ID");
    Entry& Rate = reg("CanTransmitModel/Rate");
    Entry& Length = reg("CanTransmitModel/Length");
};

// Small and capital first letters are mixed: channel, type and position stand beside Scalar,
// Offset and Units. The id texts have the same mixture, so a change to one spelling has to be made
// in both places. Ids 130 to 135.
struct CanTransmitSignalsModelIds
{
    Entry& channel = reg("CanTransmitSignalsModel/channel");
    Entry& type = reg("CanTransmitSignalsModel/type");
    Entry& position = reg("CanTransmitSignalsModel/position");
    Entry& Scalar = reg("CanTransmitSignalsModel/Scalar");
    Entry& Offset = reg("CanTransmitSignalsModel/Offset");
    Entry& Units = reg("CanTransmitSignalsModel/Units");
};

// There are two grids, messagesGrid and signalsGrid, and the insert and delete buttons are named
// after signals. addGPSiButton has a small i after GPS in the member and in the id text alike. Ids
// 136 to 145.
struct CanTransmitTabIds
{
    Entry& hexadecimalIds = reg("CanTransmitTab/hexadecimalIds");
    Entry& messagesGrid = reg("CanTransmitTab/messagesGrid");
    Entry& clearButton = reg("CanTransmitTab/clearButton");
    Entry& addGPSiButton = reg("CanTransmitTab/addGPSiButton");
    Entry& frameDiv = reg("CanTransmitTab/frameDiv");
    Entry& frameView = reg("CanTransmitTab/frameView");
    Entry& signalsDiv = reg("CanTransmitTab/signalsDiv");
    Entry& signalsGrid = reg("CanTransmitTab/signalsGrid");
    Entry& deleteSignalButton = reg("CanTransmitTab/deleteSignalButton");
    Entry& insertSignalButton = reg("CanTransmitTab/insertSignalButton");
};

// The owners whose names begin with ChannelEditorPage are structs of their own and not nested in
// this one as in CanReceiveTab. Their ids therefore have one slash, such as
// "ChannelEditorPageMath/code". This struct has 15 ids, 146 to 160.
struct ChannelEditorIds
{
    Entry& channelNameLabel = reg("ChannelEditor/channelNameLabel");
    Entry& channelName = reg("ChannelEditor/channelName");
    Entry& displayUnitsLabel = reg("ChannelEditor/displayUnitsLabel");
    Entry& units = reg("ChannelEditor/units");
    Entry& unitsWarning = reg("ChannelEditor/unitsWarning");
    Entry& unitsMode = reg("ChannelEditor/unitsMode");
    Entry& unitPreferencesButton = reg("ChannelEditor/unitPreferencesButton");
    Entry& baseUnitsLabel = reg("ChannelEditor/baseUnitsLabel");
    Entry& baseUnits = reg("ChannelEditor/baseUnits");
    Entry& inputUnitsLabel = reg("ChannelEditor/inputUnitsLabel");
    Entry& inputUnits = reg("ChannelEditor/inputUnits");
    Entry& cloneInputUnitsButton = reg("ChannelEditor/cloneInputUnitsButton");
    Entry& primaryInputLabel = reg("ChannelEditor/primaryInputLabel");
    Entry& primaryInput = reg("ChannelEditor/primaryInput");
    Entry& channelType = reg("ChannelEditor/channelType");
};

// The first of sixteen ChannelEditorPage structs. Adding Label to a field's name gives the id of
// its label, here mask and maskLabel, and the two have separate entries. Ids 161 to 163.
struct ChannelEditorPageBitmaskIds
{
    Entry& box = reg("ChannelEditorPageBitmask/box");
    Entry& maskLabel = reg("ChannelEditorPageBitmask/maskLabel");
    Entry& mask = reg("ChannelEditorPageBitmask/mask");
};

// inputsLabel is found here, in ChannelEditorPageMath and in ChannelEditorPageOnChange. In all
// three the label has an id, but there is no member named inputs to go with it. Ids 164 and 165.
struct ChannelEditorPageCaseIds
{
    Entry& divider = reg("ChannelEditorPageCase/divider");
    Entry& inputsLabel = reg("ChannelEditorPageCase/inputsLabel");
};

// The owner is spelled Differential, while the similar id in ChannelTypeIds is differentiator. One
// text cannot be made from the other, so code that needs both has to name both. Ids 166 to 168.
struct ChannelEditorPageDifferentialIds
{
    Entry& box = reg("ChannelEditorPageDifferential/box");
    Entry& windowLabel = reg("ChannelEditorPageDifferential/windowLabel");
    Entry& window = reg("ChannelEditorPageDifferential/window");
};

// ETA is in capitals here and in small letters in ChannelTypeIds. Distance and speed each have a
// Label id and a Channel id. Ids 169 to 173.
struct ChannelEditorPageETAIds
{
    Entry& divider = reg("ChannelEditorPageETA/divider");
    Entry& distanceLabel = reg("ChannelEditorPageETA/distanceLabel");
    Entry& distanceChannel = reg("ChannelEditorPageETA/distanceChannel");
    Entry& speedLabel = reg("ChannelEditorPageETA/speedLabel");
    Entry& speedChannel = reg("ChannelEditorPageETA/speedChannel");
};

// Unlike ETA, Ecu has one capital in the owner's name, and ChannelTypeIds writes ecuText. Ids 174
// to 176.
struct ChannelEditorPageEcuTextIds
{
    Entry& divider = reg("ChannelEditorPageEcuText/divider");
    Entry& lengthLabel = reg("ChannelEditorPageEcuText/lengthLabel");
    Entry& length = reg("ChannelEditorPageEcuText/length");
};

// Two ids, 177 and 178. Other filter ids are registered under the owners ChannelFilter and filter,
// so a search for a filter's help has three places to look.
struct ChannelEditorPageFilterIds
{
    Entry& box = reg("ChannelEditorPageFilter/box");
    Entry& filterListPanel = reg("ChannelEditorPageFilter/filterListPanel");
};

// Both ids that begin with triggerSt are those of labels, and TimerEditorIds has two members of
// the same names. triggersDiv is spelled with an s, so a search for the word trigger followed by a
// capital misses it. Ids 179 to 184.
struct ChannelEditorPageFreezeIds
{
    Entry& divider = reg("ChannelEditorPageFreeze/divider");
    Entry& info = reg("ChannelEditorPageFreeze/info");
    Entry& eventsLink = reg("ChannelEditorPageFreeze/eventsLink");
    Entry& triggersDiv = reg("ChannelEditorPageFreeze/triggersDiv");
    Entry& triggerStartLabel = reg("ChannelEditorPageFreeze/triggerStartLabel");
    Entry& triggerStopLabel = reg("ChannelEditorPageFreeze/triggerStopLabel");
};

// Value and condition each have a Label id and a Channel id, the same pattern as in
// ChannelEditorPageETAIds. Ids 185 to 189.
struct ChannelEditorPageIfIds
{
    Entry& divider = reg("ChannelEditorPageIf/divider");
    Entry& valueLabel = reg("ChannelEditorPageIf/valueLabel");
    Entry& valueChannel = reg("ChannelEditorPageIf/valueChannel");
    Entry& conditionLabel = reg("ChannelEditorPageIf/conditionLabel");
    Entry& conditionChannel = reg("ChannelEditorPageIf/conditionChannel");
};

// Ids 190 and 191. BrightnessSetupPanel and CalculateScalarDialog have an infoLabel as well, each
// with its own entry.
struct ChannelEditorPageIntegratorIds
{
    Entry& box = reg("ChannelEditorPageIntegrator/box");
    Entry& infoLabel = reg("ChannelEditorPageIntegrator/infoLabel");
};

// categoryLabel goes with categoryDropdown, so here the field's id is not simply the label's name
// without Label. Ids 192 to 196.
struct ChannelEditorPageLibraryIds
{
    Entry& box = reg("ChannelEditorPageLibrary/box");
    Entry& categoryLabel = reg("ChannelEditorPageLibrary/categoryLabel");
    Entry& categoryDropdown = reg("ChannelEditorPageLibrary/categoryDropdown");
    Entry& sensorList = reg("ChannelEditorPageLibrary/sensorList");
    Entry& notes = reg("ChannelEditorPageLibrary/notes");
};

// The largest of the ChannelEditorPage structs with 13 ids, 197 to 209. Four of them come from the
// input range, where minimum and maximum each have a field and a label.
struct ChannelEditorPageLinearIds
{
    Entry& box = reg("ChannelEditorPageLinear/box");
    Entry& scalarLabel = reg("ChannelEditorPageLinear/scalarLabel");
    Entry& scalar = reg("ChannelEditorPageLinear/scalar");
    Entry& offsetLabel = reg("ChannelEditorPageLinear/offsetLabel");
    Entry& offset = reg("ChannelEditorPageLinear/offset");
    Entry& isReciprocal = reg("ChannelEditorPageLinear/isReciprocal");
    Entry& isSigned = reg("ChannelEditorPageLinear/isSigned");
    Entry& calculate = reg("ChannelEditorPageLinear/calculate");
    Entry& chart = reg("ChannelEditorPageLinear/chart");
    Entry& inputRangeMinimumLabel = reg("ChannelEditorPageLinear/inputRangeMinimumLabel");
    Entry& inputRangeMinimum = reg("ChannelEditorPageLinear/inputRangeMinimum");
    Entry& inputRangeMaximumLabel = reg("ChannelEditorPageLinear/inputRangeMaximumLabel");
    Entry& inputRangeMaximum = reg("ChannelEditorPageLinear/inputRangeMaximum");
};

// box stands last here, while the other page structs that have one register it first. The place of
// a line sets its number in the registration order and does not touch the id text. Ids 210 to 213.
struct ChannelEditorPageMathIds
{
    Entry& code = reg("ChannelEditorPageMath/code");
    Entry& errors = reg("ChannelEditorPageMath/errors");
    Entry& inputsLabel = reg("ChannelEditorPageMath/inputsLabel");
    Entry& box = reg("ChannelEditorPageMath/box");
};

// chart is registered here and in ChannelEditorPageLinear, which makes two entries for two owners.
// Ids 214 to 216.
struct ChannelEditorPageNonLinearIds
{
    Entry& box = reg("ChannelEditorPageNonLinear/box");
    Entry& tableEditor = reg("ChannelEditorPageNonLinear/tableEditor");
    Entry& chart = reg("ChannelEditorPageNonLinear/chart");
};

// The fields have bare names here, revertTimeout and initialDelay. OnChangeTriggerEditor uses the
// same words with Edit at the end, so a text copied from one to the other does not match. Ids 217
// to 222.
struct ChannelEditorPageOnChangeIds
{
    Entry& divider = reg("ChannelEditorPageOnChange/divider");
    Entry& revertTimeoutLabel = reg("ChannelEditorPageOnChange/revertTimeoutLabel");
    Entry& revertTimeout = reg("ChannelEditorPageOnChange/revertTimeout");
    Entry& initialDelayLabel = reg("ChannelEditorPageOnChange/initialDelayLabel");
    Entry& initialDelay = reg("ChannelEditorPageOnChange/initialDelay");
    Entry& inputsLabel = reg("ChannelEditorPageOnChange/inputsLabel");
};

// The buttons are addButton and removeButton, as in ChannelList; MonitorSetupPanel has
// deleteButton in place of removeButton. Ids 223 to 227.
struct ChannelEditorPageTextIds
{
    Entry& box = reg("ChannelEditorPageText/box");
    Entry& grid = reg("ChannelEditorPageText/grid");
    Entry& addButton = reg("ChannelEditorPageText/addButton");
    Entry& removeButton = reg("ChannelEditorPageText/removeButton");
    Entry& advancedCheckBox = reg("ChannelEditorPageText/advancedCheckBox");
};

// Closes the run of ChannelEditorPage structs, which began at id 161 and ends at 230. This one
// holds the last three.
struct ChannelEditorPageToggleIds
{
    Entry& divider = reg("ChannelEditorPageToggle/divider");
    Entry& initialStateLabel = reg("ChannelEditorPageToggle/initialStateLabel");
    Entry& initialState = reg("ChannelEditorPageToggle/initialState");
};

// No direct members: all eight ids, 231 to 238, lie in the two nested structs, so each of them has
// two slashes.
struct ChannelFilterIds
{
    // The nested member is spelled with a capital because it repeats the middle part of its ids
    // letter for letter: helpIds().ChannelFilter.ParamsForm.filters is
    // "ChannelFilter/ParamsForm/filters".
    struct
    {
        Entry& filters = reg("ChannelFilter/ParamsForm/filters");
        Entry& filterTypeLabel = reg("ChannelFilter/ParamsForm/filterTypeLabel");
        Entry& filtersCombo = reg("ChannelFilter/ParamsForm/filtersCombo");
        Entry& propertiesForm = reg("ChannelFilter/ParamsForm/propertiesForm");
    } ParamsForm;
    // filters and propertiesForm stand in both nested structs, so the middle part of the id is
    // what keeps the form and the dialog apart. The ok and cancel ids exist in this one alone.
    struct
    {
        Entry& filters = reg("ChannelFilter/PickerDialog/filters");
        Entry& propertiesForm = reg("ChannelFilter/PickerDialog/propertiesForm");
        Entry& ok = reg("ChannelFilter/PickerDialog/ok");
        Entry& cancel = reg("ChannelFilter/PickerDialog/cancel");
    } PickerDialog;
};

// grid and gridHeader are two entries, and gridHeader comes last although grid comes first. Ids
// 239 to 243.
struct ChannelListIds
{
    Entry& grid = reg("ChannelList/grid");
    Entry& showPredefined = reg("ChannelList/showPredefined");
    Entry& addButton = reg("ChannelList/addButton");
    Entry& removeButton = reg("ChannelList/removeButton");
    Entry& gridHeader = reg("ChannelList/gridHeader");
};

// The two grids and the two move buttons have the same member names in DualSelectorList; this
// owner adds a label for each side. A change to these names usually concerns both structs. Ids 244
// to 249.
struct ChannelSelectorPanelIds
{
    Entry& availableLabel = reg("ChannelSelectorPanel/availableLabel");
    Entry& selectedLabel = reg("ChannelSelectorPanel/selectedLabel");
    Entry& availableGrid = reg("ChannelSelectorPanel/availableGrid");
    Entry& selectedGrid = reg("ChannelSelectorPanel/selectedGrid");
    Entry& moveToSelectedButton = reg("ChannelSelectorPanel/moveToSelectedButton");
    Entry& moveToAvailableButton = reg("ChannelSelectorPanel/moveToAvailableButton");
};

// Holds 16 ids, as many as there are ChannelEditorPage structs, but in another order and with
// other spellings, such as eta for ETA. case and if are C++ keywords and could not be member names
// by themselves; the members are caseChannel and ifChannel, and the id texts follow them. Ids 250
// to 265.
struct ChannelTypeIds
{
    Entry& nonlinear = reg("ChannelType/nonlinear");
    Entry& linear = reg("ChannelType/linear");
    Entry& library = reg("ChannelType/library");
    Entry& text = reg("ChannelType/text");
    Entry& filter = reg("ChannelType/filter");
    Entry& math = reg("ChannelType/math");
    Entry& bitmask = reg("ChannelType/bitmask");
    Entry& differentiator = reg("ChannelType/differentiator");
    Entry& integrator = reg("ChannelType/integrator");
    Entry& eta = reg("ChannelType/eta");
    Entry& ecuText = reg("ChannelType/ecuText");
    Entry& freeze = reg("ChannelType/freeze");
    Entry& toggle = reg("ChannelType/toggle");
    Entry& onChange = reg("ChannelType/onChange");
    Entry& caseChannel = reg("ChannelType/caseChannel");
    Entry& ifChannel = reg("ChannelType/ifChannel");
};

// The picker and its dialog are two owners, and both have a gradient id. Ids 266 to 268.
struct ColourMapPickerIds
{
    Entry& label = reg("ColourMapPicker/label");
    Entry& gradient = reg("ColourMapPicker/gradient");
    Entry& button = reg("ColourMapPicker/button");
};

// Preset, start and end each have a field id and a label id, while the gradient has no label id.
// Ids 269 to 279.
struct ColourMapPickerDialogIds
{
    Entry& optionsBox = reg("ColourMapPickerDialog/optionsBox");
    Entry& presetLabel = reg("ColourMapPickerDialog/presetLabel");
    Entry& preset = reg("ColourMapPickerDialog/preset");
    Entry& startLabel = reg("ColourMapPickerDialog/startLabel");
    Entry& start = reg("ColourMapPickerDialog/start");
    Entry& endLabel = reg("ColourMapPickerDialog/endLabel");
    Entry& end = reg("ColourMapPickerDialog/end");
    Entry& previewBox = reg("ColourMapPickerDialog/previewBox");
    Entry& gradient = reg("ColourMapPickerDialog/gradient");
    Entry& ok = reg("ColourMapPickerDialog/ok");
    Entry& cancel = reg("ColourMapPickerDialog/cancel");
};

// Ids 280 and 281, for which no label ids exist.
struct ConfigPageSidebarIds
{
    Entry& lock = reg("ConfigPageSidebar/lock");
    Entry& expand = reg("ConfigPageSidebar/expand");
};

// Ids 282 to 284. error is an entry of its own beside list, so the two can be given different
// help.
struct DeviceListIds
{
    Entry& error = reg("DeviceList/error");
    Entry& list = reg("DeviceList/list");
    Entry& refresh = reg("DeviceList/refresh");
};

// units has no label id here, while SpeedTimerDialog registers both unitsLabel and units. Ids 285
// to 287.
struct DistanceTimerDialogIds
{
    Entry& distanceLabel = reg("DistanceTimerDialog/distanceLabel");
    Entry& distance = reg("DistanceTimerDialog/distance");
    Entry& units = reg("DistanceTimerDialog/units");
};

// closeOk, closeError and cancel come back under ObdScan, ProgramClock, UploadFirmware and
// UploadSetup, each time with the owner's prefix. The first id differs from owner to owner:
// downloadButton here, scanButton, program or upload there. Ids 288 to 291.
struct DownloadSetupIds
{
    Entry& downloadButton = reg("DownloadSetup/downloadButton");
    Entry& closeOk = reg("DownloadSetup/closeOk");
    Entry& closeError = reg("DownloadSetup/closeError");
    Entry& cancel = reg("DownloadSetup/cancel");
};

// One id, number 292. ObdScanOptions and ProgramClockOptions have the same single member under
// their own prefixes, so a change to the name displayBox concerns three structs.
struct DownloadSetupOptionsIds
{
    Entry& displayBox = reg("DownloadSetupOptions/displayBox");
};

// The same four member names as in ChannelSelectorPanel, without its two labels. The entries are
// separate, so help for one list does not reach the other through these ids. Ids 293 to 296.
struct DualSelectorListIds
{
    Entry& availableGrid = reg("DualSelectorList/availableGrid");
    Entry& selectedGrid = reg("DualSelectorList/selectedGrid");
    Entry& moveToSelectedButton = reg("DualSelectorList/moveToSelectedButton");
    Entry& moveToAvailableButton = reg("DualSelectorList/moveToAvailableButton");
};

// Ids 297 to 299. ChannelEditorPageFreeze has an eventsLink, which is an id of that page and not
// of this owner.
struct EventsTabIds
{
    Entry& screens = reg("EventsTab/screens");
    Entry& actions = reg("EventsTab/actions");
    Entry& effects = reg("EventsTab/effects");
};

// isSigned also occurs in ChannelEditorPageLinear, where isReciprocal stands beside it. Ids 300
// and 301.
struct FunctionTableEditorPanelIds
{
    Entry& interpolate = reg("FunctionTableEditorPanel/interpolate");
    Entry& isSigned = reg("FunctionTableEditorPanel/isSigned");
};

// Input and Output begin with capitals here; CalculateScalarDialog has inputA and outputA in small
// letters. Ids 302 and 303.
struct FunctionTableModelIds
{
    Entry& Input = reg("FunctionTableModel/Input");
    Entry& Output = reg("FunctionTableModel/Output");
};

// bold, italic and fontSize are registered here and again under GaugeFontSelector, so three
// settings have six entries between the two owners. Ids 304 to 310.
struct GaugeFontDialogIds
{
    Entry& facesGrid = reg("GaugeFontDialog/facesGrid");
    Entry& fontSize = reg("GaugeFontDialog/fontSize");
    Entry& bold = reg("GaugeFontDialog/bold");
    Entry& italic = reg("GaugeFontDialog/italic");
    Entry& preview = reg("GaugeFontDialog/preview");
    Entry& ok = reg("GaugeFontDialog/ok");
    Entry& cancel = reg("GaugeFontDialog/cancel");
};

// pickerButton is the one member name that GaugeFontDialog has nothing similar to; the dialog has
// facesGrid where this owner has fontFace. Ids 311 to 315.
struct GaugeFontSelectorIds
{
    Entry& fontFace = reg("GaugeFontSelector/fontFace");
    Entry& pickerButton = reg("GaugeFontSelector/pickerButton");
    Entry& bold = reg("GaugeFontSelector/bold");
    Entry& italic = reg("GaugeFontSelector/italic");
    Entry& fontSize = reg("GaugeFontSelector/fontSize");
};

// deleteButton and deleteUnusedButton are separate ids, as are previewWindow and
// previewZoomControls. With 18 members this is one of the longer structs. Ids 316 to 333.
struct GraphicBitmapPanelIds
{
    Entry& graphicList = reg("GraphicBitmapPanel/graphicList");
    Entry& rightPanel = reg("GraphicBitmapPanel/rightPanel");
    Entry& filenameLabel = reg("GraphicBitmapPanel/filenameLabel ");
    Entry& filename = reg("GraphicBitmapPanel/filename");
    Entry& resolutionLabel = reg("GraphicBitmapPanel/resolutionLabel ");
    Entry& resolution = reg("GraphicBitmapPanel/resolution");
    Entry& sizeLabel = reg("GraphicBitmapPanel/sizeLabel ");
    Entry& size = reg("GraphicBitmapPanel/size");
    Entry& whereUsedLabel = reg("GraphicBitmapPanel/whereUsedLabel");
    Entry& whereUsed = reg("GraphicBitmapPanel/whereUsed");
    Entry& deleteButton = reg("GraphicBitmapPanel/deleteButton");
    Entry& replaceButton = reg("GraphicBitmapPanel/replaceButton");
    Entry& mergeButton = reg("GraphicBitmapPanel/mergeButton ");
    Entry& importButton = reg("GraphicBitmapPanel/importButton");
    Entry& exportButton = reg("GraphicBitmapPanel/exportButton");
    Entry& deleteUnusedButton = reg("GraphicBitmapPanel/deleteUnusedButton");
    Entry& previewWindow = reg("GraphicBitmapPanel/previewWindow");
    Entry& previewZoomControls = reg("GraphicBitmapPanel/previewZoomControls");
};

// Five fields have a label id that starts with label: the two scales, the two offsets and the
// background colour. These ten ids and nine without labels make 19, numbers 334 to 352.
// backgroundTransparent has no label id.
struct GraphicResizeDialogIds
{
    Entry& optionsBox = reg("GraphicResizeDialog/optionsBox");
    Entry& autoFit = reg("GraphicResizeDialog/autoFit");
    Entry& maintainAspectRatio = reg("GraphicResizeDialog/maintainAspectRatio");
    Entry& labelScaleX = reg("GraphicResizeDialog/labelScaleX");
    Entry& scaleX = reg("GraphicResizeDialog/scaleX");
    Entry& labelScaleY = reg("GraphicResizeDialog/labelScaleY");
    Entry& scaleY = reg("GraphicResizeDialog/scaleY");
    Entry& labelOffsetX = reg("GraphicResizeDialog/labelOffsetX");
    Entry& offsetX = reg("GraphicResizeDialog/offsetX");
    Entry& labelOffsetY = reg("GraphicResizeDialog/labelOffsetY");
    Entry& offsetY = reg("GraphicResizeDialog/offsetY");
    Entry& labelBackgroundColour = reg("GraphicResizeDialog/labelBackgroundColour");
    Entry& backgroundColour = reg("GraphicResizeDialog/backgroundColour");
    Entry& backgroundTransparent = reg("GraphicResizeDialog/backgroundTransparent");
    Entry& previewBox = reg("GraphicResizeDialog/previewBox");
    Entry& previewWindow = reg("GraphicResizeDialog/previewWindow");
    Entry& previewZoom = reg("GraphicResizeDialog/previewZoom");
    Entry& ok = reg("GraphicResizeDialog/ok");
    Entry& cancel = reg("GraphicResizeDialog/cancel");
};

// Name, channel and count each have a label, but the fields end in three ways: nameEdit,
// channelPicker and countValue. These six and grid are ids 353 to 359.
struct GraphicSelectorEditorIds
{
    Entry& nameLabel = reg("GraphicSelectorEditor/nameLabel");
    Entry& nameEdit = reg("GraphicSelectorEditor/nameEdit");
    Entry& channelLabel = reg("GraphicSelectorEditor/channelLabel");
    Entry& channelPicker = reg("GraphicSelectorEditor/channelPicker");
    Entry& countLabel = reg("GraphicSelectorEditor/countLabel");
    Entry& countValue = reg("GraphicSelectorEditor/countValue");
    Entry& grid = reg("GraphicSelectorEditor/grid");
};

// OnTime and OffTime also appear inside AlarmEditorPageWarningMessage's names, as editOnTime and
// editOffTime; the ids here are the bare words with a capital. Ids 360 to 366.
struct GraphicSelectorModelIds
{
    Entry& Index = reg("GraphicSelectorModel/Index");
    Entry& ChannelValue = reg("GraphicSelectorModel/ChannelValue");
    Entry& EnableBlink = reg("GraphicSelectorModel/EnableBlink");
    Entry& OnTime = reg("GraphicSelectorModel/OnTime");
    Entry& OffTime = reg("GraphicSelectorModel/OffTime");
    Entry& MaxDuration = reg("GraphicSelectorModel/MaxDuration");
    Entry& Graphic = reg("GraphicSelectorModel/Graphic");
};

// tree, ok and cancel are also the members of ImportObdiiDialog. As the two structs look the same
// in use, code that serves both dialogs must be given the right one. Ids 367 to 369.
struct ImportDbcDialogIds
{
    Entry& tree = reg("ImportDbcDialog/tree");
    Entry& ok = reg("ImportDbcDialog/ok");
    Entry& cancel = reg("ImportDbcDialog/cancel");
};

// A separate type from ImportDbcDialogIds although the members have the same names, so a function
// written for one struct does not accept the other. Ids 370 to 372.
struct ImportObdiiDialogIds
{
    Entry& tree = reg("ImportObdiiDialog/tree");
    Entry& ok = reg("ImportObdiiDialog/ok");
    Entry& cancel = reg("ImportObdiiDialog/cancel");
};

// Speed, longitude, latitude, course and track width each have a label id and a field id, ten in
// all. The two modes, the two beacon types and the three boxes add seven more, which gives 17,
// numbers 373 to 389.
struct LapTimingSetupPanelIds
{
    Entry& modeBeacon = reg("LapTimingSetupPanel/modeBeacon");
    Entry& modeGps = reg("LapTimingSetupPanel/modeGps");
    Entry& beaconTypeBox = reg("LapTimingSetupPanel/beaconTypeBox");
    Entry& beaconTypeStandard = reg("LapTimingSetupPanel/beaconTypeStandard");
    Entry& beaconTypeAIM = reg("LapTimingSetupPanel/beaconTypeAIM");
    Entry& averageSpeedSetupBox = reg("LapTimingSetupPanel/averageSpeedSetupBox");
    Entry& labelSpeed = reg("LapTimingSetupPanel/labelSpeed");
    Entry& channelSpeed = reg("LapTimingSetupPanel/channelSpeed");
    Entry& gpsModeSetupBox = reg("LapTimingSetupPanel/gpsModeSetupBox");
    Entry& labelGpsLongitude = reg("LapTimingSetupPanel/labelGpsLongitude");
    Entry& channelGpsLongitude = reg("LapTimingSetupPanel/channelGpsLongitude");
    Entry& labelGpsLatitude = reg("LapTimingSetupPanel/labelGpsLatitude");
    Entry& channelGpsLatitude = reg("LapTimingSetupPanel/channelGpsLatitude");
    Entry& labelGpsCourse = reg("LapTimingSetupPanel/labelGpsCourse");
    Entry& channelGpsCourse = reg("LapTimingSetupPanel/channelGpsCourse");
    Entry& labelTrackWidth = reg("LapTimingSetupPanel/labelTrackWidth");
    Entry& editTrackWidth = reg("LapTimingSetupPanel/editTrackWidth");
};

// The name is both this owner and a member of ScreensTabPanel. "LayoutLockedWarning/lockButton"
// and "ScreensTabPanel/LayoutLockedWarning" are two different ids. Number 390.
struct LayoutLockedWarningIds
{
    Entry& lockButton = reg("LayoutLockedWarning/lockButton");
};

// Ids 391 and 392. SimChannelsModel has a Channel member too, and CanTransmitModel a Rate member,
// each with an entry of its own.
struct LoggerChannelModelIds
{
    Entry& Channel = reg("LoggerChannelModel/Channel");
    Entry& Rate = reg("LoggerChannelModel/Rate");
};

// The word order changes within this struct: the single trigger has triggerSingleLabel, but start
// and stop have triggerLabelStart and triggerLabelStop. TimerEditor writes triggerStartLabel, so
// copied names need care. Ids 393 to 408.
struct LoggerTabIds
{
    Entry& channelsGrid = reg("LoggerTab/channelsGrid");
    Entry& triggerBox = reg("LoggerTab/triggerBox");
    Entry& triggerSingleLabel = reg("LoggerTab/triggerSingleLabel");
    Entry& triggerSingleChannel = reg("LoggerTab/triggerSingleChannel");
    Entry& triggerLabelStart = reg("LoggerTab/triggerLabelStart");
    Entry& triggerChannelStart = reg("LoggerTab/triggerChannelStart");
    Entry& triggerLabelStop = reg("LoggerTab/triggerLabelStop");
    Entry& triggerChannelStop = reg("LoggerTab/triggerChannelStop");
    Entry& triggerLogAlways = reg("LoggerTab/triggerLogAlways");
    Entry& loopLogging = reg("LoggerTab/loopLogging");
    Entry& logSetupBox = reg("LoggerTab/logSetupBox");
    Entry& logSetupSave = reg("LoggerTab/logSetupSave");
    Entry& logSetupLoad = reg("LoggerTab/logSetupLoad");
    Entry& logSetupMerge = reg("LoggerTab/logSetupMerge");
    Entry& logSetupClear = reg("LoggerTab/logSetupClear");
    Entry& runTimeLabel = reg("LoggerTab/runTimeLabel");
};

// One id, number 409. The struct leaves room for further members without a change to HelpIdTable,
// which holds it as a whole.
struct MainTabsIds
{
    Entry& Configure = reg("MainTabs/Configure");
};

// deleteButton stands before addButton, the reverse of ChannelList with addButton and
// removeButton. Ids 410 to 413.
struct MonitorSetupPanelIds
{
    Entry& box = reg("MonitorSetupPanel/box");
    Entry& grid = reg("MonitorSetupPanel/grid");
    Entry& deleteButton = reg("MonitorSetupPanel/deleteButton");
    Entry& addButton = reg("MonitorSetupPanel/addButton");
};

// The label here is called labelInfo, as in PageSelectSetupPanel, while other owners write
// infoLabel. Ids 414 to 416.
struct NightModeSetupPanelIds
{
    Entry& box = reg("NightModeSetupPanel/box");
    Entry& labelInfo = reg("NightModeSetupPanel/labelInfo");
    Entry& channelNightMode = reg("NightModeSetupPanel/channelNightMode");
};

// These ids are apart from "actions/scanVehicleObdii", which is registered in actionsIds. Ids 417
// to 420.
struct ObdScanIds
{
    Entry& scanButton = reg("ObdScan/scanButton");
    Entry& closeOk = reg("ObdScan/closeOk");
    Entry& closeError = reg("ObdScan/closeError");
    Entry& cancel = reg("ObdScan/cancel");
};

// Number 421. Being a separate owner from ObdScan, it is a second member of HelpIdTable and not a
// nested struct.
struct ObdScanOptionsIds
{
    Entry& displayBox = reg("ObdScanOptions/displayBox");
};

// Two halves of three ids: a divider, a label and an input for the speed, then the same for the
// odometer. The last one is odometerSpeed and does not end in Input. Ids 422 to 427.
struct OdometerSetupPanelIds
{
    Entry& speedDivider = reg("OdometerSetupPanel/speedDivider");
    Entry& labelSpeedInput = reg("OdometerSetupPanel/labelSpeedInput");
    Entry& speedInput = reg("OdometerSetupPanel/speedInput");
    Entry& odometerDivider = reg("OdometerSetupPanel/odometerDivider");
    Entry& labelOdometerSpeed = reg("OdometerSetupPanel/labelOdometerSpeed");
    Entry& odometerSpeed = reg("OdometerSetupPanel/odometerSpeed");
};

// The delay and the timeout have fields that end in Edit, where ChannelEditorPageOnChange uses the
// bare names. Ids 428 to 433.
struct OnChangeTriggerEditorIds
{
    Entry& grid = reg("OnChangeTriggerEditor/grid");
    Entry& editButton = reg("OnChangeTriggerEditor/editButton");
    Entry& initialDelayLabel = reg("OnChangeTriggerEditor/initialDelayLabel");
    Entry& initialDelayEdit = reg("OnChangeTriggerEditor/initialDelayEdit");
    Entry& revertTimeoutLabel = reg("OnChangeTriggerEditor/revertTimeoutLabel");
    Entry& revertTimeoutEdit = reg("OnChangeTriggerEditor/revertTimeoutEdit");
};

// The name begins like OnChangeTriggerEditor, but this is an owner of its own: its ids have the
// prefix "OnChangeTriggerEditorPopup" and are reached directly from HelpIdTable. Ids 434 and 435.
struct OnChangeTriggerEditorPopupIds
{
    Entry& ok = reg("OnChangeTriggerEditorPopup/ok");
    Entry& cancel = reg("OnChangeTriggerEditorPopup/cancel");
};

// Ids with Use in the name and those without it differ by one word: pageSelectUseCanID and
// pageSelectCanID, buttonSourceUseCanID and buttonSourceCanID. All of them are Entry references,
// so the compiler does not notice when one is taken for the other. Ids 436 to 447.
struct PageSelectSetupPanelIds
{
    Entry& labelInfo = reg("PageSelectSetupPanel/labelInfo");
    Entry& pageSelectUseAnalogue = reg("PageSelectSetupPanel/pageSelectUseAnalogue");
    Entry& pageSelectUseChannel = reg("PageSelectSetupPanel/pageSelectUseChannel");
    Entry& channelPageSelect = reg("PageSelectSetupPanel/channelPageSelect");
    Entry& pageSelectUseCanID = reg("PageSelectSetupPanel/pageSelectUseCanID");
    Entry& pageSelectCanID = reg("PageSelectSetupPanel/pageSelectCanID");
    Entry& buttonSourceDivider = reg("PageSelectSetupPanel/buttonSourceDivider");
    Entry& buttonSourceUseCanID = reg("PageSelectSetupPanel/buttonSourceUseCanID");
    Entry& buttonSourceCanID = reg("PageSelectSetupPanel/buttonSourceCanID");
    Entry& canChannelDivider = reg("PageSelectSetupPanel/canChannelDivider");
    Entry& useCan1 = reg("PageSelectSetupPanel/useCan1");
    Entry& useCan2 = reg("PageSelectSetupPanel/useCan2");
};

// "ProgramClock/program" is not the id of the menu command, which is "actions/programClock". Ids
// 448 to 451.
struct ProgramClockIds
{
    Entry& program = reg("ProgramClock/program");
    Entry& closeOk = reg("ProgramClock/closeOk");
    Entry& closeError = reg("ProgramClock/closeError");
    Entry& cancel = reg("ProgramClock/cancel");
};

// Number 452, one of the three owners with displayBox as their single member.
struct ProgramClockOptionsIds
{
    Entry& displayBox = reg("ProgramClockOptions/displayBox");
};

// Number 453. ChannelFilter's propertiesForm ids belong to that owner and do not depend on this
// one.
struct PropertyFormIds
{
    Entry& noPropertiesLabel = reg("PropertyForm/noPropertiesLabel");
};

// The five members that start with Zoom exist again under ZoomControls, which makes ten entries
// for five names. The remaining six are for this owner alone. Ids 454 to 464.
struct ScreenEditorIds
{
    Entry& Screen = reg("ScreenEditor/Screen");
    Entry& PrevPage = reg("ScreenEditor/PrevPage");
    Entry& PageButton = reg("ScreenEditor/PageButton");
    Entry& NextPage = reg("ScreenEditor/NextPage");
    Entry& SnapEnable = reg("ScreenEditor/SnapEnable");
    Entry& SnapSize = reg("ScreenEditor/SnapSize");
    Entry& ZoomFit = reg("ScreenEditor/ZoomFit");
    Entry& ZoomText = reg("ScreenEditor/ZoomText");
    Entry& ZoomOut = reg("ScreenEditor/ZoomOut");
    Entry& ZoomSlider = reg("ScreenEditor/ZoomSlider");
    Entry& ZoomIn = reg("ScreenEditor/ZoomIn");
};

// libraryPanel is the dialog's id for the panel as a whole; ids for parts of a panel are
// registered under ScreenLibraryPanel. Ids 465 to 468.
struct ScreenLibraryDialogIds
{
    Entry& libraryPanel = reg("ScreenLibraryDialog/libraryPanel");
    Entry& busyIndicator = reg("ScreenLibraryDialog/busyIndicator");
    Entry& ok = reg("ScreenLibraryDialog/ok");
    Entry& cancel = reg("ScreenLibraryDialog/cancel");
};

// Sorting and tag filter each have a Label and a Selector id. The three hide ids and itemGrid have
// no label. Ids 469 to 476.
struct ScreenLibraryPanelIds
{
    Entry& sortingLabel = reg("ScreenLibraryPanel/sortingLabel");
    Entry& sortingSelector = reg("ScreenLibraryPanel/sortingSelector");
    Entry& tagFilterLabel = reg("ScreenLibraryPanel/tagFilterLabel");
    Entry& tagFilterSelector = reg("ScreenLibraryPanel/tagFilterSelector");
    Entry& hideDuplicates = reg("ScreenLibraryPanel/hideDuplicates");
    Entry& hideFullSetupFiles = reg("ScreenLibraryPanel/hideFullSetupFiles");
    Entry& hideDefaultPages = reg("ScreenLibraryPanel/hideDefaultPages");
    Entry& itemGrid = reg("ScreenLibraryPanel/itemGrid");
};

// Number 477. The member has the name of another owner, so
// helpIds().ScreensTabPanel.LayoutLockedWarning is an Entry, while helpIds().LayoutLockedWarning
// is a struct.
struct ScreensTabPanelIds
{
    Entry& LayoutLockedWarning = reg("ScreensTabPanel/LayoutLockedWarning");
};

// Maximum and minimum brightness each have a field and a label, with the maximum first. valuesGrid
// is also a member of ShiftLightSetupPanel. Ids 478 to 484.
struct SzqLedSetupPanelIds
{
    Entry& shiftLightsDiv = reg("SzqLedSetupPanel/shiftLightsDiv");
    Entry& valuesGrid = reg("SzqLedSetupPanel/valuesGrid");
    Entry& brightnessDiv = reg("SzqLedSetupPanel/brightnessDiv");
    Entry& brightnessMaxLabel = reg("SzqLedSetupPanel/brightnessMaxLabel");
    Entry& brightnessMax = reg("SzqLedSetupPanel/brightnessMax");
    Entry& brightnessMinLabel = reg("SzqLedSetupPanel/brightnessMinLabel");
    Entry& brightnessMin = reg("SzqLedSetupPanel/brightnessMin");
};

// Number 485. The frame and the view are separate owners, and the frame's one id is called view.
struct SetupCheckFrameIds
{
    Entry& view = reg("SetupCheckFrame/view");
};

// Ids 486 and 487. DeviceList has a refresh id as well, with a separate entry.
struct SetupCheckViewIds
{
    Entry& grid = reg("SetupCheckView/grid");
    Entry& refresh = reg("SetupCheckView/refresh");
};

// Channel, start and increment each have a label; the fields are channel, startValue and
// incrementValue. With box, valuesGrid and populateButton that makes nine, ids 488 to 496.
struct ShiftLightSetupPanelIds
{
    Entry& box = reg("ShiftLightSetupPanel/box");
    Entry& channelLabel = reg("ShiftLightSetupPanel/channelLabel");
    Entry& channel = reg("ShiftLightSetupPanel/channel");
    Entry& valuesGrid = reg("ShiftLightSetupPanel/valuesGrid");
    Entry& startLabel = reg("ShiftLightSetupPanel/startLabel");
    Entry& startValue = reg("ShiftLightSetupPanel/startValue");
    Entry& incrementLabel = reg("ShiftLightSetupPanel/incrementLabel");
    Entry& incrementValue = reg("ShiftLightSetupPanel/incrementValue");
    Entry& populateButton = reg("ShiftLightSetupPanel/populateButton");
};

// Channel and Value take capitals, as in most of the structs named after a model. Ids 497 and 498.
struct SimChannelsModelIds
{
    Entry& Channel = reg("SimChannelsModel/Channel");
    Entry& Value = reg("SimChannelsModel/Value");
};

// start and stop are entries here for this owner only; start also occurs in ColourMapPickerDialog
// and in the Limiter part of gaugeIds with other prefixes. Ids 499 to 507.
struct SimulatorTabIds
{
    Entry& channels = reg("SimulatorTab/channels");
    Entry& showPredefinedChannels = reg("SimulatorTab/showPredefinedChannels");
    Entry& showUsedOnly = reg("SimulatorTab/showUsedOnly");
    Entry& connectToQz = reg("SimulatorTab/connectToQz");
    Entry& beaconPin = reg("SimulatorTab/beaconPin");
    Entry& start = reg("SimulatorTab/start");
    Entry& stop = reg("SimulatorTab/stop");
    Entry& firmwareSelector = reg("SimulatorTab/firmwareSelector");
    Entry& screen = reg("SimulatorTab/screen");
};

// Units, from and to each have a label and a field, three pairs in six ids, 508 to 513.
struct SpeedTimerDialogIds
{
    Entry& unitsLabel = reg("SpeedTimerDialog/unitsLabel");
    Entry& units = reg("SpeedTimerDialog/units");
    Entry& fromLabel = reg("SpeedTimerDialog/fromLabel");
    Entry& from = reg("SpeedTimerDialog/from");
    Entry& toLabel = reg("SpeedTimerDialog/toLabel");
    Entry& to = reg("SpeedTimerDialog/to");
};

// SetupCheck has a capital here, and the action is setupCheck in actionsIds. The two ids are
// "StatusBar/SetupCheck" and "actions/setupCheck". Ids 514 and 515.
struct StatusBarIds
{
    Entry& SetupCheck = reg("StatusBar/SetupCheck");
    Entry& attachedDisplay = reg("StatusBar/attachedDisplay");
};

// Number 516. Several owners call their one or main table grid, so a search for that word alone
// finds many ids; search with the prefix.
struct TagsDefinitionDialogIds
{
    Entry& grid = reg("TagsDefinitionDialog/grid");
};

// Number 517. The screen's own id for its tags is "screen/tags", registered in screenIds.
struct TagsEditorIds
{
    Entry& tagPicker = reg("TagsEditor/tagPicker");
};

// With 40 ids, 518 to 557, this is the largest struct after gaugeIds and actionsIds. Groups of ids
// are marked by the start of the member name and not by nested structs, so each id has one slash.
struct TimerEditorIds
{
    Entry& nameLabel = reg("TimerEditor/nameLabel");
    Entry& name = reg("TimerEditor/name");
    Entry& typeBox = reg("TimerEditor/typeBox");
    Entry& typePerformance = reg("TimerEditor/typePerformance");
    Entry& typeStopwatch = reg("TimerEditor/typeStopwatch");
    Entry& typeCountDown = reg("TimerEditor/typeCountDown");
    // The initial value has a box and four parts, each with a label and a field, nine ids in a
    // row. The label comes before its field in each pair.
    Entry& initialValueBox = reg("TimerEditor/initialValueBox");
    Entry& hoursLabel = reg("TimerEditor/hoursLabel");
    Entry& hours = reg("TimerEditor/hours");
    Entry& minutesLabel = reg("TimerEditor/minutesLabel");
    Entry& minutes = reg("TimerEditor/minutes");
    Entry& secondsLabel = reg("TimerEditor/secondsLabel");
    Entry& seconds = reg("TimerEditor/seconds");
    Entry& millisecondsLabel = reg("TimerEditor/millisecondsLabel");
    Entry& milliseconds = reg("TimerEditor/milliseconds");
    // From here to performanceTimerStopLimit, 17 members begin with performanceTimer. The start
    // condition has a second part with AND in its names, for which the stop condition has no
    // counterpart.
    Entry& performanceTimerSetupDiv = reg("TimerEditor/performanceTimerSetupDiv");
    Entry& performanceTimerQuickSetupButton = reg("TimerEditor/performanceTimerQuickSetupButton");
    Entry& performanceTimerInputLabel = reg("TimerEditor/performanceTimerInputLabel");
    Entry& performanceTimerInput = reg("TimerEditor/performanceTimerInput");
    Entry& performanceTimerInputUnitsLabel = reg("TimerEditor/performanceTimerInputUnitsLabel");
    Entry& performanceTimerInputUnits = reg("TimerEditor/performanceTimerInputUnits");
    Entry& performanceTimerStartWhen = reg("TimerEditor/performanceTimerStartWhen");
    Entry& performanceTimerStartComparator = reg("TimerEditor/performanceTimerStartComparator");
    Entry& performanceTimerStartLimit = reg("TimerEditor/performanceTimerStartLimit");
    Entry& performanceTimerStartAND = reg("TimerEditor/performanceTimerStartAND");
    Entry& performanceTimerStartANDInput = reg("TimerEditor/performanceTimerStartANDInput");
    Entry& performanceTimerStartANDCondition = reg("TimerEditor/performanceTimerStartANDCondition");
    Entry& performanceTimerStopWhen = reg("TimerEditor/performanceTimerStopWhen");
    Entry& performanceTimerValueOperation = reg("TimerEditor/performanceTimerValueOperation");
    Entry& performanceTimerValueUnits = reg("TimerEditor/performanceTimerValueUnits");
    Entry& performanceTimerStopComparator = reg("TimerEditor/performanceTimerStopComparator");
    Entry& performanceTimerStopLimit = reg("TimerEditor/performanceTimerStopLimit");
    // The box is followed by seven trigger ids, and all seven are those of labels.
    // triggerStopLabel and triggerStopUntilResetLabel are easy to take for each other.
    Entry& triggersBox = reg("TimerEditor/triggersBox");
    Entry& triggerStartLabel = reg("TimerEditor/triggerStartLabel");
    Entry& triggerStopLabel = reg("TimerEditor/triggerStopLabel");
    Entry& triggerResetLabel = reg("TimerEditor/triggerResetLabel");
    Entry& triggerStopUntilResetLabel = reg("TimerEditor/triggerStopUntilResetLabel");
    Entry& triggerToggleLabel = reg("TimerEditor/triggerToggleLabel");
    Entry& triggerIncreaseLabel = reg("TimerEditor/triggerIncreaseLabel");
    Entry& triggerDecreaseLabel = reg("TimerEditor/triggerDecreaseLabel");
};

// Number 558. SimulatorTab has a member channels too.
struct TimersTabIds
{
    Entry& channels = reg("TimersTab/channels");
};

// The owner's name ends in UI, and the type adds Ids to it. The id text has UI but not Ids:
// "TriggerButtonSelectorUI/label". Ids 559 and 560.
struct TriggerButtonSelectorUIIds
{
    Entry& label = reg("TriggerButtonSelectorUI/label");
    Entry& triggerTypeStrip = reg("TriggerButtonSelectorUI/triggerTypeStrip");
};

// Both ids end in Divider. Elsewhere the word is shortened to Div, as in CanTransmitTab and
// LoggerTab's neighbours in other panels, so look for both spellings. Ids 561 and 562.
struct TriggerSelectorDialogIds
{
    Entry& buttonsDivider = reg("TriggerSelectorDialog/buttonsDivider");
    Entry& channelsDivider = reg("TriggerSelectorDialog/channelsDivider");
};

// The dialog's ids are apart from "actions/unitPreferences" and from
// "ChannelEditor/unitPreferencesButton", which belong to two other owners. Ids 563 to 565.
struct UnitPreferencesDialogIds
{
    Entry& grid = reg("UnitPreferencesDialog/grid");
    Entry& autoApply = reg("UnitPreferencesDialog/autoApply");
    Entry& preset = reg("UnitPreferencesDialog/preset");
};

// upload, closeOk, closeError and cancel have the same names in UploadSetup; the file name ids
// exist only in this one of the two. Ids 566 to 571.
struct UploadFirmwareIds
{
    Entry& upload = reg("UploadFirmware/upload");
    Entry& closeOk = reg("UploadFirmware/closeOk");
    Entry& closeError = reg("UploadFirmware/closeError");
    Entry& cancel = reg("UploadFirmware/cancel");
    Entry& filenameLabel = reg("UploadFirmware/filenameLabel");
    Entry& filenamePicker = reg("UploadFirmware/filenamePicker");
};

// uploadOriginal is an id beside upload, so the two can carry different help. Ids 572 to 576.
struct UploadSetupIds
{
    Entry& upload = reg("UploadSetup/upload");
    Entry& closeOk = reg("UploadSetup/closeOk");
    Entry& closeError = reg("UploadSetup/closeError");
    Entry& cancel = reg("UploadSetup/cancel");
    Entry& uploadOriginal = reg("UploadSetup/uploadOriginal");
};

// LabelInput and WarningLabel both contain the word Label, yet neither follows the pattern of a
// field name with Label added. Ids 577 to 580.
struct WarningMessageModelIds
{
    Entry& Input = reg("WarningMessageModel/Input");
    Entry& WarningLabel = reg("WarningMessageModel/WarningLabel");
    Entry& LabelInput = reg("WarningMessageModel/LabelInput");
    Entry& LabelInputFormat = reg("WarningMessageModel/LabelInputFormat");
};

// The same five names as the Zoom members of ScreenEditor. A change to the zoom ids usually has to
// be made in both structs. Ids 581 to 585.
struct ZoomControlsIds
{
    Entry& ZoomFit = reg("ZoomControls/ZoomFit");
    Entry& ZoomText = reg("ZoomControls/ZoomText");
    Entry& ZoomOut = reg("ZoomControls/ZoomOut");
    Entry& ZoomSlider = reg("ZoomControls/ZoomSlider");
    Entry& ZoomIn = reg("ZoomControls/ZoomIn");
};

// Holds 56 ids, 586 to 641: 51 direct members and 5 in the nested context struct. The type name
// starts with a small letter because the owner part of the ids does, as with the structs that
// follow.
struct actionsIds
{
    Entry& fileNew = reg("actions/fileNew");
    Entry& fileOpen = reg("actions/fileOpen");
    Entry& fileSave = reg("actions/fileSave");
    Entry& fileSaveAs = reg("actions/fileSaveAs");
    Entry& fileSaveNewVersion = reg("actions/fileSaveNewVersion");
    // This id, downloadFromDisplay, programClock, uploadFirmware and scanVehicleObdii are also the
    // five texts that DeviceCommands::run is declared to handle. A new text for one of them has to
    // be brought in on both sides.
    Entry& uploadToDisplay = reg("actions/uploadToDisplay");
    Entry& downloadFromDisplay = reg("actions/downloadFromDisplay");
    Entry& exportSetupBinary = reg("actions/exportSetupBinary");
    Entry& lockLayout = reg("actions/lockLayout");
    Entry& audit = reg("actions/audit");
    Entry& closeSetup = reg("actions/closeSetup");
    Entry& exit = reg("actions/exit");
    Entry& undo = reg("actions/undo");
    Entry& redo = reg("actions/redo");
    Entry& undoHistory = reg("actions/undoHistory");
    Entry& editCut = reg("actions/editCut");
    Entry& editCopy = reg("actions/editCopy");
    Entry& editPaste = reg("actions/editPaste");
    Entry& editDelete = reg("actions/editDelete");
    Entry& selectAll = reg("actions/selectAll");
    Entry& selectNone = reg("actions/selectNone");
    Entry& group = reg("actions/group");
    Entry& ungroup = reg("actions/ungroup");
    Entry& raise = reg("actions/raise");
    Entry& lower = reg("actions/lower");
    Entry& raiseToTop = reg("actions/raiseToTop");
    Entry& lowerToBottom = reg("actions/lowerToBottom");
    Entry& selectPrevious = reg("actions/selectPrevious");
    Entry& selectNext = reg("actions/selectNext");
    Entry& screenClear = reg("actions/screenClear");
    Entry& screenDuplicate = reg("actions/screenDuplicate");
    Entry& screenImport = reg("actions/screenImport");
    Entry& screenExport = reg("actions/screenExport");
    Entry& screenSelect = reg("actions/screenSelect");
    Entry& screenEnable = reg("actions/screenEnable");
    Entry& resetWorkspaceLayout = reg("actions/resetWorkspaceLayout");
    Entry& toggleFullscreen = reg("actions/toggleFullscreen");
    Entry& hexCanIDs = reg("actions/hexCanIDs");
    Entry& setupCheck = reg("actions/setupCheck");
    Entry& programClock = reg("actions/programClock");
    Entry& uploadFirmware = reg("actions/uploadFirmware");
    Entry& scanVehicleObdii = reg("actions/scanVehicleObdii");
    Entry& unitPreferences = reg("actions/unitPreferences");
    Entry& keyboardShortcuts = reg("actions/keyboardShortcuts");
    Entry& darkTheme = reg("actions/darkTheme");
    Entry& help = reg("actions/help");
    Entry& about = reg("actions/about");
    // checkForUpdate and checkForUpdateTest are two ids, and one text is the beginning of the
    // other, so a comparison by prefix would confuse them.
    Entry& checkForUpdate = reg("actions/checkForUpdate");
    Entry& checkForUpdateTest = reg("actions/checkForUpdateTest");
    Entry& preferences = reg("actions/preferences");
    Entry& dataCollection = reg("actions/dataCollection");
    // These ids have two slashes, for example "actions/context/copySensor", so code that splits an
    // action id at its first slash gets "context/copySensor" as the rest. Ids 637 to 641.
    struct
    {
        Entry& configureView = reg("actions/context/configureView");
        Entry& renameView = reg("actions/context/renameView");
        Entry& screenShot = reg("actions/context/screenShot");
        Entry& copySensor = reg("actions/context/copySensor");
        Entry& pasteSensor = reg("actions/context/pasteSensor");
    } context;
};

// The owner begins with a small letter, unlike OnChangeTriggerEditor. selectAll is also a member
// of actionsIds, where it is "actions/selectAll". Ids 642 and 643.
struct alarmTriggerEditorIds
{
    Entry& grid = reg("alarmTriggerEditor/grid");
    Entry& selectAll = reg("alarmTriggerEditor/selectAll");
};

// Nine direct members and ten in the nested struct, ids 644 to 662. Some members repeat the
// owner's word, so the full id can contain it twice, as in "filter/filterTimeoutValue".
struct filterIds
{
    Entry& valueLimitMin = reg("filter/valueLimitMin");
    Entry& valueLimitMax = reg("filter/valueLimitMax");
    Entry& rateLimitRate = reg("filter/rateLimitRate");
    Entry& timeUpdatePeriodMs = reg("filter/timeUpdatePeriodMs");
    Entry& timeRollingPeriodMs = reg("filter/timeRollingPeriodMs");
    Entry& filterTimeoutValue = reg("filter/filterTimeoutValue");
    Entry& filterTimeoutMillisec = reg("filter/filterTimeoutMillisec");
    Entry& filterResetSource = reg("filter/filterResetSource");
    Entry& filterResetTrigger = reg("filter/filterResetTrigger");
    // Avg, Max and Min each have a second form with Rolling in front, which makes six of the ten.
    // The nested name is the middle part of the id: "filter/FilterType/RollingAvg".
    struct
    {
        Entry& Avg = reg("filter/FilterType/Avg");
        Entry& ValueReject = reg("filter/FilterType/ValueReject");
        Entry& Max = reg("filter/FilterType/Max");
        Entry& Min = reg("filter/FilterType/Min");
        Entry& RateReject = reg("filter/FilterType/RateReject");
        Entry& RollingAvg = reg("filter/FilterType/RollingAvg");
        Entry& RollingMax = reg("filter/FilterType/RollingMax");
        Entry& RollingMin = reg("filter/FilterType/RollingMin");
        Entry& SampleAndHold = reg("filter/FilterType/SampleAndHold");
        Entry& Timeout = reg("filter/FilterType/Timeout");
    } FilterType;
};

// The largest struct with 117 ids, 663 to 779: 79 direct members and 38 in eight nested structs.
// The direct members come first, so a line added to them moves the numbers of all nested ids and
// of the owners after this one, while the id texts stay as they are.
struct gaugeIds
{
    Entry& name = reg("gauge/name");
    Entry& left = reg("gauge/left");
    Entry& top = reg("gauge/top");
    Entry& height = reg("gauge/height");
    Entry& width = reg("gauge/width");
    Entry& backgroundColour = reg("gauge/backgroundColour");
    Entry& backgroundImage = reg("gauge/backgroundImage");
    Entry& transparentColour = reg("gauge/transparentColour");
    Entry& transparent = reg("gauge/transparent");
    Entry& fillColour = reg("gauge/fillColour");
    Entry& lineColour = reg("gauge/lineColour");
    Entry& onColour = reg("gauge/onColour");
    Entry& offColour = reg("gauge/offColour");
    Entry& labelColour = reg("gauge/labelColour");
    Entry& formatString = reg("gauge/formatString");
    Entry& labelFont = reg("gauge/labelFont");
    Entry& labelFrequency = reg("gauge/labelFrequency");
    Entry& labelDivisor = reg("gauge/labelDivisor");
    // input, inputFilter and inputPreviewValue have further forms ending in X and Y below. Those
    // are ids of their own and do not fall back on these through anything in this table.
    Entry& input = reg("gauge/input");
    Entry& inputFilter = reg("gauge/inputFilter");
    Entry& inputPreviewValue = reg("gauge/inputPreviewValue");
    Entry& colourPreview = reg("gauge/colourPreview");
    Entry& colourMode = reg("gauge/colourMode");
    Entry& colourModeInput = reg("gauge/colourModeInput");
    Entry& colourDriveInput = reg("gauge/colourDriveInput");
    Entry& colourDriveColourMap = reg("gauge/colourDriveColourMap");
    Entry& alarmColour = reg("gauge/alarmColour");
    Entry& alarmFlash = reg("gauge/alarmFlash");
    Entry& alarmLimit = reg("gauge/alarmLimit");
    Entry& textColour = reg("gauge/textColour");
    Entry& borderColour = reg("gauge/borderColour");
    Entry& font = reg("gauge/font");
    Entry& textDirection = reg("gauge/textDirection");
    Entry& textJustify = reg("gauge/textJustify");
    Entry& singleLineMode = reg("gauge/singleLineMode");
    Entry& startValue = reg("gauge/startValue");
    Entry& endValue = reg("gauge/endValue");
    Entry& graphicInput = reg("gauge/graphicInput");
    Entry& segmentSize = reg("gauge/segmentSize");
    Entry& cursorPixelSize = reg("gauge/cursorPixelSize");
    Entry& cursorShape = reg("gauge/cursorShape");
    Entry& cursorThickness = reg("gauge/cursorThickness");
    // Ten ids from here on form five pairs of X and Y. They are ordered by meaning and then by
    // letter, so both halves of a pair stand together.
    Entry& minimumValueX = reg("gauge/minimumValueX");
    Entry& minimumValueY = reg("gauge/minimumValueY");
    Entry& maximumValueX = reg("gauge/maximumValueX");
    Entry& maximumValueY = reg("gauge/maximumValueY");
    Entry& inputX = reg("gauge/inputX");
    Entry& inputY = reg("gauge/inputY");
    Entry& inputFilterX = reg("gauge/inputFilterX");
    Entry& inputFilterY = reg("gauge/inputFilterY");
    Entry& inputPreviewValueX = reg("gauge/inputPreviewValueX");
    Entry& inputPreviewValueY = reg("gauge/inputPreviewValueY");
    Entry& fillBarFromCenterHorizontal = reg("gauge/fillBarFromCenterHorizontal");
    Entry& fillBarFromCenterVertical = reg("gauge/fillBarFromCenterVertical");
    Entry& barTachoRectangular = reg("gauge/barTachoRectangular");
    Entry& smoothEdges = reg("gauge/smoothEdges");
    Entry& separatorsBetweenBars = reg("gauge/separatorsBetweenBars");
    Entry& squareMode = reg("gauge/squareMode");
    // The two limits mirror each other except in one name: the lower limit has lowerLimitEnd and
    // the upper one upperLimitStart. The Flash ids of both follow after the upper limit's colour.
    Entry& lowerLimitEnabled = reg("gauge/lowerLimitEnabled");
    Entry& lowerLimitEnd = reg("gauge/lowerLimitEnd");
    Entry& lowerLimitColour = reg("gauge/lowerLimitColour");
    Entry& upperLimitEnabled = reg("gauge/upperLimitEnabled");
    Entry& upperLimitStart = reg("gauge/upperLimitStart");
    Entry& upperLimitColour = reg("gauge/upperLimitColour");
    Entry& lowerLimitFlash = reg("gauge/lowerLimitFlash");
    Entry& upperLimitFlash = reg("gauge/upperLimitFlash");
    Entry& flashAllEnabled = reg("gauge/flashAllEnabled");
    Entry& flashAllStart = reg("gauge/flashAllStart");
    Entry& flashRate = reg("gauge/flashRate");
    Entry& caption = reg("gauge/caption");
    Entry& textHistoryLineCount = reg("gauge/textHistoryLineCount");
    Entry& specialFormat = reg("gauge/specialFormat");
    Entry& colourMap = reg("gauge/colourMap");
    Entry& gradientFillEnable = reg("gauge/gradientFillEnable");
    Entry& gradientDirection = reg("gauge/gradientDirection");
    Entry& gradientStartColour = reg("gauge/gradientStartColour");
    Entry& gradientEndColour = reg("gauge/gradientEndColour");
    Entry& bitCount = reg("gauge/bitCount");
    Entry& animationFile = reg("gauge/animationFile");
    // input and inputFilter repeat names from the level above. helpIds().gauge.Graph.input is
    // "gauge/Graph/input" and helpIds().gauge.input is "gauge/input". Ids 742 to 748.
    struct
    {
        Entry& timeBase = reg("gauge/Graph/timeBase");
        Entry& lineCount = reg("gauge/Graph/lineCount");
        Entry& input = reg("gauge/Graph/input");
        Entry& inputFilter = reg("gauge/Graph/inputFilter");
        Entry& minimum = reg("gauge/Graph/minimum");
        Entry& maximum = reg("gauge/Graph/maximum");
        Entry& colour = reg("gauge/Graph/colour");
    } Graph;
    // gaugeClass also has a Limiter, but there it is an Entry, while here it is a struct of four
    // ids, 749 to 752.
    struct
    {
        Entry& lightCount = reg("gauge/Limiter/lightCount");
        Entry& circularLights = reg("gauge/Limiter/circularLights");
        Entry& start = reg("gauge/Limiter/start");
        Entry& increment = reg("gauge/Limiter/increment");
    } Limiter;
    // Ids 753 to 755. The nested struct bit has an items member too, told apart by the middle part
    // of the id.
    struct
    {
        Entry& selectedColour = reg("gauge/Menu/selectedColour");
        Entry& lineSpacing = reg("gauge/Menu/lineSpacing");
        Entry& items = reg("gauge/Menu/items");
    } Menu;
    // centreX, centreY and centreOffset use the spelling centre, while fillBarFromCenterHorizontal
    // and its vertical partner above use center. The id texts have the same difference. Ids 756 to
    // 763.
    struct
    {
        Entry& centreX = reg("gauge/Needle/centreX");
        Entry& centreY = reg("gauge/Needle/centreY");
        Entry& centreOffset = reg("gauge/Needle/centreOffset");
        Entry& needleLength = reg("gauge/Needle/needleLength");
        Entry& startAngle = reg("gauge/Needle/startAngle");
        Entry& endAngle = reg("gauge/Needle/endAngle");
        Entry& baseWidth = reg("gauge/Needle/baseWidth");
        Entry& drawCentre = reg("gauge/Needle/drawCentre");
    } Needle;
    // The nested struct Shape has a member shape, so the id is "gauge/Shape/shape" and differs in
    // its last two parts by one capital. Ids 764 and 765.
    struct
    {
        Entry& shape = reg("gauge/Shape/shape");
        Entry& borderThickness = reg("gauge/Shape/borderThickness");
    } Shape;
    // Normal and bold text each have a font id and a colour id. newestInBold and newestOnTop are
    // separate ids although they begin alike. Ids 766 to 772.
    struct
    {
        Entry& normalFont = reg("gauge/TextMessage/normalFont");
        Entry& normalTextColour = reg("gauge/TextMessage/normalTextColour");
        Entry& boldFont = reg("gauge/TextMessage/boldFont");
        Entry& boldTextColour = reg("gauge/TextMessage/boldTextColour");
        Entry& urgentOnly = reg("gauge/TextMessage/urgentOnly");
        Entry& newestInBold = reg("gauge/TextMessage/newestInBold");
        Entry& newestOnTop = reg("gauge/TextMessage/newestOnTop");
    } TextMessage;
    // Ids 773 and 774. This Warning is a struct, while helpIds().gaugeClass.Warning is a single
    // entry.
    struct
    {
        Entry& borderless = reg("gauge/Warning/borderless");
        Entry& direct = reg("gauge/Warning/direct");
    } Warning;
    // bit starts with a small letter, while the matching name in gaugeClass is Bit. The other
    // seven nested structs are spelled as in gaugeClass, so building one text from the other fails
    // for this one. Ids 775 to 779.
    struct
    {
        Entry& spacing = reg("gauge/bit/spacing");
        Entry& boxWidth = reg("gauge/bit/boxWidth");
        Entry& boxHeight = reg("gauge/bit/boxHeight");
        Entry& direction = reg("gauge/bit/direction");
        Entry& items = reg("gauge/bit/items");
    } bit;
};

// Holds 23 ids, 780 to 802, with Unknown in first place. Eight of the names, counting Bit for bit,
// also have a nested struct in gaugeIds; the others have none there. ValueText, Value and Text are
// three different ids.
struct gaugeClassIds
{
    Entry& Unknown = reg("gaugeClass/Unknown");
    Entry& Animation = reg("gaugeClass/Animation");
    Entry& BarTacho = reg("gaugeClass/BarTacho");
    Entry& Bit = reg("gaugeClass/Bit");
    Entry& Image = reg("gaugeClass/Image");
    Entry& CrossHair = reg("gaugeClass/CrossHair");
    Entry& Group = reg("gaugeClass/Group");
    Entry& Graph = reg("gaugeClass/Graph");
    Entry& HSBar = reg("gaugeClass/HSBar");
    Entry& HTBar = reg("gaugeClass/HTBar");
    Entry& Limiter = reg("gaugeClass/Limiter");
    Entry& Menu = reg("gaugeClass/Menu");
    Entry& Needle = reg("gaugeClass/Needle");
    Entry& RoundTacho = reg("gaugeClass/RoundTacho");
    Entry& Shape = reg("gaugeClass/Shape");
    Entry& Text = reg("gaugeClass/Text");
    Entry& TextHistory = reg("gaugeClass/TextHistory");
    Entry& ValueText = reg("gaugeClass/ValueText");
    Entry& TextMessage = reg("gaugeClass/TextMessage");
    Entry& Value = reg("gaugeClass/Value");
    Entry& VSBar = reg("gaugeClass/VSBar");
    Entry& VTBar = reg("gaugeClass/VTBar");
    Entry& Warning = reg("gaugeClass/Warning");
};

// The last owner, with 15 ids, 803 to 817. Six of them start with default. The final number equals
// helpIdCount, which is a plain constant that has to be raised by hand whenever a reg line is
// added.
struct screenIds
{
    Entry& screenId = reg("screen/screenId");
    Entry& name = reg("screen/name");
    Entry& colour = reg("screen/colour");
    Entry& enabled = reg("screen/enabled");
    Entry& tags = reg("screen/tags");
    Entry& favourite = reg("screen/favourite");
    Entry& splashDuration = reg("screen/splashDuration");
    Entry& alarmTriggers = reg("screen/alarmTriggers");
    Entry& onChangeTriggers = reg("screen/onChangeTriggers");
    Entry& defaultBgColour = reg("screen/defaultBgColour");
    Entry& defaultLineColour = reg("screen/defaultLineColour");
    Entry& defaultFillColour = reg("screen/defaultFillColour");
    Entry& defaultTextColour = reg("screen/defaultTextColour");
    Entry& defaultWarningColour = reg("screen/defaultWarningColour");
    Entry& defaultFont = reg("screen/defaultFont");
};

/// One member per owner, in registration order; "App" first.
struct HelpIdTable
{
    // The one id without a slash, and so a reference placed directly in the table. The const of
    // the table does not reach through reference members, so the entries can be changed through
    // helpIds(). Static objects of other source files may be built before the table, so their
    // constructors must not read these members.
    Entry& App = reg("App");
    // The owner structs are held by value, so building the table builds them one after another and
    // registers their ids. The order of these lines, and not that of the struct definitions,
    // decides the order across owners. A struct without a line here registers nothing at start-up.
    AlarmConditionModelIds AlarmConditionModel;
    AlarmEditorIds AlarmEditor;
    AlarmEditorPageAlarmIds AlarmEditorPageAlarm;
    AlarmEditorPageWarningMessageIds AlarmEditorPageWarningMessage;
    AlarmModelIds AlarmModel;
    AppMainFrameIds AppMainFrame;
    BitStringModelIds BitStringModel;
    BrightnessInputSetupPanelIds BrightnessInputSetupPanel;
    BrightnessSetupPanelIds BrightnessSetupPanel;
    CalculateScalarDialogIds CalculateScalarDialog;
    CanPortPanelIds CanPortPanel;
    // Brings 26 ids with one line, because the nested structs are built as part of their owner.
    // The total goes from 65 to 91.
    CanReceiveTabIds CanReceiveTab;
    CanRequestModelIds CanRequestModel;
    CanRequestTabIds CanRequestTab;
    CanSignalsModelIds CanSignalsModel;
    CanTransmitModelIds CanTransmitModel;
    CanTransmitSignalsModelIds CanTransmitSignalsModel;
    CanTransmitTabIds CanTransmitTab;
    ChannelEditorIds ChannelEditor;
    // The sixteen page structs start here and end with ChannelEditorPageToggle. They stand beside
    // ChannelEditor, so a page is reached as helpIds().ChannelEditorPageMath.
    ChannelEditorPageBitmaskIds ChannelEditorPageBitmask;
    ChannelEditorPageCaseIds ChannelEditorPageCase;
    ChannelEditorPageDifferentialIds ChannelEditorPageDifferential;
    ChannelEditorPageETAIds ChannelEditorPageETA;
    ChannelEditorPageEcuTextIds ChannelEditorPageEcuText;
    ChannelEditorPageFilterIds ChannelEditorPageFilter;
    ChannelEditorPageFreezeIds ChannelEditorPageFreeze;
    ChannelEditorPageIfIds ChannelEditorPageIf;
    ChannelEditorPageIntegratorIds ChannelEditorPageIntegrator;
    ChannelEditorPageLibraryIds ChannelEditorPageLibrary;
    ChannelEditorPageLinearIds ChannelEditorPageLinear;
    ChannelEditorPageMathIds ChannelEditorPageMath;
    ChannelEditorPageNonLinearIds ChannelEditorPageNonLinear;
    ChannelEditorPageOnChangeIds ChannelEditorPageOnChange;
    ChannelEditorPageTextIds ChannelEditorPageText;
    ChannelEditorPageToggleIds ChannelEditorPageToggle;
    // Its ids are one level deeper than those of the pages above:
    // helpIds().ChannelFilter.PickerDialog.ok.
    ChannelFilterIds ChannelFilter;
    ChannelListIds ChannelList;
    ChannelSelectorPanelIds ChannelSelectorPanel;
    ChannelTypeIds ChannelType;
    ColourMapPickerIds ColourMapPicker;
    ColourMapPickerDialogIds ColourMapPickerDialog;
    ConfigPageSidebarIds ConfigPageSidebar;
    DeviceListIds DeviceList;
    DistanceTimerDialogIds DistanceTimerDialog;
    DownloadSetupIds DownloadSetup;
    DownloadSetupOptionsIds DownloadSetupOptions;
    DualSelectorListIds DualSelectorList;
    EventsTabIds EventsTab;
    FunctionTableEditorPanelIds FunctionTableEditorPanel;
    FunctionTableModelIds FunctionTableModel;
    GaugeFontDialogIds GaugeFontDialog;
    GaugeFontSelectorIds GaugeFontSelector;
    GraphicBitmapPanelIds GraphicBitmapPanel;
    GraphicResizeDialogIds GraphicResizeDialog;
    GraphicSelectorEditorIds GraphicSelectorEditor;
    GraphicSelectorModelIds GraphicSelectorModel;
    ImportDbcDialogIds ImportDbcDialog;
    ImportObdiiDialogIds ImportObdiiDialog;
    LapTimingSetupPanelIds LapTimingSetupPanel;
    LayoutLockedWarningIds LayoutLockedWarning;
    LoggerChannelModelIds LoggerChannelModel;
    LoggerTabIds LoggerTab;
    MainTabsIds MainTabs;
    MonitorSetupPanelIds MonitorSetupPanel;
    NightModeSetupPanelIds NightModeSetupPanel;
    ObdScanIds ObdScan;
    ObdScanOptionsIds ObdScanOptions;
    OdometerSetupPanelIds OdometerSetupPanel;
    OnChangeTriggerEditorIds OnChangeTriggerEditor;
    OnChangeTriggerEditorPopupIds OnChangeTriggerEditorPopup;
    PageSelectSetupPanelIds PageSelectSetupPanel;
    ProgramClockIds ProgramClock;
    ProgramClockOptionsIds ProgramClockOptions;
    PropertyFormIds PropertyForm;
    ScreenEditorIds ScreenEditor;
    ScreenLibraryDialogIds ScreenLibraryDialog;
    ScreenLibraryPanelIds ScreenLibraryPanel;
    ScreensTabPanelIds ScreensTabPanel;
    SzqLedSetupPanelIds SzqLedSetupPanel;
    SetupCheckFrameIds SetupCheckFrame;
    SetupCheckViewIds SetupCheckView;
    ShiftLightSetupPanelIds ShiftLightSetupPanel;
    SimChannelsModelIds SimChannelsModel;
    SimulatorTabIds SimulatorTab;
    SpeedTimerDialogIds SpeedTimerDialog;
    StatusBarIds StatusBar;
    TagsDefinitionDialogIds TagsDefinitionDialog;
    TagsEditorIds TagsEditor;
    TimerEditorIds TimerEditor;
    TimersTabIds TimersTab;
    TriggerButtonSelectorUIIds TriggerButtonSelectorUI;
    TriggerSelectorDialogIds TriggerSelectorDialog;
    UnitPreferencesDialogIds UnitPreferencesDialog;
    UploadFirmwareIds UploadFirmware;
    UploadSetupIds UploadSetup;
    WarningMessageModelIds WarningMessageModel;
    ZoomControlsIds ZoomControls;
    actionsIds actions;
    alarmTriggerEditorIds alarmTriggerEditor;
    filterIds filter;
    // Half as many again as all ids before the ChannelEditor pages' end would need is no guide
    // here: this one line adds 117 ids and takes the total from 662 to 779.
    gaugeIds gauge;
    gaugeClassIds gaugeClass;
    screenIds screen;
};

/// The table, built with the program's static objects; the registry it fills is made on first use.
const HelpIdTable& helpIds();
/// How many ids the table registers.
constexpr int helpIdCount = 817;

} // namespace trelliq_help
