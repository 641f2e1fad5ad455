// The check-box trees of the CAN imports: ImportDbcModel (networks, nodes, messages and signals of a
// signal database read from a file) and ImportObdiiModel (ports, ECUs and PIDs of an OBD-II file),
// with the rule by which a tick spreads up and down the tree.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "trelliq/can/sdb/signal_database.h"
#include "vork/base/string.h"
#include "vork/grid/tree_model.h"

/// Node kinds of the DBC tree.
enum ImportDbcKind : std::int32_t { kDbcRoot = 0, kDbcNetwork = 1, kDbcNode = 2, kDbcMessage = 3, kDbcSignal = 4 };

struct ImportDbcNode
{
    std::int32_t kind = kDbcRoot;
    vork::RCPtr<sdbapi::SDBObject> object;
    vork::String name;
    vork::String secondText;
    std::int32_t checkState = 1;
};

class ImportDbcModel;

class ImportDbcModelTraits : public vork::FieldTraits<ImportDbcNode>
{
public:
    ImportDbcModelTraits();
    void setModel(ImportDbcModel* model) { model_ = model; }

private:
    ImportDbcModel* model_ = nullptr;
};

using ImportDbcTreeNode = vork::TTreeModelValueNode<ImportDbcNode>;

/// Held by vork::RefCountedGuardedPtr. GUI thread only.
class ImportDbcModel final : public vork::TTreeModel<ImportDbcTreeNode, ImportDbcModelTraits>
{
public:
    ImportDbcModel();

    /// Reads a file and fills the tree. Throws vork::Exception "Error opening file" when it is neither
    /// readable DBC text nor a readable protected file (protected files are recognised and refused),
    /// "No CAN networks present in this file." when the text has no node list and no message.
    void open(const vork::String& path);
    /// Fills the tree from a database (the same checks as open after the read).
    void setDatabase(const vork::RCPtr<sdbapi::SignalDatabase>& database, bool isProtected);

    const vork::RCPtr<sdbapi::SignalDatabase>& database() const { return database_; }
    bool isProtected() const { return protected_; }
    const vork::String& path() const { return path_; }
    int signalLineCount() const { return signalLines_; }
    int messageLineCount() const { return messageLines_; }

    ImportDbcTreeNode* addChild(ImportDbcTreeNode* parent, const ImportDbcNode& value);
    /// Stores the state on the node of the value's object, spreads it down and up, tells the database
    /// objects what is selected and announces the change.
    void setCheckState(const ImportDbcNode& value, std::int32_t state);
    /// Sorts the node's children by name (UTF-16 code units).
    void sortChildren(ImportDbcTreeNode* node);
    /// Every line but messages; messages only in small files (fewer than 24 signals and 5 messages).
    bool isExpanded(const vork::ModelIndex& index) const override;

    /// The text of a message line for a DBC id word: name, then " (0x...)" unless protected.
    static vork::String messageLineText(const std::string& name, std::uint32_t dbcId, bool isProtected);

private:
    void fillTree();
    ImportDbcTreeNode* findByObject(ImportDbcTreeNode* from, const sdbapi::SDBObject* object);
    void propagateSelection(ImportDbcTreeNode* node);

    vork::RCPtr<sdbapi::SignalDatabase> database_;
    bool protected_ = false;
    vork::String path_;
    int signalLines_ = 0;
    int messageLines_ = 0;
};

/// The bottom-up part of the check rule shared by both trees: each ancestor takes its children's
/// common state, 2 when they differ.
template <class Node> void spreadCheckState(Node* node, std::int32_t state)
{
    node->value.checkState = state;
    std::vector<Node*> pending { node };
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        for (const auto& child : n->children) {
            child->value.checkState = state;
            pending.push_back(child.get());
        }
    }
    for (Node* up = node->parent; up; up = up->parent) {
        if (up->children.empty())
            continue;
        std::int32_t common = up->children.front()->value.checkState;
        for (const auto& child : up->children)
            if (child->value.checkState != common)
                common = 2;
        if (up->value.checkState != common)
            up->value.checkState = common;
    }
}

// --- the OBD-II tree

struct ObdiiPortRecord;
struct ObdiiEcuRecord;

enum ImportObdiiKind : std::int32_t { kObdRoot = 0, kObdPort = 1, kObdEcu = 3, kObdPid = 4 };

struct ObdiiPidInfo
{
    std::uint8_t hidden = 0;
    std::uint8_t mode = 1;
    std::uint8_t length = 0;
    std::int32_t pid = -1;
};

struct ImportObdiiNode
{
    std::int32_t kind = kObdRoot;
    vork::String name;
    vork::String secondText;
    std::int32_t checkState = 1;
    ObdiiPidInfo pidInfo;
    ObdiiPortRecord* port = nullptr;
    ObdiiEcuRecord* ecu = nullptr;
};

class ImportObdiiModel;

class ImportObdiiModelTraits : public vork::FieldTraits<ImportObdiiNode>
{
public:
    ImportObdiiModelTraits();
    void setModel(ImportObdiiModel* model) { model_ = model; }

private:
    ImportObdiiModel* model_ = nullptr;
};

using ImportObdiiTreeNode = vork::TTreeModelValueNode<ImportObdiiNode>;

/// The tree of an OBD-II import; it also owns the port and ECU records its lines point at.
class ImportObdiiModel : public vork::TTreeModel<ImportObdiiTreeNode, ImportObdiiModelTraits>
{
public:
    ImportObdiiModel();
    ~ImportObdiiModel() override;

    ImportObdiiTreeNode* addChild(ImportObdiiTreeNode* parent, const ImportObdiiNode& value);
    /// The check rule on the node that holds this very value.
    void setCheckState(const ImportObdiiNode& value, std::int32_t state);
    bool isExpanded(const vork::ModelIndex&) const override { return true; }

    // --- loading (obdii_import.cpp)
    /// The definitions file the import reads: in "Qor/Trelliq" under the common application data
    /// folder (created when missing).
    static vork::String definitionsPath();
    /// Copies the definitions file from the first of the shipped data folders that holds it to
    /// definitionsPath() when that file is missing; a file already there is kept. False when the file
    /// is still missing afterwards (no folder had it, or the copy failed).
    static bool installDefinitions(const std::vector<vork::String>& shippedFolders);
    /// Throws vork::Exception "OBDII definitions file not found. Please reinstall %0".
    void loadDefinitions();
    /// Reads a scan log, loads the definitions and builds the tree. Throws vork::Exception with
    /// "OBDII log file is not valid.", "Unknown OBDII log version.", "No ECUs with PIDs found in log.",
    /// the definitions error, or the file stream's errors.
    void loadScanLog(const vork::String& path);
    /// Reads an OBD-II database and builds its tree; "Failed to load %0" when it has no network.
    void loadDatabase(const vork::String& path);
    /// Whether the definitions' first network explains the PID (hidden definitions are skipped).
    bool isPidDefined(int pid) const;
    /// "0C Engine_RPM": the PID in hexadecimal and its definition's name, or the number alone.
    vork::String pidLineText(int pid) const;

    vork::RefCountedGuardedPtr<ImportDbcModel> databaseModel;
    int selectedPort = -1;
    std::array<ImportObdiiTreeNode*, 3> portLines {};
    std::map<int, int> pidUsage;
    std::vector<std::unique_ptr<ObdiiPortRecord>> ports;

private:
    void buildScanTree();
    void buildDatabaseTree();
};
