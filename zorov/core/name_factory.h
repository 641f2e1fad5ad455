// Short DBC names for records whose names are longer than a DBC symbol allows.
#pragma once

#include <map>
#include <set>
#include <string>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

struct symblk;
struct msgblk;
struct sigblk;
struct env_var_blk;

/// Hands out, per kind (node, message, signal, environment variable), a short name of at most 32
/// characters for each record, unique among the short names of that kind since the last Clear().
/// The DBC writer calls Clear() at the start of every write. Not thread-safe: one write at a time.
class VNameFactory
{
public:
    static constexpr std::size_t kArraySize = 512;
    static constexpr std::size_t kExtensionLen = 5;
    static constexpr std::size_t kPrefixLen = 27;
    static constexpr int kIndexCount = 1000;
    static constexpr std::size_t kMaxLen = 32;
    static constexpr const char* kInvalidName = "invalidShortSymbolicName";

    /// Forgets all short names and clears the four truncation flags.
    void Clear();

    /// The record's short name; the same record always gets the same name until Clear().
    std::string GetNodeShortName(const symblk& node);
    std::string GetMessageShortName(const msgblk& message);
    std::string GetSignalShortName(const sigblk& signal);
    std::string GetEnvVarShortName(const env_var_blk& envVar);

    /// Gives the record the short name shortName (one the text read used for it) unless another
    /// record of the kind has it or the record has a short name already; true when the record now
    /// has it. A name longer than 32 characters marks its kind as shortened.
    bool ReserveNodeShortName(const symblk& node, const std::string& shortName);
    bool ReserveMessageShortName(const msgblk& message, const std::string& shortName);
    bool ReserveSignalShortName(const sigblk& signal, const std::string& shortName);
    bool ReserveEnvVarShortName(const env_var_blk& envVar, const std::string& shortName);

    /// Whether a name of the kind longer than 32 characters was met since Clear(). The argument is unused.
    bool NodeTruncated(const char* = nullptr) const { return mKinds[kNode].truncated; }
    bool MsgTruncated(const char* = nullptr) const { return mKinds[kMessage].truncated; }
    bool SigTruncated(const char* = nullptr) const { return mKinds[kSignal].truncated; }
    bool EvTruncated(const char* = nullptr) const { return mKinds[kEnvVar].truncated; }
    void SetNodeTruncated(const char*, bool value) { mKinds[kNode].truncated = value; }
    void SetMsgTruncated(const char*, bool value) { mKinds[kMessage].truncated = value; }
    void SetSigTruncated(const char*, bool value) { mKinds[kSignal].truncated = value; }
    void SetEvTruncated(const char*, bool value) { mKinds[kEnvVar].truncated = value; }

    /// The name itself when it has 1 to 32 characters; otherwise a candidate made unique against `used`.
    static std::string MakeShortName(const std::string& name, const std::set<std::string>& used);
    /// The first prefixLen characters of longName, "_" and the index as four digits.
    /// Returns the empty text when a precondition fails (an assertion is reported).
    static std::string MakeIndexedName(const std::string& longName, std::size_t prefixLen, int index);

private:
    enum Kind { kNode, kMessage, kSignal, kEnvVar, kKindCount };
    struct KindState
    {
        std::map<const void*, std::string> cache;
        std::set<std::string> used;
        bool truncated = false;
    };
    std::string shortName(Kind kind, const void* record, const char* name);
    bool reserve(Kind kind, const void* record, const char* name, const std::string& shortName);

    KindState mKinds[kKindCount];
};

/// The process-wide name factory, made on first use.
VNameFactory& NameFactory();

#pragma GCC visibility pop
