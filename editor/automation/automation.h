// The automation object model of the editor: the objects over an open database that plug-ins and
// other add-ons receive (interfaces in sigbase_automation.h). Headless.
#pragma once

#include "editor/adapters/sigbase_automation.h"

#include "platform/com/unknown.h"

#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageAd;
class VMessageSignalAd;
class VNodeAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VValidationResultSet;

/// The database object of a document.
pcom::ComPtr<ISigbaseDatabase2> CreateDatabaseObject(VSgbDatabase& database, VSgbDatabaseDocument& document);
/// The object of the automation class of the object type number for an adapter (its primary
/// interface as IUnknown); a type without a class is the editor's assertion.
pcom::ComPtr<pcom::IUnknown> CreateObjectOfType(int objectType, VDataAdRoot& adapter, VSgbDatabaseDocument& document);
/// Hands the creators to the plug-in host, and the makers of the objects event arguments hand out
/// (bound to the first document) to the adapters.
void InstallPlugInAutomation();

// Assignments of nodes that the first plug-in of the event may make itself. The views call these.

/// Fires event 40 (45, 48) with the node relation data of the assignment (the copy) and answers the
/// flag the plug-in left: non-zero when it made the change itself.
pcom::LONG OfferTxMessageAssignment(VSgbDatabaseDocument& document, VNodeAd& node, VMessageAd& message);
pcom::LONG OfferRxSignalAssignment(VSgbDatabaseDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal);
pcom::LONG OfferNodeCopy(VSgbDatabaseDocument& document, VNodeAd& node);
/// Fires event 42 (47) with the relation about to be removed; the caller removes it whatever the
/// plug-in answered (the flag is answered all the same).
pcom::LONG AnnounceTxMessageRemoval(VSgbDatabaseDocument& document, VNodeTxMsgAd& relation);
pcom::LONG AnnounceRxSignalRemoval(VSgbDatabaseDocument& document, VNodeRxSignalAd& relation);
/// Makes the node a transmitter of the message (with the message's signals): offered to the plug-ins
/// first while the relation does not exist; a plug-in's reported success is the result, with nothing
/// created here.
VValidationResultSet AssignTxMessage(
    VSgbDatabaseDocument& document, VNodeAd& node, VMessageAd& message, VSgbDoneCommands* doneCommands = nullptr);
/// Fires event 42, then removes the relation whatever the plug-in answered.
VValidationResultSet RemoveTxMessage(
    VSgbDatabaseDocument& document, VNodeTxMsgAd& relation, VSgbDoneCommands* doneCommands = nullptr);
/// Makes the node a receiver of the message signal (and of its signal), offered first as above.
VValidationResultSet AssignRxSignal(VSgbDatabaseDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal,
    VSgbDoneCommands* doneCommands = nullptr);
/// Fires event 47, then removes the reception.
VValidationResultSet RemoveRxSignal(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& relation, VSgbDoneCommands* doneCommands = nullptr);
/// Inserts a copy of the node unless a plug-in reports that it did so (copy stays null then).
VValidationResultSet InsertNodeCopy(
    VSgbDatabaseDocument& document, VNodeAd& node, VNodeAd*& copy, VSgbDoneCommands* doneCommands = nullptr);

/// The configuration object of a document (events 1, 0 and 5 pass it).
pcom::ComPtr<ISigbaseConfigurate> CreateConfigurationObject(VSgbDatabaseDocument& document);
/// The texts of the row's plug-in columns in the list of the type, in registration order: an internal
/// plug-in's column from it, every other one from the handlers of event 8 (the last text put wins;
/// "<n.a.>" when none answers).
std::vector<std::string> PlugInColumnTexts(
    VSgbDatabaseDocument& document, int listType, VDataAdRoot& row, VSgbDatabase& database);
/// The text of one plug-in column (its position among the plug-in columns) of the row: with internal,
/// the internal plug-in's cell for the row's object type (a row of another class under that type, a
/// virtual one, gives "<n.a.>"); else what the handlers of event 8 leave ("<n.a.>" when none answers).
std::string PlugInCellText(VSgbDatabaseDocument& document, VSgbDatabase& database, VDataAdRoot& row, int position,
    const std::string& name, bool internal);

namespace automation {
/// The command sequence a client opens on a document's database object, and its end.
void BeginSequenceOn(VSgbDatabaseDocument& document);
void EndSequence();
/// Drops an open sequence without registering it (tests).
void ResetSequenceForTests();
} // namespace automation

} // namespace editor
