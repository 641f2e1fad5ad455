// The automation object model of the editor: the objects over an open database that plug-ins and
// other add-ons receive (interfaces in sigbase_automation.h). Headless.
#pragma once

#include "editor/automation/sigbase_automation.h"

#include "platform/com/unknown.h"

namespace editor {

class VDataAdRoot;
class VSgbDatabase;
class VSgbDatabaseDocument;

/// The database object of a document.
pcom::ComPtr<ISigbaseDatabase2> CreateDatabaseObject(VSgbDatabase& database, VSgbDatabaseDocument& document);
/// The object of the automation class of the object type number for an adapter (its primary
/// interface as IUnknown); a type without a class is the editor's assertion.
pcom::ComPtr<pcom::IUnknown> CreateObjectOfType(int objectType, VDataAdRoot& adapter, VSgbDatabaseDocument& document);
/// Hands the creators to the plug-in host.
void InstallPlugInAutomation();

namespace automation {
/// The command sequence a client opens on a document's database object, and its end.
void BeginSequenceOn(VSgbDatabaseDocument& document);
void EndSequence();
/// Drops an open sequence without registering it (tests).
void ResetSequenceForTests();
} // namespace automation

} // namespace editor
