/*
 * Copies attribute definitions, objects, values and relations from one database into another and
 * gathers the changes into one undo step. Run drives fixed stages: definitions, then objects, then
 * the relations between them, then the reports and the multiplexing conversion. The stages hand
 * results on through shared maps: mTaken holds source objects created or updated in this run,
 * mCounterparts also those merely matched in the destination, and mMultiplex the message-signal
 * mappings with their counterparts. A relation is resolved by looking up its ends there, so the
 * stage that fills a map has to come before the ones that read it. Changes are collected in mDone,
 * which Run registers with the command manager at the end or undoes when an exception passes
 * through.
 */
#include "editor/options/import_run.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/database/attribute_value_index.h"
#include "editor/document/sgb_document.h"
#include "editor/document/assign_object.h"
#include "editor/globals/code_texts.h"
#include "editor/options/database_kinds.h"
#include "editor/options/import_log.h"
#include "editor/options/import_multiplex.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/shell/wait_cursor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace editor {

namespace {

constexpr int kImportListKind = 30;
// The key under which the choices are kept among the column widths. Loading and saving share it;
// with another text the choices saved so far are no longer found.
constexpr std::string_view kImportChoicesList = "Settings_ImportConfigurationDialog";

// The object-type number of each kind, in the order of ImportKind.
constexpr int kKindObjectTypes[] = { 0, 2, 4, 20, 14, 6, 8, 10 };

// Indexes the table by the enumerator's value, so a kind added to ImportKind needs its number at
// the same position.
int ObjectTypeOfKind(ImportKind kind)
{
    return kKindObjectTypes[static_cast<std::size_t>(kind)];
}

// Copies the pointers, not the objects. Loops over the copy may create or delete entries of the
// live list without disturbing their own iteration, and they do not meet entries added after the
// copy was made.
template <typename Ad> std::vector<Ad*> ImportListCopy(VSgbDataAdList<Ad>& list)
{
    return std::vector<Ad*>(list.begin(), list.end());
}

// Codes from 120 up count as failure throughout the import. The first failing entry gives the
// text, since a set can also hold lesser messages ahead of it; without one the overall result is
// explained.
std::string ImportResultText(const VValidationResultSet& result)
{
    for (const VValidationResult& entry : result.GetEntries())
        if (entry.Code() >= 120)
            return entry.GetExplanation(true, false);
    return result.ValidationResult().GetExplanation(true, false);
}

} // namespace

// Searches the multiplexing pairs alone. A mapping that is neither multiplexor nor multiplexed
// gives null here even when it came along; takenBySource answers for those.
VMessageSignalAd* VImportMultiplexData::CounterpartOf(const VMessageSignalAd& source) const
{
    for (const auto& pair : multiplexing)
        if (pair.first == &source)
            return pair.second;
    return nullptr;
}

// Records a mapping that has a counterpart in the destination. Node receptions and signal groups
// later resolve mappings through takenBySource, and the conversion of the multiplexing gets the
// whole structure, so a mapping not added here is unknown to all of them.
void VImportMultiplexData::Add(VMessageSignalAd& source, VMessageSignalAd& destination)
{
    taken.emplace_back(&source, &destination);
    takenBySource.emplace(&source, &destination);
    // The CounterpartOf test keeps a source mapping from entering the multiplexing list twice; the
    // destination given first stays.
    if ((source.IsMultiplexor() || source.IsMultiplexedSignal()) && !CounterpartOf(source))
        multiplexing.emplace_back(&source, &destination);
}

// The choices are stored as a list of integers among the column widths. Without application
// settings the list stays empty and FromList is left to work from that. The list is copied, so the
// settings are only read here in spite of the cast.
VImportChoices LoadImportChoices(VSgbDatabaseDocument& destination)
{
    const VSgbAppSettings* app = FindEditorAppSettings();
    std::vector<int> saved;
    if (app)
        saved = const_cast<VSgbAppSettings*>(app)->ColumnWidths(kImportChoicesList);
    return VImportChoices::FromList(saved, destination.GetDatabase().HasEnvVars());
}

// Without application settings the choices are dropped silently; otherwise the list saved before
// is replaced as a whole.
void SaveImportChoices(const VImportChoices& choices)
{
    if (VSgbAppSettings* app = FindEditorAppSettings())
        app->ColumnWidths(kImportChoicesList) = choices.ToList();
}

// The choices are copied and then restricted to the destination's kind, so the caller's object
// stays as it was and the stages see the restricted ones. No command list exists yet; Run makes
// it.
VSgbImportRun::VSgbImportRun(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportChoices& choices, VSgbImportLog& log)
    : mDestination(destination)
    , mSource(source)
    , mChoices(choices)
    , mLog(log)
    , mDbcDestination(IsDbcDatabase(destination.GetDatabase()))
{
    mChoices.Restrict(mDbcDestination, destination.GetDatabase().HasEnvVars());
}

// Defined in this file, where the type that mDone owns is complete, as its unique_ptr needs in
// order to delete it.
VSgbImportRun::~VSgbImportRun() = default;

// Adds one line to the log and returns; a failed object, value or relation does not stop the run.
void VSgbImportRun::LogFailure(int objectType, const std::string& name, const VValidationResultSet& result)
{
    mLog.AppendLine(FailedValueLine(GetObjectTypeText(objectType), name, ImportResultText(result)));
}

// Returns false before anything is touched when the destination cannot be modified, and true once
// the stages have run, even if single objects failed and were logged. An exception takes the
// changes back and is passed on to the caller.
bool VSgbImportRun::Run()
{
    if (mDestination.CanModify() >= 120)
        return false;
    const VSgbWaitCursor wait;
    // Made before the first stage, as the stages dereference mDone or pass its pointer along with
    // their changes.
    mDone = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    VSgbDatabase& destination = mDestination.GetDatabase();
    VSgbDatabase& source = mSource.GetDatabase();
    try {
        // This scope and the two index scopes below end with the try block: before the commands
        // are registered on success, and before the catch block undoes them on failure.
        VSgbDeferredUpdates deferred(mDestination);
        // The views are brought up to date once at the end, without a hint of every object made.
        mDestination.UpdateAllViews(nullptr);
        // The source's values and value descriptions are found through indexes: it is only read.
        const VAttributeValueIndexScope sourceValues(source);
        const VValueDescriptionIndexScope sourceDescriptions(source);
        // The maps serve the stages that follow and are cleared on both ways out of the block, so
        // none of them outlives the run.
        destination.BuildCounterpartMaps(source);
        // A capacity estimate for the two maps. A total that is off costs time while they grow,
        // not correctness.
        const std::size_t objects = source.GetVehicleList().size() + source.GetNetworkList().size()
            + source.GetControlUnitList().size() + source.GetEnvVarList().size() + source.GetNodeList().size()
            + source.GetNodeGroupList().size() + source.GetSignalList().size() + source.GetMessageList().size()
            + source.GetValueTableList().size();
        mTaken.reserve(objects);
        mCounterparts.reserve(objects);
        // Definitions come before objects because ImportAttributeValues looks each definition up
        // in the destination by name and passes over values that have none. In the other order the
        // values of newly imported attributes would be lost.
        ImportAttrDefs();
        // A DBC destination gets no vehicles, networks, control units or node groups. They then
        // appear in neither map, and the stages for their relations return at once.
        if (!mDbcDestination) {
            // The number passed beside the kind has to agree with the one ObjectTypeOfKind gives,
            // since ImportObject chooses log texts and the handling of messages and signals by it.
            ImportObjectsOf(ImportKind::Vehicle, 0, std::vector<VVehicleAd*>(source.GetVehicleList().begin(), source.GetVehicleList().end()));
            ImportObjectsOf(ImportKind::Network, 2, std::vector<VNetworkAd*>(source.GetNetworkList().begin(), source.GetNetworkList().end()));
            ImportObjectsOf(ImportKind::ControlUnit, 4,
                std::vector<VControlUnitAd*>(source.GetControlUnitList().begin(), source.GetControlUnitList().end()));
        }
        ImportObjectsOf(ImportKind::EnvVar, 20, std::vector<VEnvVarAd*>(source.GetEnvVarList().begin(), source.GetEnvVarList().end()));
        ImportObjectsOf(ImportKind::Node, 6, std::vector<VNodeAd*>(source.GetNodeList().begin(), source.GetNodeList().end()));
        if (!mDbcDestination)
            ImportObjectsOf(ImportKind::NodeGroup, 14,
                std::vector<VNodeGroupAd*>(source.GetNodeGroupList().begin(), source.GetNodeGroupList().end()));
        ImportObjectsOf(ImportKind::Signal, 10, std::vector<VSignalAd*>(source.GetSignalList().begin(), source.GetSignalList().end()));
        ImportObjectsOf(ImportKind::Message, 8, std::vector<VMessageAd*>(source.GetMessageList().begin(), source.GetMessageList().end()));
        ImportTopology();
        // Has to run before the node links and the signal groups: both translate source mappings
        // through TakenMappingOf, which knows only what this stage has recorded.
        ImportMessageSignals();
        ImportNodeLinks();
        ImportControlUnitLinks();
        ImportSignalGroups();
        ImportValueTableLinks();
        ImportSubsignals();
        // Waits until the objects are in, because it leaves out the objects taken in this run and
        // those that hold a value of their own by now.
        ReportChangedDefaults();
        mLog.ReportNotTaken();
        // Comes after the mappings and groups, since it works on the pairs collected in
        // mMultiplex. It is still inside the try block, so a failure in it takes back the whole
        // import.
        ConvertImportedMultiplexing(mDestination, mSource, mMultiplex, *mDone);
        destination.ClearCounterpartMaps();
    } catch (...) {
        destination.ClearCounterpartMaps();
        // Undo needs the commands that DeleteCommands drops. In the other order a half-finished
        // import would stay in the destination with nothing left to take it back.
        mDone->Undo();
        mDone->DeleteCommands();
        throw;
    }
    mLog.ReportCompleted();
    // A run that changed nothing leaves no undo step. Otherwise ownership leaves mDone before the
    // registration, so the destructor of this object does not delete the registered commands.
    if (mDone->Size() > 0)
        mDone.release()->RegisterWithManager();
    return true;
}

