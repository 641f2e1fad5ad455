// Unique short names per record kind for the DBC writer.
#include "zorov/core/name_factory.h"

#include "zorov/core/records.h"

#include <cstdio>
#include <cstring>

// Cache keys are record addresses. Names kept after their records are freed would go to whichever
// new records land on the same addresses, so this has to run between two sets of records.
void VNameFactory::Clear()
{
    for (auto& kind : mKinds) {
        kind.cache.clear();
        kind.used.clear();
        kind.truncated = false;
    }
}

std::string VNameFactory::shortName(Kind kind, const void* record, const char* name)
{
    // The cache is asked before a name is made, because MakeShortName would find the record's own
    // earlier name in `used` and could answer with a different one.
    KindState& state = mKinds[kind];
    auto hit = state.cache.find(record);
    if (hit != state.cache.end())
        return hit->second;
    std::string full = name ? name : "";
    std::string result = MakeShortName(full, state.used);
    state.used.insert(result);
    state.cache.emplace(record, result);
    // An empty name is replaced as well but does not count as truncated; a name of exactly kMaxLen
    // characters does not either.
    if (!state.truncated && full.size() > kMaxLen)
        state.truncated = true;
    return result;
}

bool VNameFactory::reserve(Kind kind, const void* record, const char* name, const std::string& shortName)
{
    // A reservation takes effect only before the record gets its first short name. Afterwards the
    // cached name stands and the result says whether it happens to be the same. The reserved name
    // goes into `used`, so shortened candidates made later steer around it.
    KindState& state = mKinds[kind];
    auto hit = state.cache.find(record);
    if (hit != state.cache.end())
        return hit->second == shortName;
    if (shortName.empty() || shortName.size() > kMaxLen || state.used.count(shortName))
        return false;
    state.used.insert(shortName);
    state.cache.emplace(record, shortName);
    if (name && std::strlen(name) > kMaxLen)
        state.truncated = true;
    return true;
}

bool VNameFactory::ReserveNodeShortName(const symblk& node, const std::string& shortName)
{
    return reserve(kNode, &node, node.name, shortName);
}

bool VNameFactory::ReserveMessageShortName(const msgblk& message, const std::string& shortName)
{
    return reserve(kMessage, &message, message.name, shortName);
}

bool VNameFactory::ReserveSignalShortName(const sigblk& signal, const std::string& shortName)
{
    return reserve(kSignal, &signal, signal.name, shortName);
}

bool VNameFactory::ReserveEnvVarShortName(const env_var_blk& envVar, const std::string& shortName)
{
    return reserve(kEnvVar, &envVar, envVar.name, shortName);
}

std::string VNameFactory::GetNodeShortName(const symblk& node)
{
    return shortName(kNode, &node, node.name);
}

std::string VNameFactory::GetMessageShortName(const msgblk& message)
{
    return shortName(kMessage, &message, message.name);
}

std::string VNameFactory::GetSignalShortName(const sigblk& signal)
{
    return shortName(kSignal, &signal, signal.name);
}

std::string VNameFactory::GetEnvVarShortName(const env_var_blk& envVar)
{
    return shortName(kEnvVar, &envVar, envVar.name);
}

std::string VNameFactory::MakeShortName(const std::string& name, const std::set<std::string>& used)
{
    if (!name.empty() && name.size() <= kMaxLen)
        return name;
    std::string candidate = name.empty() ? std::string(kInvalidName) : name.substr(0, kMaxLen);
    if (!used.count(candidate))
        return candidate;
    // With a 40-character name whose first 32 characters are taken, the tries are its first 27
    // characters plus "_0000", "_0001" and so on up to "_0999". 27 and the 5 of the extension give
    // exactly kMaxLen. The replacement for an empty name has 24 characters, so it is kept whole:
    // "invalidShortSymbolicName_0000".
    for (int index = 0; index < kIndexCount; ++index) {
        std::string indexed = MakeIndexedName(candidate, kPrefixLen, index);
        if (!indexed.empty() && !used.count(indexed))
            return indexed;
    }
    return kInvalidName;
}

std::string VNameFactory::MakeIndexedName(const std::string& longName, std::size_t prefixLen, int index)
{
    if (longName.empty() || kArraySize <= prefixLen + kExtensionLen)
        return {};
    std::string prefix = longName.substr(0, prefixLen);
    if (prefix.empty())
        return {};
    char buffer[kArraySize];
    std::snprintf(buffer, sizeof buffer, "%s_%04d", prefix.c_str(), index);
    return buffer;
}

VNameFactory& NameFactory()
{
    static VNameFactory factory;
    return factory;
}
