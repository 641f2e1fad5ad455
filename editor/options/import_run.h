// One import of a second database (the source) into the database of a document (the destination):
// attribute definitions, objects of the chosen kinds with their attribute values, the relations
// whose ends came along, signal groups, value-table links and the multiplexing in the destination's
// form. Every change is one step of a single undo entry; the log tells what was not taken.
#pragma once

#include "editor/data/flat_map.h"
#include "editor/data/keys.h"
#include "editor/options/import_choices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace editor {

class VAttrDefAd;
class VDataAdRoot;
class VMessageAd;
class VMessageSignalAd;
class VMessageSignalGroupAd;
class VSignalGroupAd;
class VValueTableAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSgbImportLog;
class VValidationResultSet;

/// The multiplexing a run hands to the conversion: every message signal taken (source, destination),
/// and those that multiplex or are multiplexed, first entry of a source mapping kept.
struct VImportMultiplexData
{
    std::vector<std::pair<VMessageSignalAd*, VMessageSignalAd*>> taken;
    std::vector<std::pair<VMessageSignalAd*, VMessageSignalAd*>> multiplexing;
    /// The first destination of each source in taken.
    VFlatMap<const VMessageSignalAd*, VMessageSignalAd*> takenBySource;
    /// The destination counterpart of a source mapping in the multiplexing list, or null.
    VMessageSignalAd* CounterpartOf(const VMessageSignalAd& source) const;
    void Add(VMessageSignalAd& source, VMessageSignalAd& destination);
};

/// The choices the application keeps for the next import into the destination (all on without a saved
/// list), and their storing back.
VImportChoices LoadImportChoices(VSgbDatabaseDocument& destination);
void SaveImportChoices(const VImportChoices& choices);

/// A value of a replaced enumeration made again at its text's new index: its object's keys, number
/// and text.
struct VReplacedValue
{
    VSgbKey object, key1, key2;
    double number;
    std::string text;
};

class VSgbImportRun
{
public:
    VSgbImportRun(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source, const VImportChoices& choices,
        VSgbImportLog& log);
    ~VSgbImportRun();
    VSgbImportRun(const VSgbImportRun&) = delete;
    VSgbImportRun& operator=(const VSgbImportRun&) = delete;

    /// Runs the import and registers its changes as one undo step (none when nothing changed). A
    /// read-only destination is refused (false, nothing changed); a run that throws is taken back
    /// before the exception leaves.
    bool Run();

private:
    void ImportAttrDefs();
    template <typename Ad> void ImportObjectsOf(editor::ImportKind kind, int objectType, const std::vector<Ad*>& objects);
    template <typename Ad> Ad* FindCounterpart(Ad& source);
    template <typename Ad> Ad* ImportObject(Ad& source, Ad* found, int objectType, bool& taken);
    void ImportAttributeValues(VDataAdRoot& source, VDataAdRoot& destination);
    void ImportMessageSignals();
    void ImportSignalGroups();
    VSignalGroupAd* ImportGroupOfMessage(VMessageSignalGroupAd& link, VMessageAd& message);
    void ImportGroupMembers(VSignalGroupAd& from, VSignalGroupAd& into);
    void ImportTopology();
    void ImportControlUnitLinks();
    void ImportNodeLinks();
    void ImportDerivedTxMessages();
    void ImportSubsignals();
    void ImportValueTableLinks();
    VMessageSignalAd* TakenMappingOf(const VMessageSignalAd& source) const;
    /// The destination's first message of the name or identifier, found through an index of the
    /// destination's messages that the run keeps up as it makes and changes messages.
    VMessageAd* DestinationMessage(const std::string& name);
    VMessageAd* DestinationMessageById(std::int32_t id);
    void IndexDestinationMessages();
    void NoteDestinationMessage(VMessageAd& message);
    /// The destination's first value table of the name, through an index kept up like the messages'.
    VValueTableAd* DestinationValueTable(const std::string& name);
    void NoteDestinationValueTable(VValueTableAd& table);
    /// Relations between objects of the kinds: created when their ends were taken in this run, their
    /// attribute values taken for the counterpart (withValues) when the kinds' attribute boxes are on.
    template <typename Rel, typename First, typename Second, typename Create>
    void ImportRelations(const std::vector<editor::ImportKind>& kinds, bool withValues, const std::vector<Rel*>& relations,
        const std::vector<Rel*>& existing, First first, Second second, Create create);
    void LogFailure(int objectType, const std::string& name, const VValidationResultSet& result);
    /// Before a definition of the destination is replaced by the imported one: each value the
    /// destination holds keeps its text where the imported enumeration lists it (removed now, the
    /// value at the text's new index handed back for PutBackReplacedValues); a value that no longer
    /// fits (an enumeration text the imported list lacks, an index past it, a value of another kind)
    /// is removed, the object then taking the default, and a number outside the imported range is
    /// kept; each is named in the log. A changed default is noted for ReportChangedDefaults.
    std::vector<VReplacedValue> ReviewReplacedDefinition(VAttrDefAd& current, const VAttrDefAd& imported);
    void PutBackReplacedValues(VAttrDefAd& definition, const std::vector<VReplacedValue>& moved);
    /// One line per replaced definition whose default changed, naming the destination's objects that
    /// keep no value of their own and were not taken from the source: they now have the new default.
    void ReportChangedDefaults();

    VSgbDatabaseDocument& mDestination;
    VSgbDatabaseDocument& mSource;
    VImportChoices mChoices;
    VSgbImportLog& mLog;
    bool mDbcDestination;
    std::unique_ptr<VSgbDoneCommands> mDone;
    /// Per kind: source object -> destination object, for the objects taken in this run.
    VFlatMap<const VDataAdRoot*, VDataAdRoot*> mTaken;
    /// The destination objects taken in this run.
    std::unordered_set<const VDataAdRoot*> mTakenDestinations;
    /// Source object -> existing destination counterpart (taken or not).
    VFlatMap<const VDataAdRoot*, VDataAdRoot*> mCounterparts;
    VImportMultiplexData mMultiplex;
    /// Messages this run created: their only mappings are the ones it made.
    std::unordered_set<const VDataAdRoot*> mCreatedMessages;
    bool mMessagesIndexed = false;
    std::unordered_map<std::string, VMessageAd*> mMessagesByName;
    std::unordered_map<std::int32_t, VMessageAd*> mMessagesById;
    /// The replaced definitions whose default changed, with the default text they had.
    std::vector<std::pair<VAttrDefAd*, std::string>> mChangedDefaults;
    bool mValueTablesIndexed = false;
    std::unordered_map<std::string, VValueTableAd*> mValueTablesByName;
};

} // namespace editor