// Collects the object types whose attributes were chosen, then creates, replaces or merely reports
// each source definition of those types. Relation types are judged by stricter conditions than
// plain kinds, as they depend on several boxes and on the destination's tables.
void VSgbImportRun::ImportAttrDefs()
{
    VSgbDatabase& destination = mDestination.GetDatabase();
    std::vector<int> objectTypes;
    for (const ImportKind kind : { ImportKind::Vehicle, ImportKind::Network, ImportKind::ControlUnit, ImportKind::NodeGroup,
             ImportKind::Node, ImportKind::Message, ImportKind::Signal, ImportKind::EnvVar })
        if (mChoices.Attributes(kind))
            objectTypes.push_back(ObjectTypeOfKind(kind));
    // A destination without a table for relation values takes no definitions for relations,
    // whatever boxes are on.
    if (destination.HasAttrRelValTable()) {
        using K = ImportKind;
        // A relation type with its conditions: the destination has the table for the relation, and
        // the attribute box of each kind it joins is on. For type 9, with the Message box on and
        // the Signal box off, all_of gives false and its definitions are not asked for.
        struct Relation
        {
            int type;
            bool table;
            std::vector<K> kinds;
        };
        const Relation relations[] = { { 1, destination.HasVehicleNetworkTable(), { K::Vehicle, K::Network } },
            { 13, destination.HasVehicleControlUnitTable(), { K::Vehicle, K::ControlUnit } },
            { 3, destination.HasNetworkNodeTable(), { K::Network, K::Node } },
            { 34, destination.HasNodeTxSigTableFlag(), { K::Node, K::Signal } },
            { 33, destination.HasNodeRxSigTableFlag(), { K::Node, K::Signal } },
            { 35, destination.HasNodeTxMsgTable(), { K::Node, K::Message } },
            { 5, destination.HasControlUnitNodeTable(), { K::ControlUnit, K::Node } },
            { 21, destination.HasControlUnitEnvVarTable(), { K::ControlUnit, K::EnvVar } },
            { 9, destination.HasMessageSignalTable(), { K::Message, K::Signal } },
            { 7, destination.HasNodeRxSignalTable(), { K::Node, K::Message, K::Signal } } };
        for (const Relation& relation : relations)
            if (relation.table
                && std::all_of(relation.kinds.begin(), relation.kinds.end(), [this](K k) { return mChoices.Attributes(k); }))
                objectTypes.push_back(relation.type);
    }
    for (const int objectType : objectTypes) {
        for (VAttrDefAd* definition : mSource.GetDatabase().CollectAttrDefsOfObjectType(objectType)) {
            // The view is made from the source's definition and then applied to the destination. A
            // definition that gets no view is passed over without a log line.
            VSgbViewPtr view = CreateViewFor(mSource, *definition, kImportListKind);
            if (!view)
                continue;
            VDataAdRoot* found = nullptr;
            // Both the result and the pointer have to confirm the match, since the replace branch
            // dereferences found.
            const bool present = view->FindInDatabase(mDestination, found) && found;
            auto composed = std::make_unique<VSgbComposedCommand>(TheCommandManager());
            VValidationResultSet result;
            if (!present) {
                VDataAdRoot* created = nullptr;
                result = view->CreateInDatabase(mDestination, *composed, created);
                // A create that yields no object but reports no failure is turned into an error
                // here; otherwise the definition would be missing without a word in the log.
                if (!created && result.Type() < 120)
                    result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
            } else if (mChoices.replaceObjects) {
                // The values that change go before the definition and come back after it, so that
                // each step, undone or done again, meets the definition its value was made for.
                auto& replaced = static_cast<VAttrDefAd&>(*found);
                // Runs before the update because it reads the old type, enumeration texts and
                // default from the definition that the update overwrites.
                const std::vector<VReplacedValue> moved = ReviewReplacedDefinition(replaced, *definition);
                result = view->UpdateInDatabase(mDestination, *composed, *found);
                if (composed->Size() > 0)
                    mDone->AddCommand(*composed.release());
                // Put back only after a successful update: the stored indexes count in the new
                // list of texts and would pick other texts in the old one.
                if (result.Type() < 120)
                    PutBackReplacedValues(replaced, moved);
            } else {
                mLog.AppendLine(ExistingDefinitionLine(GetObjectTypeText(11), definition->GetName()));
            }
            // After the replace branch has handed the command over, composed is null and must not
            // be dereferenced. An empty command is not added and goes away with its pointer.
            if (composed && composed->Size() > 0)
                mDone->AddCommand(*composed.release());
            if (result.Type() >= 120)
                LogFailure(11, definition->GetName(), result);
        }
    }
}

namespace {

// Prints up to 15 significant digits without trailing zeros: 3.0 gives "3", and 0.1 + 0.2 gives
// "0.3" rather than its last binary digits. The longest such text, with sign, point and exponent,
// fits well within the buffer.
std::string NumberText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", 15, value);
    return buffer;
}

// Enumerations are left out although their values are numbers too: such a number is an index into
// texts, and the callers handle that case apart.
bool NumberKind(int valueType)
{
    return valueType == AttrValueType_Integer || valueType == AttrValueType_Hex || valueType == AttrValueType_Float;
}

} // namespace

// Decides for each value held under the current definition what happens when the imported one
// replaces it. A value stays in place, is removed with a log line, or, if its enumeration text has
// moved to another index, is removed here and returned for PutBackReplacedValues. It also notes a
// changed default for the later report.
std::vector<VReplacedValue> VSgbImportRun::ReviewReplacedDefinition(VAttrDefAd& current, const VAttrDefAd& imported)
{
    std::vector<VReplacedValue> moved;
    VSgbDatabase& database = mDestination.GetDatabase();
    const int type = imported.GetValueType();
    const int oldType = current.GetValueType();
    const int objectType = current.GetAttrObjectType();
    const std::vector<std::string>& oldTexts = current.GetEnumValueList();
    const std::vector<std::string>& newTexts = imported.GetEnumValueList();
    // A further key that is unset or has the id -1 becomes NoKey, so that a value of a plain
    // object is looked up by its object key alone.
    const auto further = [](const VSgbKey& key) { return key.status != DBSTATUS_S_OK || key.id == -1 ? NoKey() : key; };
    std::vector<VAttrValAd*> values;
    database.CollectAttrValuesOfDef(*current.GetDbID(), values);
    for (VAttrValAd* value : std::vector<VAttrValAd*>(values)) {
        const VAttrVal& row = value->GetRow();
        const VDataAdRoot* object
            = database.FindObject(objectType, row.objectId, further(row.optObjectId1), further(row.optObjectId2));
        const std::string name = object ? object->GetName() : std::string();
        const double number = value->GetNumberValue();
        std::string was = NumberKind(oldType) ? NumberText(number) : value->GetStringValue(); // as it is shown now
        bool fits = true;
        std::optional<std::size_t> index; // a new index of the value's text
        if (type == AttrValueType_Enum) {
            // A negative number is mapped past the end of both lists. With two old and three new
            // texts, -1 becomes 5, which fails both size tests below instead of wrapping around in
            // the conversion. A fraction is cut off, so 1.7 counts as index 1.
            const auto at = static_cast<std::size_t>(number < 0 ? oldTexts.size() + newTexts.size() : number);
            if (oldType == AttrValueType_Enum) {
                was = at < oldTexts.size() ? oldTexts[at] : NumberText(number);
                // Enumeration values are matched by text, not by index. With the old texts Off,
                // On, Auto and the new texts Off, Auto, a value 0 stays, a value 1 has lost its
                // text and is removed, and a value 2 finds Auto at 1 and is moved there.
                const auto found = at < oldTexts.size() ? std::find(newTexts.begin(), newTexts.end(), oldTexts[at])
                                                        : newTexts.end();
                fits = found != newTexts.end();
                if (fits && static_cast<std::size_t>(found - newTexts.begin()) != at)
                    index = static_cast<std::size_t>(found - newTexts.begin());
            } else {
                // A plain number becomes an enumeration index if it lies within the new list: with
                // three texts 2 fits and 3 does not. A text value does not fit.
                fits = NumberKind(oldType) && at < newTexts.size();
            }
        } else if (NumberKind(type)) {
            // Numbers and enumeration indexes carry over into a numeric definition, texts do not.
            // A number that the imported definition's range rejects is kept and only reported, so
            // fits stays true for it.
            if (!NumberKind(oldType) && oldType != AttrValueType_Enum)
                fits = false;
            else if (VAttrValAd::ValidateNumberValue(imported, number, imported.GetName()).Code() != 0)
                mLog.AppendLine(
                    OutsideRangeLine(GetObjectTypeText(objectType), name, current.GetName(), NumberText(number)));
        } else if (type != oldType) {
            // What is left are the types that are neither enumeration nor number; their values
            // carry over only if the type is unchanged.
            fits = false;
        }
        // A value that fits and keeps its index needs no change and adds nothing to the undo step.
        if (fits && !index)
            continue;
        // Recorded ahead of the delete, because row and the text are read from the adapter that is
        // about to be removed.
        if (index)
            moved.push_back({ row.objectId, row.optObjectId1, row.optObjectId2, static_cast<double>(*index),
                value->GetStringValue() });
        const VValidationResultSet removed = mDestination.DeleteDataAd(*value, mDone.get());
        // A moved value is not reported as removed, since it comes back with its new index; the
        // log line is for values that are really gone.
        if (removed.Type() >= 120)
            LogFailure(12, current.GetName(), removed);
        else if (!index)
            mLog.AppendLine(ValueRemovedLine(GetObjectTypeText(objectType), name, current.GetName(), was));
    }
    // The old default is fixed as text now. The report reads the new one from the same definition
    // after the update, so keeping the pointer alone would lose the old text.
    const std::string oldDefault = current.GetDefaultValueText(false);
    if (oldDefault != imported.GetDefaultValueText(false))
        mChangedDefaults.emplace_back(&current, oldDefault);
    return moved;
}

