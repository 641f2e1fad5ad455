// The names that the parser has seen declared in one file, and the collision-resolving schedule
// tables that event-triggered frames name before the tables are declared.
#pragma once

#include "zorov/ldf/internal/name_entry.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorov_ldf {

/// Hashing for maps keyed by std::string that are searched with a string_view.
struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
template <class Value> using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

/// Declaration kinds of the parser.
enum DeclarationKind : int {
    kDeclNode = 0,
    kDeclConfiguration = 1,
    kDeclSignal = 2,
    kDeclFrame = 3,
    kDeclSignalGroup = 4,
    kDeclScheduleTable = 5,
    kDeclEncodingType = 7,
    kDeclSporadicFrame = 8,
    kDeclNodeAttributes = 9,
};

struct Declaration
{
    std::string name;
    int kind = 0;
    int value = 0;
    int line = 0;
};

/// Kept on the run's name entries: one list per run.
class DeclarationList
{
public:
    /// 1 when the name is declared with this kind already (that line is remembered); otherwise the
    /// entry is added and 0 returned. A value of 60 or 61 marks a reserved identifier in use.
    int Declare(const Declaration& entry);
    /// Declare for the name of an entry the run already holds.
    int Declare(NameEntry& name, int kind, int value, int line);
    /// Whether the name is declared with this kind (its line is remembered).
    bool IsDeclared(std::string_view name, int kind);
    bool IsDeclared(const NameEntry& entry, int kind)
    {
        if (kind < 0 || kind > 9 || !(entry.declaredKinds & (1U << kind)))
            return false;
        mRememberedLine = entry.declaredLine[kind];
        return true;
    }
    bool IsSporadicFrame(std::string_view name) { return IsDeclared(name, kDeclSporadicFrame); }

    bool reservedIdUsed() const { return mReservedUsed; }
    const std::string& reservedName() const { return mReservedName; }
    int reservedLine() const { return mReservedLine; }
    int rememberedLine() const { return mRememberedLine; }

    /// The identifiers of the "dynamic_frames" section, in file order.
    std::vector<int> dynamicIds;

private:
    bool mReservedUsed = false;
    std::string mReservedName;
    int mReservedLine = 0;
    int mRememberedLine = 0;
};

class CollisionTableList
{
public:
    void reference(std::string name, int line) { mReferenced.push_back({ std::move(name), line }); }
    void declare(std::string name) { mDeclared[std::move(name)] = 0; }
    /// False when a referenced table is not declared; the first such name and its line are remembered.
    bool AllReferencedTablesDeclared();
    const std::string& missingName() const { return mMissingName; }
    int missingLine() const { return mMissingLine; }

private:
    struct Reference
    {
        std::string name;
        int line;
    };
    std::vector<Reference> mReferenced;
    NameMap<int> mDeclared;
    std::string mMissingName;
    int mMissingLine = 0;
};

} // namespace zorov_ldf
