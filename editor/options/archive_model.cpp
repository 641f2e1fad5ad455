/*
 * Turns the version-control client's project lists and histories into the tree and rows that the
 * explorer displays. The client sits behind VArchiveLink, so BuildArchiveTree can run over another
 * implementation of it. Listing works on the item selected last, so a SelectItem comes before each
 * ListProject. Nodes refer to paths by their index in itemPaths, which is therefore only appended
 * to while the tree is built.
 */
#include "editor/options/archive_model.h"

#include <cfloat>

namespace editor {

namespace {

class SourceSafeLink : public VArchiveLink
{
public:
    // The result of Create is not kept; callers learn through IsInitialized whether the client can
    // be used.
    SourceSafeLink() { mClient.Create(); }
    ~SourceSafeLink() override
    {
        if (mClient.IsConnected())
            mClient.Close();
    }
    bool IsInitialized() const override { return mClient.IsInitialized(); }
    bool IsConnected() const override { return mClient.IsConnected(); }
    int Connect(const std::string& archivePath, const std::string& userName) override
    {
        if (!mClient.IsInitialized())
            return VSourceSafeInterface::GeneralError;
        return mClient.Open(archivePath, userName);
    }
    int SelectItem(const std::string& spec, const std::string& localPath) override
    {
        return mClient.SelectItem(spec, localPath);
    }
    int ListProject(VSourceSafeProjectList& list) override { return mClient.ListProject(list); }
    int GetHistory(VSourceSafeHistory& list) override { return mClient.GetHistory(list); }
    int Get(long version, const std::string& localPath) override { return mClient.Get(version, localPath); }
    int GetCheckoutStatus(int& status, std::string& user, std::string& machine, std::string& folder) override
    {
        // The client also reports a date, which VArchiveLink has no parameter for, so it is
        // dropped here.
        std::string date;
        return mClient.GetCheckoutStatus(status, user, machine, folder, date);
    }
    int CheckOut() override { return mClient.CheckOut(true); }

private:
    VSourceSafeInterface mClient;
};

// Cuts at the last dot only: "Engine.v2.ecu" becomes "Engine.v2". A name whose only dot comes
// first, such as ".cfg", is kept whole so that the label is not empty.
std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

std::unique_ptr<VArchiveLink> MakeSourceSafeArchiveLink()
{
    return std::make_unique<SourceSafeLink>();
}

// A path without a slash comes back unchanged, and one that ends in a slash gives an empty string.
std::string ArchiveLeafName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int BuildArchiveTree(VArchiveLink& link, const std::string& workingDir, VArchiveTree& tree)
{
    // Cleared first, so a failure at the root leaves an empty tree and not the remains of an
    // earlier one.
    tree = {};
    if (const int result = link.SelectItem("$/", workingDir); result != VSourceSafeInterface::OK)
        return result;
    VSourceSafeProjectList databases;
    if (const int result = link.ListProject(databases); result != VSourceSafeInterface::OK)
        return result;
    for (const auto& [databaseSpec, isProject] : databases.entries) {
        if (!isProject)
            continue;
        VArchiveTreeNode database;
        database.label = ArchiveLeafName(databaseSpec);
        VSourceSafeProjectList items;
        // If the database cannot be selected, items stays empty and the node is still added, with
        // item -1 and no children.
        if (link.SelectItem(databaseSpec, workingDir) == VSourceSafeInterface::OK)
            link.ListProject(items);
        VArchiveTreeNode vehicles;
        VArchiveTreeNode networks;
        VArchiveTreeNode units;
        bool hasVehicles = false;
        bool hasNetworks = false;
        bool hasUnits = false;
        for (const auto& [itemSpec, itemIsProject] : items.entries) {
            if (!itemIsProject) {
                tree.itemPaths.push_back(itemSpec);
                // A file directly inside the database folder becomes the node's own item. If there
                // are several, the last one wins; the earlier paths stay in the list, so indexes
                // already given out remain right. One such file followed by two vehicle files gets
                // the indexes 0, 1 and 2.
                database.item = static_cast<int>(tree.itemPaths.size()) - 1;
                continue;
            }
            const std::string folder = ArchiveLeafName(itemSpec);
            VArchiveTreeNode* group = nullptr;
            if (folder == "Vehicles") {
                group = &vehicles;
                group->label = "Vehicles";
                hasVehicles = true;
            } else if (folder == "Networks") {
                group = &networks;
                group->label = "Networks";
                hasNetworks = true;
            } else if (folder == "ControlUnits") {
                group = &units;
                group->label = "ECUs";
                hasUnits = true;
            } else {
                continue;
            }
            VSourceSafeProjectList files;
            if (link.SelectItem(itemSpec, workingDir) == VSourceSafeInterface::OK)
                link.ListProject(files);
            for (const auto& [fileSpec, fileIsProject] : files.entries) {
                if (fileIsProject)
                    continue;
                tree.itemPaths.push_back(fileSpec);
                VArchiveTreeNode leaf;
                leaf.label = withoutExtension(ArchiveLeafName(fileSpec));
                leaf.item = static_cast<int>(tree.itemPaths.size()) - 1;
                group->children.push_back(std::move(leaf));
            }
        }
        // Groups are attached after the loop, so they appear as Vehicles, Networks, ECUs whatever
        // order the archive lists them in. A folder that exists but holds no files still gets its
        // node.
        if (hasVehicles)
            database.children.push_back(std::move(vehicles));
        if (hasNetworks)
            database.children.push_back(std::move(networks));
        if (hasUnits)
            database.children.push_back(std::move(units));
        tree.databases.push_back(std::move(database));
    }
    return VSourceSafeInterface::OK;
}

// For "ab\r\ncd" the line feed is at 3, so two characters are kept and the result is "ab...". A
// comment with no line feed, or one that starts with it, is returned whole.
std::string ShortComment(const std::string& comment)
{
    const std::size_t lineFeed = comment.find('\n');
    if (lineFeed == std::string::npos || lineFeed == 0)
        return comment;
    // The line ends with CR LF: the cut falls before the CR.
    return comment.substr(0, lineFeed - 1) + "...";
}

std::vector<VArchiveHistoryRow> BuildHistoryRows(const VSourceSafeHistory& history)
{
    std::vector<VArchiveHistoryRow> rows;
    // First row still waiting for a version. With entry versions 0, 0, 5, 0, 4 the first three
    // rows get 5 and the last two get 4. Rows after the last versioned entry keep 0, which Get
    // treats as the latest.
    std::size_t unversionedFrom = 0;
    for (const VSourceSafeHistoryEntry& entry : history.entries) {
        VArchiveHistoryRow row;
        row.user = entry.userName;
        // DBL_MAX marks a date that is not valid, so it is caught before DateText would try to
        // format it.
        row.date = entry.date == DBL_MAX ? std::string("Invalid DateTime") : DateText(entry.date);
        row.action = entry.action;
        row.comment = ShortComment(entry.comment);
        row.fullComment = entry.comment;
        rows.push_back(std::move(row));
        if (entry.versionNumber > 0) {
            for (std::size_t i = unversionedFrom; i < rows.size(); ++i)
                rows[i].version = entry.versionNumber;
            unversionedFrom = rows.size();
        }
    }
    return rows;
}

} // namespace editor