// Expects the definition to be updated already, as each number is an index into its new texts. The
// values return under the same object and further keys; one that fails is logged and the others
// still follow.
void VSgbImportRun::PutBackReplacedValues(VAttrDefAd& definition, const std::vector<VReplacedValue>& moved)
{
    for (const VReplacedValue& value : moved) {
        VAttrValAd* created = nullptr;
        const VValidationResultSet result = mDestination.CreateDataAd(
            value.object, *definition.GetDbID(), value.number, value.text, created, value.key1, value.key2, mDone.get());
        if (result.Type() >= 120)
            LogFailure(12, definition.GetName(), result);
    }
}

// An object without a value of its own shows the default of the definition, so replacing a default
// changes it silently. For each changed default this logs the old and new text and the names of
// the objects affected that way.
void VSgbImportRun::ReportChangedDefaults()
{
    VSgbDatabase& database = mDestination.GetDatabase();
    for (const auto& changed : mChangedDefaults) {
        // plain names: clang 14 cannot capture a structured binding in the lambda below
        const auto& definition = changed.first;
        const auto& oldDefault = changed.second;
        std::vector<std::string> names;
        // An object is named only if the import did not take it and it has no value of its own;
        // for the others the change of the default is either part of what was imported or has no
        // effect.
        const auto consider = [&](VDataAdRoot& object) {
            if (!mTakenDestinations.count(&object) && !database.FindAttributeValue(*object.GetDbID(), *definition->GetDbID(), NoKey(), NoKey()))
                names.push_back(object.GetName());
        };
        switch (definition->GetAttrObjectType()) {
        case 2: for (VNetworkAd* o : database.GetNetworkList()) consider(*o); break;
        case 6: for (VNodeAd* o : database.GetNodeList()) consider(*o); break;
        case 8: for (VMessageAd* o : database.GetMessageList()) consider(*o); break;
        case 10: for (VSignalAd* o : database.GetSignalList()) consider(*o); break;
        case 20: for (VEnvVarAd* o : database.GetEnvVarList()) consider(*o); break;
        // For the remaining object types the line is still logged, with an empty list of names.
        default: break;
        }
        mLog.AppendLine(DefaultChangedLine(definition->GetName(), oldDefault, definition->GetDefaultValueText(false),
            GetObjectTypeText(definition->GetAttrObjectType()), names));
    }
}

// Finds the destination object that stands for a source object, or null. Most kinds go by name,
// messages by name or identifier according to GetCompareMessages, and the final branch is written
// for signals, so another adapter type would need a branch of its own before it. Messages go
// through this run's index, so one created earlier in the run is found as well.
template <typename Ad> Ad* VSgbImportRun::FindCounterpart(Ad& source)
{
    VSgbDatabase& destination = mDestination.GetDatabase();
    const std::string name = source.GetName();
    if constexpr (std::is_same_v<Ad, VVehicleAd>)
        return destination.FindVehicle(name);
    else if constexpr (std::is_same_v<Ad, VNetworkAd>)
        return destination.FindNetwork(name);
    else if constexpr (std::is_same_v<Ad, VControlUnitAd>)
        return destination.FindControlUnit(name);
    else if constexpr (std::is_same_v<Ad, VEnvVarAd>)
        return destination.FindEnvVar(name);
    else if constexpr (std::is_same_v<Ad, VNodeAd>)
        return destination.FindNode(name);
    else if constexpr (std::is_same_v<Ad, VNodeGroupAd>)
        return destination.FindNodeGroup(name);
    else if constexpr (std::is_same_v<Ad, VMessageAd>)
        return GetCompareMessages() == 2 ? DestinationMessageById(source.GetCanId()) : DestinationMessage(name);
    else
        return destination.FindSignalCounterpart(source);
}

