// One side of a comparison: an object (or a list of objects, or the whole database) of one open
// document, with the names the comparison pairs it by.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace editor {

class VDataAdRoot;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbDiffDataRoot;
class VSgbViewDataRoot;
template <typename T> struct VColumn;

/// A row's text column as the pairing keys read it: empty when null.
std::string_view DiffRowName(const VColumn<std::string>& name);

/// Record kinds that are not object types of the database: the database itself and its lists.
enum VSgbDiffKind : int {
    DiffKindDatabase = 38,
    DiffKindVehicles = 1000,
    DiffKindNetworks = 1001,
    DiffKindControlUnits = 1002,
    DiffKindEnvVars = 1003,
    DiffKindNodeGroups = 1004,
    DiffKindNodes = 1005,
    DiffKindMessages = 1006,
    DiffKindSignals = 1007,
    DiffKindValueTables = 1021,
    DiffKindAttrDefs = 1022,
    /// A message signal seen from one of its transmitting nodes (the side's node).
    DiffKindMessageSignalTx = 2009,
    /// A node's reception of a signal from one transmitting node.
    DiffKindNodeRxSignalWithTxNode = 2007,
    /// A node in the role of a signal's transmitter.
    DiffKindTxNode = 2006,
};

class VSgbDiffSide
{
public:
    /// kind is the record kind (an object type, or a VSgbDiffKind for the database and its lists);
    /// adapter is null for those. Holds one reference on the adapter.
    VSgbDiffSide(int kind, VSgbDatabaseDocument& document, VDataAdRoot* adapter);
    /// With a second object: the transmitting node of a transmit-side message signal.
    VSgbDiffSide(int kind, VSgbDatabaseDocument& document, VDataAdRoot* adapter, VDataAdRoot* node);
    ~VSgbDiffSide();
    VSgbDiffSide(const VSgbDiffSide&) = delete;
    VSgbDiffSide& operator=(const VSgbDiffSide&) = delete;

    int GetKind() const { return mKind; }
    /// The object; null for the database and the lists.
    VDataAdRoot* GetData() const { return mAdapter; }
    /// The transmitting node a transmit-side message signal is seen from; null otherwise.
    VDataAdRoot* GetNode() const { return mNode; }
    VSgbDatabaseDocument& GetDocument() const { return *mDocument; }
    VSgbDatabase& GetDatabase() const;
    /// What the comparison cache keys this side's record by: the adapter, or the list it stands for.
    const void* Identity() const;
    /// The object's name; the list's title for a list; the receiving node of a reception.
    std::string GetName() const;
    /// The key sub-objects are paired by: the name, the identifier of a message when messages are
    /// compared by identifier (decimal, right-aligned to 11 characters), the value of a value
    /// description, "message::signal" of a reception.
    std::string GetIdentText() const;
    /// GetName and GetIdentText of a side of the kind on the object; compareMessages is the
    /// "CompareMessages" setting.
    static std::string NameOf(int kind, const VDataAdRoot& adapter);
    /// Appends NameOf to out.
    static void AppendNameOf(std::string& out, int kind, const VDataAdRoot& adapter);
    static std::string IdentTextOf(int kind, const VDataAdRoot& adapter, int compareMessages);
    /// Appends IdentTextOf (or NameOf when byName) to out.
    static void AppendKey(std::string& out, int kind, const VDataAdRoot& adapter, int compareMessages, bool byName);
    bool IsSameKind(const VSgbDiffSide& other) const { return mKind == other.mKind; }
    std::unique_ptr<VSgbDiffSide> Clone() const;
    /// A new record of this side's kind, without sides; null for a kind that is not compared.
    std::unique_ptr<VSgbDiffDataRoot> CreateDiffData() const;
    /// A view-data object on the side's object, for the copy operations; null for kinds the copy
    /// does not reach.
    std::unique_ptr<VSgbViewDataRoot> CreateView() const;

private:
    int mKind;
    VSgbDatabaseDocument* mDocument;
    VDataAdRoot* mAdapter;
    VDataAdRoot* mNode = nullptr;
};

} // namespace editor
