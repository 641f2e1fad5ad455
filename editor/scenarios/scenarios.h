// Timing-analysis scenarios: named sets of message cycle times kept in the database itself, one message
// attribute definition "_Sgb_Sc_CTm_<name>" per scenario whose message values are the cycle times (ms;
// -1 marks a message inactive). The model that the scenario editor shows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace editor {

class VSgbDatabase;
class VDataAdRoot;
class VAttrDefAd;
class VMessageAd;

/// The name of a scenario that has none yet.
inline constexpr char csUnnamedScenario[] = "---";
inline constexpr char kScenarioPrefix[] = "_Sgb_Sc_CTm_";
inline constexpr char kScenarioPattern[] = "_Sgb_Sc_CTm_*";
/// 33 minus the pattern's length: a stored definition name has at most 32 characters.
inline constexpr std::size_t kMaxScenarioNameLength = 33 - (sizeof kScenarioPattern - 1);

/// The document's attribute-definition operations a scenario is stored with.
class VSgbScenarioDocument
{
public:
    virtual ~VSgbScenarioDocument() = default;
    virtual VSgbDatabase& GetDatabase() = 0;
    virtual bool IsReadOnly() const = 0;
    /// A new definition with the document's defaults, kept by the database; null when none can be made.
    virtual VAttrDefAd* CreateAttrDef() = 0;
    /// Gives the definition the properties of the copy.
    virtual void AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties) = 0;
    /// The object's own value of the definition (number and text).
    virtual void SetAttributeValue(
        VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text)
        = 0;
    /// Deletes the definition with its values.
    virtual void DeleteAttrDef(VAttrDefAd& definition) = 0;
    /// Defers the views' updates (true) until the previous mode returns; answers the previous mode.
    virtual bool DeferUpdates(bool defer) = 0;
    /// After the scenario editor stored its scenarios.
    virtual void ScenariosSaved() { }
};

/// 1 to 20 characters of A-Z, a-z, 0-9 and "_".
bool IsValidScenarioName(const std::string& name);
std::string MakeScenarioAttrDefName(const std::string& name);

/// One scenario: its names, comment and cycle-time entries.
class VSgbScenarioManager
{
public:
    /// An unnamed scenario: both names csUnnamedScenario, no comment, no entries.
    explicit VSgbScenarioManager(VSgbDatabase& database);
    /// The stored scenario of that name (its comment and message values), or just the name.
    VSgbScenarioManager(VSgbDatabase& database, const std::string& name);

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    /// The name the scenario is stored under; csUnnamedScenario when never stored.
    const std::string& OriginalName() const { return mOriginalName; }
    const std::string& GetComment() const { return mComment; }
    void SetComment(const std::string& comment) { mComment = comment; }
    const std::map<VMessageAd*, int>& GetCycleTimes() const { return mCycleTimes; }

    /// The entry, 0 when there is none.
    int GetCycleTime(const VMessageAd& message) const;
    bool HasEntry(const VMessageAd& message) const;
    /// No entry, or an entry of 0 or more.
    bool IsActive(const VMessageAd& message) const;
    void SetCycleTime(VMessageAd& message, int cycleTime) { mCycleTimes[&message] = cycleTime; }
    void SetInactive(VMessageAd& message) { mCycleTimes[&message] = -1; }
    void RemoveEntry(const VMessageAd& message) { mCycleTimes.erase(const_cast<VMessageAd*>(&message)); }
    void Clear() { mCycleTimes.clear(); }

    /// Deletes the definition under the original name, then writes a new one under the current name
    /// with a value per entry; the original name becomes the current one.
    void Save(VSgbScenarioDocument& document);

private:
    VSgbDatabase* mDatabase;
    std::string mName;
    std::string mOriginalName;
    std::string mComment;
    std::map<VMessageAd*, int> mCycleTimes;
};

/// Appends one manager per scenario definition of the database; answers how many it found.
int LoadScenarios(VSgbDatabase& database, std::vector<VSgbScenarioManager>& list);
/// Deletes the stored definition of the scenario name, if there is one.
void DeleteScenarioAttrDef(VSgbScenarioDocument& document, const std::string& name);
/// The first manager of that name (case-sensitive), or null.
VSgbScenarioManager* FindScenarioManager(std::vector<VSgbScenarioManager>& list, const std::string& name);

} // namespace editor