// Creates the object when found is null, updates it when replacing is chosen, and otherwise leaves
// it alone. The returned pointer and taken say different things: an object that was left alone is
// returned with taken false, so relations can still refer to it, while a failed create returns
// null.
template <typename Ad> Ad* VSgbImportRun::ImportObject(Ad& source, Ad* found, int objectType, bool& taken)
{
    taken = false;
    const std::string name = source.GetName();
    if (found && !mChoices.replaceObjects) {
        // Messages and signals are collected for ReportNotTaken at the end of the run; other kinds
        // get their line at once.
        if (objectType == 8 || objectType == 10)
            mLog.AddNotTaken(objectType, name);
        else
            mLog.AppendLine(NotTakenLine(GetObjectTypeText(objectType), name));
        return found;
    }
    VValidationResultSet result;
    Ad* counterpart = found;
    bool joined = false;
    if constexpr (std::is_same_v<Ad, VSignalAd>) {
        if (!found) {
            // What the signal's view makes, a create with the source's values, joined with the
            // signals made before it.
            joined = true;
            result = mDestination.CreateJoinedDataAd(source, counterpart, *mDone);
            if (!counterpart && result.Type() < 120)
                result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
        }
    }
    if (!joined) {
        VSgbViewPtr view = CreateViewFor(mSource, source, kImportListKind);
        // Without a view nothing is written, and taken stays false.
        if (!view)
            return found;
        auto composed = std::make_unique<VSgbComposedCommand>(TheCommandManager());
        if (!found) {
            VDataAdRoot* created = nullptr;
            result = view->CreateInDatabase(mDestination, *composed, created);
            // The cast gives null if the view made an adapter of another type, which the next test
            // then reports like a create that yielded nothing.
            counterpart = dynamic_cast<Ad*>(created);
            if (!counterpart && result.Type() < 120)
                result.Add(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
        } else {
            result = view->UpdateInDatabase(mDestination, *composed, *found);
        }
        // Added before the result is judged: whatever a failing view has already changed belongs
        // to the undo step too, and the rollback in Run has to reach it.
        if (composed->Size() > 0)
            mDone->AddCommand(*composed.release());
    }
    if (result.Type() >= 120) {
        // A failed create or assign is told and does not count as taken.
        LogFailure(objectType, name, result);
        return found;
    }
    if (!found) {
        mLog.AddCreated(objectType, name);
        // ImportMessageSignals uses this set to tell messages that began without mappings from
        // those that may already hold some in the destination.
        if (objectType == 8)
            mCreatedMessages.insert(counterpart);
    }
    taken = true;
    return counterpart;
}

// Brings in the objects of one kind. With the object box on, each goes through ImportObject; with
// it off, an object that has a counterpart still gets attribute values if those were chosen.
// Either way the pair goes into mCounterparts, but into mTaken only if the object was written in
// this run.
template <typename Ad> void VSgbImportRun::ImportObjectsOf(editor::ImportKind kind, int objectType, const std::vector<Ad*>& objects)
{
    const bool withObjects = mChoices.Objects(kind);
    const bool withAttributes = mChoices.Attributes(kind);
    for (Ad* object : objects) {
        if (!object)
            continue;
        Ad* found = FindCounterpart(*object);
        if (withObjects) {
            if constexpr (std::is_same_v<Ad, VMessageAd>) {
                // The lookup also sees messages made earlier in this loop: if two source messages
                // share an identifier, the first is created and the second is logged here. A
                // message skipped this way enters neither map, so its mappings and relations stay
                // behind as well.
                if (mDbcDestination && DestinationMessageById(object->GetCanId())) {
                    // A DBC file holds one message per identifier, whatever the other choices say.
                    mLog.AppendLine(DuplicateIdLine(GetObjectTypeText(8), object->GetName()));
                    continue;
                }
            }
            bool taken = false;
            Ad* counterpart = ImportObject(*object, found, objectType, taken);
            // Recorded even when the object was not taken, so that values of its relations and
            // mappings to an existing signal can still be resolved.
            if (counterpart)
                mCounterparts[object] = counterpart;
            // An update can change the name or identifier, and a create adds both, so the index is
            // told after either one.
            if constexpr (std::is_same_v<Ad, VMessageAd>)
                if (taken)
                    NoteDestinationMessage(*counterpart);
            if (taken) {
                mTaken[object] = counterpart;
                mTakenDestinations.insert(counterpart);
                if (withAttributes)
                    ImportAttributeValues(*object, *counterpart);
            }
        } else if (found) {
            mCounterparts[object] = found;
            if (withAttributes)
                ImportAttributeValues(*object, *found);
        }
    }
}

// Copies the values that the source object or relation holds itself. A value is passed over when
// the destination has no definition of that name, or one of another object type, value type or
// list of enumeration texts.
void VSgbImportRun::ImportAttributeValues(VDataAdRoot& source, VDataAdRoot& destination)
{
    // Values are set on the adapter itself (entities and relations alike): the own value is
    // assigned a copy, a missing one is created with the relation's further keys.
    VSgbDatabase& database = mDestination.GetDatabase();
    // An attribute without a value adapter is left out, so the destination keeps whatever it has
    // for it.
    std::vector<std::pair<VAttrDefAd*, VAttrValAd*>> values;
    for (const VSgbAttribute& attribute : source.GetAttributeList())
        if (attribute.GetAttrDefAd() && attribute.GetAttrValAd())
            values.emplace_back(attribute.GetAttrDefAd(), attribute.GetAttrValAd());
    // IsRelation is asked only of row objects. The answer decides whether the two further keys are
    // read when a value is created; for other objects null keys are passed instead.
    const bool relation = destination.IsRowObject() && destination.IsRelation();
    const VSgbKey noKey { 0, DBSTATUS_S_ISNULL };
    for (const auto& value : values) {
        const VAttrDefAd& sourceDefinition = *value.first;
        VAttrDefAd* definition = database.FindAttrDef(sourceDefinition.GetName());
        if (!definition || definition->GetAttrObjectType() != sourceDefinition.GetAttrObjectType()
            || definition->GetValueType() != sourceDefinition.GetValueType())
            continue;
        // The value is an index, so equal lists are required. With Off, On in the source and On,
        // Off in the destination, the number 1 would turn On into Off.
        if (definition->GetValueType() == AttrValueType_Enum
            && definition->GetEnumValuesText() != sourceDefinition.GetEnumValuesText())
            continue;
        const double number = value.second->GetNumberValue();
        const std::string text = value.second->GetStringValue();
        const VSgbAttribute* own = destination.FindAttribute(*definition);
        VValidationResultSet result;
        if (own && own->GetAttrValAd()) {
            // The choice protects values that are already there; a missing value is created in
            // either case.
            if (!mChoices.replaceAttributeValues)
                continue;
            VAttrValAd* current = own->GetAttrValAd();
            // The setters work on a copy. If the number or the text is refused, the assignment is
            // left out and the current value stays unchanged.
            VAttrValAd copy(*current);
            result.Add(copy.SetNumberValue(number));
            if (result.Type() < 120)
                result.Add(copy.SetStringValue(text));
            if (result.Type() < 120)
                result.Append(mDestination.AssignObject(*current, copy, mDone.get()));
        } else {
            VAttrValAd* created = nullptr;
            result = mDestination.CreateDataAd(*destination.GetDbID(), *definition->GetDbID(), number, text, created,
                relation ? *destination.GetOptID1() : noKey, relation ? *destination.GetOptID2() : noKey, mDone.get());
        }
        if (result.Type() >= 120)
            mLog.AppendLine(FailedValueLine(GetObjectTypeText(12), definition->GetName(), ImportResultText(result)));
    }
}

// Copies the relations of one type between two kinds of object. The functions first and second
// return the ends of a relation, and create has to set its last argument when it makes one.
// withValues is false for relations that carry no attributes here. Relations are compared by the
// addresses of their ends, not by names.
template <typename Rel, typename First, typename Second, typename Create>
void VSgbImportRun::ImportRelations(const std::vector<editor::ImportKind>& kinds, bool withValues,
    const std::vector<Rel*>& relations, const std::vector<Rel*>& existing, First first, Second second, Create create)
{
    // Each of the kinds must have its box on; a single one that is off turns the whole relation
    // type into a values-only pass, or into nothing.
    const bool objects = std::all_of(kinds.begin(), kinds.end(), [this](ImportKind k) { return mChoices.Objects(k); });
    const bool values
        = withValues && std::all_of(kinds.begin(), kinds.end(), [this](ImportKind k) { return mChoices.Attributes(k); });
    if (!objects && !values)
        return;
    // With all object boxes on only the relations of ends taken in this run come along; else only
    // the values of relations the destination has between the ends' counterparts.
    const VFlatMap<const VDataAdRoot*, VDataAdRoot*>& ends = objects ? mTaken : mCounterparts;
    // The destination's relations by their ends, the last of equal ones winning as a scan finds it.
    using Ends = std::pair<const void*, const void*>;
    VFlatMap<Ends, Rel*> present;
    present.reserve(existing.size() + relations.size());
    for (Rel* own : existing)
        if (own)
            present[Ends(&first(*own), &second(*own))] = own;
    for (Rel* relation : relations) {
        if (!relation)
            continue;
        const auto firstEnd = ends.find(&first(*relation));
        const auto secondEnd = ends.find(&second(*relation));
        if (firstEnd == ends.end() || secondEnd == ends.end() || !firstEnd->second || !secondEnd->second)
            continue;
        using FirstAd = std::remove_reference_t<decltype(first(*relation))>;
        using SecondAd = std::remove_reference_t<decltype(second(*relation))>;
        // The ends are cast back before their addresses are compared, because the keys of present
        // were taken from the concrete adapter types and a base pointer need not have the same
        // address. The cast holds because the maps pair objects of the same kind.
        auto& into = static_cast<FirstAd&>(*firstEnd->second);
        auto& other = static_cast<SecondAd&>(*secondEnd->second);
        const auto own = present.find(Ends(&into, &other));
        Rel* counterpart = own == present.end() ? nullptr : own->second;
        // In a values-only pass a relation missing from the destination is not made, and its
        // values are dropped with it.
        if (!counterpart && objects) {
            const VValidationResultSet result = create(into, other, counterpart);
            // Entered at once, so that a second source relation with the same ends finds this one
            // instead of making a duplicate.
            if (counterpart)
                present[Ends(&first(*counterpart), &second(*counterpart))] = counterpart;
            else if (result.Type() >= 120)
                LogFailure(relation->GetObjectType(), relation->GetQualifiedName(), result);
        }
        // A relation that was already there gets values too; whether they overwrite existing ones
        // is decided in ImportAttributeValues.
        if (counterpart && values)
            ImportAttributeValues(*relation, *counterpart);
    }
}

// The relations among vehicles, networks, control units, nodes and node groups. All of them have
// an end, or a parent, that a DBC destination did not receive, so nothing is done for one.
void VSgbImportRun::ImportTopology()
{
    if (mDbcDestination)
        return;
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    using K = editor::ImportKind;
    ImportRelations({ K::Vehicle, K::Network }, true, ImportListCopy(from.GetVehicleNetworkList()),
        ImportListCopy(into.GetVehicleNetworkList()), [](VVehicleNetworkAd& r) -> VVehicleAd& { return r.GetVehicleAd(); },
        [](VVehicleNetworkAd& r) -> VNetworkAd& { return r.GetNetworkAd(); },
        [this](VVehicleAd& a, VNetworkAd& b, VVehicleNetworkAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
    ImportRelations({ K::Vehicle, K::ControlUnit }, true, ImportListCopy(from.GetVehicleControlUnitList()),
        ImportListCopy(into.GetVehicleControlUnitList()),
        [](VVehicleControlUnitAd& r) -> VVehicleAd& { return r.GetVehicleAd(); },
        [](VVehicleControlUnitAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); },
        [this](VVehicleAd& a, VControlUnitAd& b, VVehicleControlUnitAd*& made) {
            return mDestination.CreateDataAd(a, b, made, mDone.get());
        });
    ImportRelations({ K::Network, K::Node }, true, ImportListCopy(from.GetNetworkNodeList()), ImportListCopy(into.GetNetworkNodeList()),
        [](VNetworkNodeAd& r) -> VNetworkAd& { return r.GetNetworkAd(); },
        [](VNetworkNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); },
        [this](VNetworkAd& a, VNodeAd& b, VNetworkNodeAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
    // No values for the two node-group relations: ImportAttrDefs has no relation type for them
    // either.
    ImportRelations({ K::Network, K::NodeGroup }, false, ImportListCopy(from.GetNetworkNodeGroupList()),
        ImportListCopy(into.GetNetworkNodeGroupList()), [](VNetworkNodeGroupAd& r) -> VNetworkAd& { return r.GetNetworkAd(); },
        [](VNetworkNodeGroupAd& r) -> VNodeGroupAd& { return r.GetNodeGroupAd(); },
        [this](VNetworkAd& a, VNodeGroupAd& b, VNetworkNodeGroupAd*& made) {
            return mDestination.CreateDataAd(a, b, made, mDone.get());
        });
    ImportRelations({ K::NodeGroup, K::Node }, false, ImportListCopy(from.GetNodeGroupNodeList()),
        ImportListCopy(into.GetNodeGroupNodeList()), [](VNodeGroupNodeAd& r) -> VNodeGroupAd& { return r.GetNodeGroupAd(); },
        [](VNodeGroupNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); },
        [this](VNodeGroupAd& a, VNodeAd& b, VNodeGroupNodeAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
}

// Follows the pattern of ImportTopology for the nodes and environment variables of a control unit.
// It depends on those kinds being in the maps already.
void VSgbImportRun::ImportControlUnitLinks()
{
    if (mDbcDestination)
        return;
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    using K = editor::ImportKind;
    ImportRelations({ K::ControlUnit, K::Node }, true, ImportListCopy(from.GetControlUnitNodeList()),
        ImportListCopy(into.GetControlUnitNodeList()), [](VControlUnitNodeAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); },
        [](VControlUnitNodeAd& r) -> VNodeAd& { return r.GetNodeAd(); },
        [this](VControlUnitAd& a, VNodeAd& b, VControlUnitNodeAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
    ImportRelations({ K::ControlUnit, K::EnvVar }, true, ImportListCopy(from.GetControlUnitEnvVarList()),
        ImportListCopy(into.GetControlUnitEnvVarList()),
        [](VControlUnitEnvVarAd& r) -> VControlUnitAd& { return r.GetControlUnitAd(); },
        [](VControlUnitEnvVarAd& r) -> VEnvVarAd& { return r.GetEnvVarAd(); },
        [this](VControlUnitAd& a, VEnvVarAd& b, VControlUnitEnvVarAd*& made) {
            return mDestination.CreateDataAd(a, b, made, mDone.get());
        });
}

// Builds both message indexes at the first lookup, and does nothing on later calls.
void VSgbImportRun::IndexDestinationMessages()
{
    if (mMessagesIndexed)
        return;
    // Set ahead of the loop because NoteDestinationMessage returns at once while the flag is
    // false; set after it, the indexes would stay empty.
    mMessagesIndexed = true;
    for (VMessageAd* message : mDestination.GetDatabase().GetMessageList())
        if (message)
            NoteDestinationMessage(*message);
}

// Before the indexes exist there is nothing to do, since building them will meet the message in
// the list. Afterwards it must be called for each message made or changed, as a key absent from an
// index is taken to mean that no such message exists.
void VSgbImportRun::NoteDestinationMessage(VMessageAd& message)
{
    if (!mMessagesIndexed)
        return;
    // A name or identifier held by two messages is left to the database's search (null).
    const auto note = [&message](auto& index, const auto& key) {
        // The entry stays with the first holder of a key. If a second message brings the same
        // identifier, the pointer becomes null, and the lookup goes on to the database; noting the
        // same message again changes nothing.
        const auto [entry, added] = index.emplace(key, &message);
        if (!added && entry->second != &message)
            entry->second = nullptr;
    };
    note(mMessagesByName, message.GetName());
    note(mMessagesById, message.GetCanId());
}

// Gives one of three answers: null at once for an unknown name, the noted message if it still
// bears the name, or the result of the database's own search.
VMessageAd* VSgbImportRun::DestinationMessage(const std::string& name)
{
    // Every message's name is noted as it is made or changed here: a name not noted is not there.
    IndexDestinationMessages();
    const auto found = mMessagesByName.find(name);
    if (found == mMessagesByName.end())
        return nullptr;
    // An update may have renamed the message after it was noted, and the entry under its old name
    // remains; comparing the name catches that, as the null test catches a name held twice.
    if (found->second && found->second->GetName() == name)
        return found->second;
    return mDestination.GetDatabase().FindMessage(name);
}

// Works like DestinationMessage, with the identifier as key, and likewise checks that the noted
// message still has it.
VMessageAd* VSgbImportRun::DestinationMessageById(std::int32_t id)
{
    IndexDestinationMessages();
    const auto found = mMessagesById.find(id);
    if (found == mMessagesById.end())
        return nullptr;
    if (found->second && found->second->GetCanId() == id)
        return found->second;
    return mDestination.GetDatabase().FindMessageById(id);
}

// The same scheme as for messages: an index built at the first call, an unknown name answered with
// null, and a stale or ambiguous entry left to the database.
VValueTableAd* VSgbImportRun::DestinationValueTable(const std::string& name)
{
    // Tables are made and renamed here only: a name the index lacks is not there.
    if (!mValueTablesIndexed) {
        // Has to be true before the loop, or NoteDestinationValueTable would ignore every table.
        mValueTablesIndexed = true;
        for (VValueTableAd* table : mDestination.GetDatabase().GetValueTableList())
            if (table)
                NoteDestinationValueTable(*table);
    }
    const auto found = mValueTablesByName.find(name);
    if (found == mValueTablesByName.end())
        return nullptr;
    if (found->second && found->second->GetName() == name)
        return found->second;
    return mDestination.GetDatabase().FindValueTableByName(name);
}

// Called for each table that ImportObject returns, whether created, updated or left alone.
// Repeating it for the same table is harmless, because the entry then already points to it.
void VSgbImportRun::NoteDestinationValueTable(VValueTableAd& table)
{
    if (!mValueTablesIndexed)
        return;
    // A name held by two tables is left to the database's search (null).
    const auto [entry, added] = mValueTablesByName.emplace(table.GetName(), &table);
    if (!added && entry->second != &table)
        entry->second = nullptr;
}

// Knows the mappings that ImportMessageSignals recorded, among them existing ones it left
// unchanged. Null means that the mapping did not come along, and also that no mappings were
// imported because an object box was off.
VMessageSignalAd* VSgbImportRun::TakenMappingOf(const VMessageSignalAd& source) const
{
    const auto found = mMultiplex.takenBySource.find(&source);
    return found == mMultiplex.takenBySource.end() ? nullptr : found->second;
}

// Brings in what nodes send and receive: links to signals, links to messages, receptions of mapped
// signals and last the receptions bound to one transmitter. It needs nodes, messages, signals and
// mappings to be complete.
void VSgbImportRun::ImportNodeLinks()
{
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    using K = editor::ImportKind;
    // A table the source lacks is derived: the node then also transmits the message's signals, and a
    // receiver of a mapped signal receives the signal.
    const bool bothTxSig = from.HasNodeTxSigTableFlag() && into.HasNodeTxSigTableFlag();
    // When both databases have the table its rows are copied, and the creates further down are
    // told so through the negated flag; otherwise the signal links are derived along with the
    // messages and receptions.
    const bool bothRxSig = from.HasNodeRxSigTableFlag() && into.HasNodeRxSigTableFlag();
    if (bothTxSig)
        ImportRelations({ K::Node, K::Signal }, true, ImportListCopy(from.GetNodeTxSigList()), ImportListCopy(into.GetNodeTxSigList()),
            [](VNodeTxSigAd& r) -> VNodeAd& { return static_cast<VNodeAd&>(*r.GetFirstAd()); },
            [](VNodeTxSigAd& r) -> VSignalAd& { return static_cast<VSignalAd&>(*r.GetSecondAd()); },
            [this](VNodeAd& a, VSignalAd& b, VNodeTxSigAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
    if (bothRxSig)
        ImportRelations({ K::Node, K::Signal }, true, ImportListCopy(from.GetNodeRxSigList()), ImportListCopy(into.GetNodeRxSigList()),
            [](VNodeRxSigAd& r) -> VNodeAd& { return static_cast<VNodeAd&>(*r.GetFirstAd()); },
            [](VNodeRxSigAd& r) -> VSignalAd& { return static_cast<VSignalAd&>(*r.GetSecondAd()); },
            [this](VNodeAd& a, VSignalAd& b, VNodeRxSigAd*& made) { return mDestination.CreateDataAd(a, b, made, mDone.get()); });
    if (into.HasNodeTxMsgTable()) {
        if (from.HasNodeTxMsgTable())
            ImportRelations({ K::Node, K::Message }, true, ImportListCopy(from.GetNodeTxMsgList()),
                ImportListCopy(into.GetNodeTxMsgList()), [](VNodeTxMsgAd& r) -> VNodeAd& { return r.GetNodeAd(); },
                [](VNodeTxMsgAd& r) -> VMessageAd& { return r.GetMessageAd(); },
                [this, bothTxSig](VNodeAd& a, VMessageAd& b, VNodeTxMsgAd*& made) {
                    return mDestination.CreateDataAd(a, b, !bothTxSig, made, mDone.get());
                });
        else
            ImportDerivedTxMessages();
    }
    // Mapped receptions: the node taken and the mapping taken with its message.
    if (!into.HasNodeRxSignalTable())
        return;
    const bool objects = mChoices.Objects(K::Node) && mChoices.Objects(K::Message) && mChoices.Objects(K::Signal);
    const bool values = mChoices.Attributes(K::Node) && mChoices.Attributes(K::Message) && mChoices.Attributes(K::Signal);
    if (!objects && !values)
        return;
    // A source that still holds its receptions as read is visited without making them, when no value
    // of theirs could come along (no definition for receptions): every visit finds what the made
    // adapters would give, a reception's name being its mapping's.
    const bool asRead = from.HasPendingReceptions() && (!values || from.CollectAttrDefsOfObjectType(7).empty());
    // Counts the receptions without a transmitter restriction before anything is made, to be
    // compared later with the number actually visited.
    std::size_t sourceReceptions = 0;
    // Stays 0 unless the receptions were visited as read; it is consulted only when all of them
    // were.
    std::size_t withTransmitter = 0;
    if (asRead)
        from.VisitPendingReceptions([&](VNodeAd&, VMessageSignalAd&, bool baseObject) {
            ++(baseObject ? sourceReceptions : withTransmitter);
            return true;
        });
    else
        sourceReceptions = from.GetNodeRxSignalList().size();
    // The destination's reception of the node and mapping: found among the mapping's own few (the
    // last of equal ones, as a scan of the list finds it).
    const auto present = [](const VNodeAd& node, const VMessageSignalAd& mapping) {
        VNodeRxSignalAd* found = nullptr;
        for (VNodeRxSignalAd* own : mapping.GetRxSignals())
            if (own->IsBaseObj() && &own->GetNodeAd() == &node)
                found = own;
        return found;
    };
    // The ends of the reception before: a mapping's receivers come one after another. Nothing is
    // taken or made a counterpart while the receptions come.
    const VNodeAd* lastSourceNode = nullptr;
    VDataAdRoot* lastNode = nullptr;
    const VMessageSignalAd* lastSourceMapping = nullptr;
    VMessageSignalAd* lastMapping = nullptr;
    // One source reception: its adapter, or null when visited as read.
    const auto take = [&](const VNodeAd& sourceNode, const VMessageSignalAd& sourceMapping, VNodeRxSignalAd* reception) {
        // A node is looked up again only when it differs from the one before. A failed lookup is
        // remembered as null too, so a run of receptions of an untaken node costs one search.
        if (&sourceNode != lastSourceNode) {
            const VFlatMap<const VDataAdRoot*, VDataAdRoot*>& nodes = objects ? mTaken : mCounterparts;
            const auto found = nodes.find(&sourceNode);
            lastNode = found == nodes.end() ? nullptr : found->second;
            lastSourceNode = &sourceNode;
        }
        // With the object boxes on, the mapping must have been recorded in this run. In a
        // values-only pass it is searched in the destination between the counterparts of its
        // message and signal.
        if (&sourceMapping != lastSourceMapping) {
            lastMapping = nullptr;
            if (objects) {
                lastMapping = TakenMappingOf(sourceMapping);
            } else {
                const auto message = mCounterparts.find(&sourceMapping.GetMessageAd());
                const auto signal = mCounterparts.find(&sourceMapping.GetSignalAd());
                if (message != mCounterparts.end() && signal != mCounterparts.end())
                    lastMapping = into.FindItem(*message->second->GetDbID(), *signal->second->GetDbID());
            }
            lastSourceMapping = &sourceMapping;
        }
        VDataAdRoot* node = lastNode;
        VMessageSignalAd* mapping = lastMapping;
        if (!node || !mapping)
            return;
        auto& destNode = static_cast<VNodeAd&>(*node);
        VNodeRxSignalAd* counterpart = present(destNode, *mapping);
        // Values alone do not make a reception: without the object boxes, one missing from the
        // destination is passed over.
        if (!counterpart && objects) {
            const VValidationResultSet result = mDestination.CreateJoinedDataAd(destNode, *mapping, !bothRxSig, counterpart, *mDone);
            // A reception visited as read has no adapter to ask for a name, so its mapping's name
            // stands in for it in the log.
            if (!counterpart && result.Type() >= 120)
                LogFailure(7, reception ? reception->GetQualifiedName() : sourceMapping.GetQualifiedName(), result);
        }
        // As read only without definitions for receptions: an adapter would bring no value.
        if (counterpart && values && reception)
            ImportAttributeValues(*reception, *counterpart);
    };
    // The receptions visited as read are the first of the list the adapters make, in its order: were
    // they made on the way, the rest is taken from the list.
    std::size_t done = 0;
    if (asRead)
        from.VisitPendingReceptions([&](VNodeAd& node, VMessageSignalAd& mapping, bool baseObject) {
            if (baseObject) {
                take(node, mapping, nullptr);
                ++done;
            }
            return true;
        });
    // Tells whether the visit reached all of them. With 100 receptions of which 40 were visited
    // before the adapters were made, done is 40, this is false, and the loop below goes on at
    // index 40 of the list, so none is taken twice.
    const bool allAsRead = asRead && done == sourceReceptions;
    const std::vector<VNodeRxSignalAd*> sourceList
        = allAsRead ? std::vector<VNodeRxSignalAd*>() : ImportListCopy(from.GetNodeRxSignalList());
    for (std::size_t at = asRead ? done : 0; at < sourceList.size(); ++at) {
        VNodeRxSignalAd* reception = sourceList[at];
        if (!reception || !reception->IsBaseObj())
            continue;
        take(reception->GetNodeAd(), reception->GetMessageSignalAd(), reception);
    }
    // Receptions limited to one transmitter: receiver, transmitter and mapping taken in this run.
    if (!objects || (allAsRead && withTransmitter == 0))
        return;
    for (VNodeRxSignalAd* reception : ImportListCopy(from.GetNodeRxSignalSubObjList())) {
        if (!reception || !reception->HasTxNode())
            continue;
        const auto receiver = mTaken.find(&reception->GetNodeAd());
        // If the transmitter is not found as a node, the lookup asks for a null key. Null objects
        // are never entered in mTaken, so the reception is skipped below.
        const auto transmitter = mTaken.find(from.FindNodeAd(reception->GetTxNodeDbID()));
        VMessageSignalAd* mapping = TakenMappingOf(reception->GetMessageSignalAd());
        if (receiver == mTaken.end() || transmitter == mTaken.end() || !mapping)
            continue;
        auto& rxNode = static_cast<VNodeAd&>(*receiver->second);
        auto& txNode = static_cast<VNodeAd&>(*transmitter->second);
        // The same reception means the same receiver, mapping and transmitter; a reception of that
        // mapping from another transmitter is a separate one. The live list is read each time, so
        // receptions made in this loop count too.
        bool there = false;
        for (VNodeRxSignalAd* own : into.GetNodeRxSignalSubObjList())
            there = there
                || (own && &own->GetNodeAd() == &rxNode && &own->GetMessageSignalAd() == mapping
                    && own->GetTxNodeDbID() == *txNode.GetDbID());
        if (there)
            continue;
        VNodeRxSignalAd* made = nullptr;
        const VValidationResultSet result = mDestination.CreateDataAd(txNode, rxNode, *mapping, made, mDone.get());
        if (!made && result.Type() >= 120)
            LogFailure(7, reception->GetQualifiedName(), result);
    }
}

// Makes transmitter relations for a source that has no table of them, asking each message whether
// the node transmits it. There are no source relations in this case, hence no values to copy.
void VSgbImportRun::ImportDerivedTxMessages()
{
    // The source keeps transmitters only on its messages: each taken message of a taken node gives
    // the relation between their counterparts (the message found by name).
    if (!mChoices.Objects(ImportKind::Node) || !mChoices.Objects(ImportKind::Message))
        return;
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    for (VNodeAd* node : ImportListCopy(from.GetNodeList())) {
        const auto takenNode = mTaken.find(node);
        if (!node || takenNode == mTaken.end())
            continue;
        auto& destNode = static_cast<VNodeAd&>(*takenNode->second);
        for (VMessageAd* message : ImportListCopy(from.GetMessageList())) {
            if (!message || !message->IsTransmitter(*node) || mTaken.find(message) == mTaken.end())
                continue;
            VMessageAd* destMessage = DestinationMessage(message->GetName());
            if (!destMessage)
                continue;
            // Searches the destination's current list, which includes relations made earlier in
            // this loop, so the same pair is not linked twice.
            bool there = false;
            for (VNodeTxMsgAd* own : into.GetNodeTxMsgList())
                there = there || (&own->GetNodeAd() == &destNode && &own->GetMessageAd() == destMessage);
            if (there)
                continue;
            VNodeTxMsgAd* made = nullptr;
            const VValidationResultSet result = mDestination.CreateDataAd(destNode, *destMessage, false, made, mDone.get());
            if (!made && result.Type() >= 120)
                LogFailure(35, destMessage->GetName(), result);
        }
    }
}

// Connects packet signals with their member signals and brings over the members' positions. Both
// signals have to be taken in this run; a DBC destination gets no such links.
void VSgbImportRun::ImportSubsignals()
{
    if (mDbcDestination || !mChoices.Objects(ImportKind::Signal))
        return;
    VSgbDatabase& into = mDestination.GetDatabase();
    for (VSignalSubsignalAd* link : ImportListCopy(mSource.GetDatabase().GetSignalSubsignalList())) {
        if (!link)
            continue;
        const auto packet = mTaken.find(&link->GetPacketSignalAd());
        const auto member = mTaken.find(&link->GetSignalAd());
        if (packet == mTaken.end() || member == mTaken.end())
            continue;
        auto& destPacket = static_cast<VSignalAd&>(*packet->second);
        auto& destMember = static_cast<VSignalAd&>(*member->second);
        VSignalSubsignalAd* counterpart = nullptr;
        for (VSignalSubsignalAd* own : into.GetSignalSubsignalList())
            if (own->IsParent(destPacket) && own->IsObject(destMember))
                counterpart = own;
        // Remembered before the create sets counterpart, because the offset is written for a new
        // link even when replacing is off.
        const bool created = counterpart == nullptr;
        if (created) {
            const VValidationResultSet result = mDestination.CreateDataAd(destPacket, destMember, counterpart, mDone.get());
            if (!counterpart) {
                if (result.Type() >= 120)
                    LogFailure(39, link->GetLayoutText(), result);
                continue;
            }
        }
        // An existing link keeps its offset unless replacing is chosen. An offset that already
        // agrees adds nothing to the undo step.
        if ((created || mChoices.replaceObjects) && counterpart->GetBitOffset() != link->GetBitOffset()) {
            // The offset is set on a copy and assigned through the document, so that the change is
            // recorded in mDone; set directly on the counterpart, it could not be undone.
            VSignalSubsignalAd placed(*counterpart);
            placed.SetBitOffset(link->GetBitOffset());
            mDestination.AssignObject(*counterpart, placed, mDone.get());
        }
    }
}

void VSgbImportRun::ImportValueTableLinks()
{
    // Environment variables first, then signals: a taken object's value table is taken like an
    // object and becomes the counterpart's only table.
    VSgbDatabase& from = mSource.GetDatabase();
    VSgbDatabase& into = mDestination.GetDatabase();
    const std::vector<VObjectValueTableAd*> links = ImportListCopy(from.GetObjectValueTableList());
    for (const ImportKind kind : { ImportKind::EnvVar, ImportKind::Signal }) {
        const int objectType = ObjectTypeOfKind(kind);
        if (!mChoices.Objects(kind))
            continue;
        for (VObjectValueTableAd* link : links) {
            if (!link || link->GetLinkedObjectType() != objectType)
                continue;
            // The object type chooses the search, as only environment variables and signals are
            // handled here. A null result is not in mTaken and is dropped by the test below.
            VDataAdRoot* object = objectType == 20 ? static_cast<VDataAdRoot*>(from.FindEnvVarByKey(*link->GetObjectKey()))
                                                   : static_cast<VDataAdRoot*>(from.FindSignalByKey(*link->GetObjectKey()));
            const auto taken = mTaken.find(object);
            VValueTableAd* table = from.FindValueTable(*link->GetValueTableKey());
            if (!object || taken == mTaken.end() || !table)
                continue;
            // The counterpart map is asked first, by the table's id in the source, and the name
            // decides only if that gives nothing.
            VValueTableAd* found = into.FindInValueTableCounterparts(table->GetDbID()->id);
            if (!found)
                found = DestinationValueTable(table->GetName());
            bool tableTaken = false;
            // tableTaken is not looked at afterwards: a table that was already there and is not
            // replaced still gets linked to the object. Null remains for a table that could not be
            // created.
            VValueTableAd* counterpart = ImportObject(*table, found, 22, tableTaken);
            if (!counterpart)
                continue;
            // Lets a later object with the same table find the one just created by name, rather
            // than making a second.
            NoteDestinationValueTable(*counterpart);
            VDataAdRoot& target = *taken->second;
            VValueTableAd* current = into.FindValueTableOfObject(target);
            if (current == counterpart)
                continue;
            // The old link goes before the new one is made, so the object is not linked to two
            // tables in between.
            if (current)
                if (VObjectValueTableAd* old = into.FindObjectValueTable(target, *current))
                    mDestination.DeleteDataAd(*old, mDone.get());
            VObjectValueTableAd* created = nullptr;
            const VValidationResultSet result = mDestination.CreateDataAd(*counterpart, target, created, mDone.get());
            if (!created && result.Type() >= 120)
                LogFailure(24, counterpart->GetName(), result);
        }
    }
}

// Places signals in messages and records each placed mapping in mMultiplex for the stages that
// follow. A missing mapping is created, an existing one gets the source's layout if replacing is
// chosen, and one that is left alone is still recorded. Mappings that fail are logged and not
// recorded, so their receptions and group memberships stay behind too.
void VSgbImportRun::ImportMessageSignals()
{
    VSgbDatabase& destination = mDestination.GetDatabase();
    const bool values = mChoices.Attributes(ImportKind::Message) && mChoices.Attributes(ImportKind::Signal);
    if (!mChoices.Objects(ImportKind::Message) || !mChoices.Objects(ImportKind::Signal)) {
        // Without both object boxes only the values of mappings the destination already has.
        if (!values)
            return;
        // The destination's mapping is found through the counterparts of its two ends; one that
        // the destination lacks is not created here.
        for (VMessageSignalAd* mapping : ImportListCopy(mSource.GetDatabase().GetMessageSignalList())) {
            const auto message = mCounterparts.find(&mapping->GetMessageAd());
            const auto signal = mCounterparts.find(&mapping->GetSignalAd());
            if (message == mCounterparts.end() || signal == mCounterparts.end())
                continue;
            if (VMessageSignalAd* counterpart = destination.FindItem(*message->second->GetDbID(), *signal->second->GetDbID()))
                ImportAttributeValues(*mapping, *counterpart);
        }
        return;
    }
    // A message created in this run holds only the mappings made here: those need no search.
    VFlatMap<std::pair<const VMessageAd*, const VSignalAd*>, VMessageSignalAd*> made;
    made.reserve(mSource.GetDatabase().GetMessageSignalList().size());
    // The message of the mapping before: a message's mappings come one after another.
    const VMessageAd* lastSourceMessage = nullptr;
    VMessageAd* lastMessage = nullptr;
    bool lastCreated = false;
    for (VMessageSignalAd* mapping : mSource.GetDatabase().GetMessageSignalList()) {
        // The result is kept for the following mappings of the same message, including a null for
        // a message that was not taken.
        if (&mapping->GetMessageAd() != lastSourceMessage) {
            const auto message = mTaken.find(&mapping->GetMessageAd());
            lastMessage = message == mTaken.end() ? nullptr : static_cast<VMessageAd*>(message->second);
            lastCreated = lastMessage && mCreatedMessages.count(lastMessage);
            lastSourceMessage = &mapping->GetMessageAd();
        }
        // The message must have been taken, while for the signal a counterpart is enough: a new
        // message can refer to a signal that was already in the destination and was not replaced.
        const auto signal = mCounterparts.find(&mapping->GetSignalAd());
        if (!lastMessage || signal == mCounterparts.end())
            continue;
        VMessageAd* destMessage = lastMessage;
        auto* destSignal = static_cast<VSignalAd*>(signal->second);
        VMessageSignalAd* counterpart = nullptr;
        // For a message created in this run the local map is complete, so a pair missing there is
        // certainly new. Any other message may hold older mappings, and the database has to be
        // asked.
        if (lastCreated) {
            const auto own = made.find({ destMessage, destSignal });
            counterpart = own == made.end() ? nullptr : own->second;
        } else {
            counterpart = destination.FindItem(*destMessage->GetDbID(), *destSignal->GetDbID());
        }
        const bool missing = counterpart == nullptr;
        if (missing) {
            // Made with the source's layout and multiplexing columns in its one row write.
            const VValidationResultSet created
                = mDestination.CreateJoinedDataAd(*destMessage, *destSignal, counterpart, *mDone, mapping);
            // Entered so that a repeated pair of message and signal in the source is treated as
            // existing the second time.
            if (counterpart)
                made[{ destMessage, destSignal }] = counterpart;
            if (!counterpart || created.Type() >= 120) {
                LogFailure(9, mapping->GetQualifiedName(), created);
                continue;
            }
        } else if (!mChoices.replaceObjects) {
            // The mapping keeps its own layout but is recorded all the same; otherwise the signal
            // groups and node receptions that refer to it would be left out.
            mMultiplex.Add(*mapping, *counterpart);
            if (mChoices.Attributes(ImportKind::Message) && mChoices.Attributes(ImportKind::Signal))
                ImportAttributeValues(*mapping, *counterpart);
            continue;
        }
        // The layout and multiplexing columns of the source; the keys stay the destination's.
        if (missing) {
            // The create has already written the layout, so a new mapping goes straight to
            // recording and values and skips the assignment below.
            mMultiplex.Add(*mapping, *counterpart);
            if (mChoices.Attributes(ImportKind::Message) && mChoices.Attributes(ImportKind::Signal))
                ImportAttributeValues(*mapping, *counterpart);
            continue;
        }
        VMessageSignalAd copy(*counterpart);
        const VMessageSignal& row = mapping->GetRow();
        copy.GetRow().offset = row.offset;
        copy.GetRow().multiplexorSignal = row.multiplexorSignal;
        copy.GetRow().multiplexDependent = row.multiplexDependent;
        copy.GetRow().multiplexorValue = row.multiplexorValue;
        // A mapping that already agrees with the source is not assigned, which keeps an empty
        // change out of the undo step.
        if (!(copy == *counterpart)) {
            const VValidationResultSet assigned = mDestination.AssignObject(*counterpart, copy, mDone.get());
            if (assigned.Type() >= 120) {
                LogFailure(9, mapping->GetQualifiedName(), assigned);
                continue;
            }
        }
        mMultiplex.Add(*mapping, *counterpart);
        if (mChoices.Attributes(ImportKind::Message) && mChoices.Attributes(ImportKind::Signal))
            ImportAttributeValues(*mapping, *counterpart);
    }
}

// For each group link of a taken message this finds or makes the group, then its directly nested
// groups, and fills each with the members whose mappings were recorded. It therefore depends on
// ImportMessageSignals.
void VSgbImportRun::ImportSignalGroups()
{
    // The groups of the taken messages of every type, with their nested groups and members; the
    // multiplexing groups a DBC source lacks are made later by the conversion.
    if (!mChoices.Objects(ImportKind::Message))
        return;
    VSgbDatabase& source = mSource.GetDatabase();
    VSgbDatabase& destination = mDestination.GetDatabase();
    if (!destination.HasGroupTable() || !destination.HasGroupObjectTable())
        return;
    for (VMessageSignalGroupAd* link : ImportListCopy(source.GetMessageSignalGroupList())) {
        // A null link is treated like a message that was not taken, so one test covers both.
        const auto message = link ? mTaken.find(&link->GetMessageAd()) : mTaken.end();
        if (message == mTaken.end())
            continue;
        VSignalGroupAd& from = link->GetSignalGroupAd();
        VSignalGroupAd* group = ImportGroupOfMessage(*link, static_cast<VMessageAd&>(*message->second));
        if (!group)
            continue;
        for (VSignalGroupSignalGroupAd* nested : ImportListCopy(source.GetSignalGroupSignalGroupList())) {
            if (!nested || &nested->GetParentGroupAd() != &from)
                continue;
            const VSignalGroupAd& child = nested->GetChildGroupAd();
            // A nested group is matched by its name below the same parent, so a group of that name
            // elsewhere is not picked up. If several match, the last one wins.
            VSignalGroupSignalGroupAd* own = nullptr;
            for (VSignalGroupSignalGroupAd* candidate : destination.GetSignalGroupSignalGroupList())
                if (&candidate->GetParentGroupAd() == group && candidate->GetChildGroupAd().GetName() == child.GetName())
                    own = candidate;
            const bool created = own == nullptr;
            if (created) {
                VSignalGroupAd* made = nullptr;
                if (mDestination.CreateDataAd(made, mDone.get()).Type() >= 120 || !made)
                    continue;
                // A new group gets its name, kind and comment through an assigned copy, so these
                // are part of the undo step as well. It is linked to its parent only after that.
                VSignalGroupAd named(*made);
                named.SetName(child.GetName());
                named.SetGroupKind(child.GetGroupType());
                named.GetRow().comment = child.GetRow().comment;
                mDestination.AssignObject(*made, named, mDone.get());
                if (mDestination.CreateDataAd(*group, *made, own, mDone.get()).Type() >= 120 || !own)
                    continue;
            }
            // The value belongs to the link between the two groups, not to the nested group. It is
            // written for a new link, and for an existing one only when replacing.
            if ((created || mChoices.replaceObjects) && own->GetObjectValue() != nested->GetObjectValue()) {
                VSignalGroupSignalGroupAd valued(*own);
                valued.SetObjectValue(nested->GetObjectValue());
                mDestination.AssignObject(*own, valued, mDone.get());
            }
            ImportGroupMembers(nested->GetChildGroupAd(), own->GetChildGroupAd());
        }
        // The parent's own members follow regardless of how its nested groups fared: a nested
        // group that could not be made ends only its own turn of the loop.
        ImportGroupMembers(from, *group);
    }
}

// Returns the destination's group for a source link, or null if it could not be made or linked, in
// which case the caller leaves out its nested groups and members. Groups are matched by name
// within the message, so two messages may each have a group of the same name.
VSignalGroupAd* VSgbImportRun::ImportGroupOfMessage(VMessageSignalGroupAd& link, VMessageAd& message)
{
    // The message's group of that name, made when missing; its link takes the source link's value
    // and multiplexor when made or replaced.
    VSgbDatabase& source = mSource.GetDatabase();
    VSgbDatabase& destination = mDestination.GetDatabase();
    const VSignalGroupAd& from = link.GetSignalGroupAd();
    VMessageSignalGroupAd* own = nullptr;
    for (VMessageSignalGroupAd* candidate : destination.GetMessageSignalGroupList())
        if (&candidate->GetMessageAd() == &message && candidate->GetSignalGroupAd().GetName() == from.GetName())
            own = candidate;
    const bool created = own == nullptr;
    if (created) {
        VSignalGroupAd* made = nullptr;
        if (mDestination.CreateDataAd(made, mDone.get()).Type() >= 120 || !made)
            return nullptr;
        VSignalGroupAd named(*made);
        named.SetName(from.GetName());
        named.SetGroupKind(from.GetGroupType());
        named.GetRow().comment = from.GetRow().comment;
        mDestination.AssignObject(*made, named, mDone.get());
        if (mDestination.CreateDataAd(message, *made, own, mDone.get()).Type() >= 120 || !own)
            return nullptr;
    }
    if (created || mChoices.replaceObjects) {
        VMessageSignalGroupAd updated(*own);
        updated.SetObjectValue(link.GetObjectValue());
        const VMessageSignalAd* multiplexor = link.LookupMultiplexorSignal(source);
        // The source's multiplexor is translated into the destination's mapping. If the link has
        // none, or that mapping was not recorded, the multiplexor of the destination's link is
        // cleared.
        updated.SetMultiplexorSignal(multiplexor ? TakenMappingOf(*multiplexor) : nullptr);
        if (!(updated == *own))
            mDestination.AssignObject(*own, updated, mDone.get());
    }
    return &own->GetSignalGroupAd();
}

// Here from belongs to the source and into to the destination. A member comes along only if its
// mapping was recorded, and members the destination has in addition are kept.
void VSgbImportRun::ImportGroupMembers(VSignalGroupAd& from, VSignalGroupAd& into)
{
    // Missing members are added; members are never overwritten.
    VSgbDatabase& destination = mDestination.GetDatabase();
    for (VSignalGroupSignalAd* member : ImportListCopy(mSource.GetDatabase().GetSignalGroupSignalList())) {
        if (!member || &member->GetSignalGroupAd() != &from)
            continue;
        VMessageSignalAd* counterpart = TakenMappingOf(member->GetMessageSignalAd());
        if (!counterpart)
            continue;
        bool present = false;
        // Reads the live list, so a member added a moment ago is seen and a repeated source member
        // is not added again.
        for (VSignalGroupSignalAd* own : destination.GetSignalGroupSignalList())
            present = present || (&own->GetSignalGroupAd() == &into && &own->GetMessageSignalAd() == counterpart);
        VSignalGroupSignalAd* added = nullptr;
        if (!present)
            mDestination.CreateDataAd(into, *counterpart, added, mDone.get());
    }
}

} // namespace editor
