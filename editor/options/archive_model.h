// The archive explorer's data: the link to the version-control archive as an interface (the client of
// editor/versioncontrol behind it in the program, a fake in tests), the tree of databases the archive
// holds and the rows of a database's version history.
#pragma once

#include "editor/versioncontrol/source_safe.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

/// What the explorer asks of the archive; results are VSourceSafeInterface's codes.
class VArchiveLink
{
public:
    virtual ~VArchiveLink() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsConnected() const = 0;
    /// Opens the archive for the user: 16 without an automation object, else the archive's result.
    virtual int Connect(const std::string& archivePath, const std::string& userName) = 0;
    virtual int SelectItem(const std::string& spec, const std::string& localPath) = 0;
    virtual int ListProject(VSourceSafeProjectList& list) = 0;
    virtual int GetHistory(VSourceSafeHistory& list) = 0;
    /// Version 0 is the latest.
    virtual int Get(long version, const std::string& localPath) = 0;
    virtual int GetCheckoutStatus(int& status, std::string& user, std::string& machine, std::string& folder) = 0;
    virtual int CheckOut() = 0;
};

/// The link over the editor's version-control client (which it owns).
std::unique_ptr<VArchiveLink> MakeSourceSafeArchiveLink();

/// One database of the archive: its node, the item its data names (-1: none) and its sub-folders.
struct VArchiveTreeNode
{
    std::string label;
    int item = -1;
    std::vector<VArchiveTreeNode> children;
};

/// The databases below "$/" and the archive paths the nodes' items index.
struct VArchiveTree
{
    std::vector<VArchiveTreeNode> databases;
    std::vector<std::string> itemPaths;
};

/// Reads the tree: 0, or the code of a failed root selection.
int BuildArchiveTree(VArchiveLink& link, const std::string& workingDir, VArchiveTree& tree);

/// One row of the version list.
struct VArchiveHistoryRow
{
    std::string user;
    std::string date;
    std::string action;
    std::string comment; ///< its first line, "..." after it when there are more
    std::string fullComment;
    long version = 0;
};
/// The rows of a history in its order; rows without a version take the one of the next versioned
/// row below them.
std::vector<VArchiveHistoryRow> BuildHistoryRows(const VSourceSafeHistory& history);
/// The first line of a comment followed by "..." when it has more lines.
std::string ShortComment(const std::string& comment);

/// The text after the last "/" of an archive path.
std::string ArchiveLeafName(const std::string& path);

} // namespace editor
