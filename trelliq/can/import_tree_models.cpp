/*
 * Turns a signal database into the DBC check-box tree and carries ticks back to the database
 * objects. open checks the path, turns away protected store files, parses the rest as text and
 * passes the database to setDatabase, which refills the tree from networks down to signals. Both
 * trees share one check column: a tick runs through the model's setCheckState, which finds the
 * node, spreads the state down and up and announces the change. The DBC tree finds a node by its
 * database object and then marks the objects selected; the OBD-II tree finds it by the address of
 * the value and keeps the state in its nodes.
 */
#include "trelliq/can/import_tree_models.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "trelliq/can/obdii_import.h"
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/thread/app.h"
#include "zorov/core/placeholder_names.h"

namespace {

/// The icon of a node kind, looked up once per name.
vork::Variant kindIcon(std::int32_t kind)
{
    // Nothing locks this process-wide map, so call it from the GUI thread only. Both trees pass
    // their kinds here: an OBD-II ECU is kind 3 and a PID kind 4, so they show the message and
    // signal icons. An unknown kind is cached too, with an empty icon.
    static std::map<std::int32_t, vork::gui::wx::Icon> cache;
    auto it = cache.find(kind);
    if (it == cache.end()) {
        const char* name = nullptr;
        switch (kind) {
        case 1: name = "can-bus.png"; break;
        case 2: name = "can-node.png"; break;
        case 3: name = "can-message.png"; break;
        case 4: name = "can-signal.png"; break;
        default: break;
        }
        it = cache.emplace(kind, name ? vork::gui::wx::App::findThemedIcon(vork::String(name)) : vork::gui::wx::Icon())
                 .first;
    }
    return vork::Variant(it->second);
}

/// Appends the UTF-16 code units of a code point, for ordering as UTF-16 text does.
void appendUtf16(std::u16string& out, wchar_t c)
{
    // Code points from 0x10000 up become a surrogate pair: 0x1F600 gives v = 0xF600, so the units
    // 0xD83D and 0xDE00. Smaller values pass through as they are.
    const auto cp = static_cast<std::uint32_t>(c);
    if (cp < 0x10000u) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    const std::uint32_t v = cp - 0x10000u;
    out.push_back(static_cast<char16_t>(0xD800u + (v >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00u + (v & 0x3FFu)));
}

// An ordinal, case-sensitive order: "Z" comes before "a". It differs from code point order above
// the basic plane: 0x1F600 starts with unit 0xD83D and so sorts before 0xFF5E.
bool utf16Less(const vork::String& a, const vork::String& b)
{
    std::u16string ua, ub;
    for (wchar_t c : a.ToStdWstring())
        appendUtf16(ua, c);
    for (wchar_t c : b.ToStdWstring())
        appendUtf16(ub, c);
    return ua < ub;
}

// Takes the address of the traits' model pointer, not its value: the traits constructor runs this
// before setModel has been called. The setter reads the pointer at each tick, so the traits object
// must stay where it is.
template <class Traits, class Model> void addCheckColumn(Traits& traits, Model** model)
{
    using Item = typename Traits::ItemType;
    auto& f = traits.addField(vork::String());
    f.showsIcon = true;
    f.flags = vork::ItemCheckable;
    f.displayText = [](const Item& n, const vork::ModelIndex&) { return n.name; };
    f.altText = [](const Item& n, const vork::ModelIndex&) { return n.secondText; };
    f.getters[vork::RoleCheckState] = [](const Item& n, const vork::ModelIndex&) { return vork::Variant(n.checkState); };
    // The state goes through the model instead of straight into n, because a tick also changes the
    // lines below and above. Before setModel the tick is dropped, yet still reported as handled.
    f.setters[vork::RoleCheckState] = [model](Item& n, const vork::ModelIndex&, const vork::Variant& v) {
        if (*model)
            (*model)->setCheckState(n, static_cast<std::int32_t>(v.toInt()));
        return true;
    };
    f.getters[vork::RoleIcon] = [](const Item& n, const vork::ModelIndex&) { return kindIcon(n.kind); };
}

vork::String fromUtf8(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

} // namespace

// --- ImportDbcModel

ImportDbcModelTraits::ImportDbcModelTraits()
{
    addCheckColumn(*this, &model_);
}

ImportDbcModel::ImportDbcModel()
{
    columns_.setModel(this);
}

// A null parent means the root. The tree owns the node; the returned pointer is for adding
// children and lasts only as long as the node does.
ImportDbcTreeNode* ImportDbcModel::addChild(ImportDbcTreeNode* parent, const ImportDbcNode& value)
{
    NodePtr node(new ImportDbcTreeNode(value));
    (parent ? parent : root_.get())->appendChild(node, this);
    return node.get();
}

// Bit 31 of a DBC id word marks an extended id and is masked off with the other bits above the 29
// id bits. So 0x98FF1234 shows as (0x18FF1234) with eight digits, and 0x7B as (0x07B) with at
// least three.
vork::String ImportDbcModel::messageLineText(const std::string& name, std::uint32_t dbcId, bool isProtected)
{
    vork::String text = fromUtf8(name);
    if (isProtected)
        return text;
    char hex[16];
    if (dbcId & 0x80000000u)
        std::snprintf(hex, sizeof hex, "%08X", dbcId & 0x1FFFFFFFu);
    else
        std::snprintf(hex, sizeof hex, "%03X", dbcId & 0x1FFFFFFFu);
    return text + vork::String(" (0x") + vork::String(hex) + vork::String(")");
}

void ImportDbcModel::open(const vork::String& path)
{
    signalLines_ = 0;
    messageLines_ = 0;
    // Set before the tree is filled, since fillTree names an unnamed network after this file.
    path_ = path;
    const std::string narrow = vork::toUtf8(path);
    std::error_code ec;
    // With the error code a file system failure reads as "not a regular file", so a missing file,
    // a folder and an unreadable path all end in the same exception.
    if (!std::filesystem::is_regular_file(std::filesystem::path(narrow), ec))
        throw vork::Exception(vork::translate(vork::String("Error opening file")));

    // A protected CAN file is a store file with a protected item; its scrambled text is not read.
    {
        // The inner block ends the session before the same path is read as text. A file that does
        // not open as a store is simply taken for DBC text.
        Calbrin5::Session session;
        const std::u16string wide = clbrn::toStoreUtf16(path);
        if (session.open(Calbrin5::pathParams(wide.c_str())).ok()) {
            StoreItem* root = CBX_getRoot(session.handle());
            if (root && CBX_getItemCount(root, TID_QOR_PROTECTED_CAN) > 0)
                throw vork::Exception(vork::translate(vork::String("Error opening file")));
        }
    }
    vork::RCPtr<sdbapi::SignalDatabase> db = sdbapi::loadDbcFile(path.ToStdWstring());
    if (!db)
        throw vork::Exception(vork::translate(vork::String("Error opening file")));
    setDatabase(db, false);
}

// Both fields must be set before fillTree, which reads the protected flag to decide whether
// message lines show their id.
void ImportDbcModel::setDatabase(const vork::RCPtr<sdbapi::SignalDatabase>& database, bool isProtected)
{
    database_ = database;
    protected_ = isProtected;
    fillTree();
}

void ImportDbcModel::fillTree()
{
    // Checked before the old lines are removed, so a database without networks leaves them in
    // place.
    if (!database_ || database_->networkCount() == 0)
        throw vork::Exception(vork::translate(vork::String("No CAN networks present in this file.")));
    // Ends only because detachNode takes the node out of the root's children.
    while (!root_->children.empty())
        detachNode(root_->children.back().get());
    notifyAllChanged();
    signalLines_ = 0;
    messageLines_ = 0;
    for (int n = 0; n < database_->networkCount(); ++n) {
        vork::RCPtr<sdbapi::SDBNetwork> network = database_->networkAt(n);
        ImportDbcNode line;
        line.kind = kDbcNetwork;
        // This pointer is also the key by which findByObject gets back from a ticked value to its
        // line.
        line.object = network.get();
        line.name = fromUtf8(network->name());
        if (line.name.empty())
            line.name = vork::fileNameOf(path_);
        ImportDbcTreeNode* networkLine = addChild(nullptr, line);
        for (int i = 0; i < network->nodeCount(); ++i) {
            vork::RCPtr<sdbapi::SDBNode> node = network->nodeAt(i);
            ImportDbcNode nodeValue;
            nodeValue.kind = kDbcNode;
            nodeValue.object = node.get();
            const std::string nodeName = node->name();
            // Three cases: no name at all, a placeholder name that stands for no real node, and a
            // real name shown as it is.
            nodeValue.name = nodeName.empty() ? vork::String("No Tx Node Assigned")
                : IsDummyNodeName(nodeName)    ? vork::String("Default Node")
                                              : fromUtf8(nodeName);
            ImportDbcTreeNode* nodeLine = addChild(networkLine, nodeValue);
            for (int m = 0; m < node->frameCount(); ++m) {
                vork::RCPtr<sdbapi::SDBFrame> frame = node->frameAt(m);
                // The message of signals without a message is no frame: its signals come on none.
                if (IsIndependentSignalsMessage(frame->canId(), frame->name()))
                    continue;
                ImportDbcNode message;
                message.kind = kDbcMessage;
                message.object = frame.get();
                message.name = messageLineText(frame->name(), frame->canId(), protected_);
                message.secondText = fromUtf8(frame->comment());
                ImportDbcTreeNode* messageLine = addChild(nodeLine, message);
                // Counts only messages that got a line; skipped ones affect neither this nor the
                // signal count that isExpanded tests.
                ++messageLines_;
                for (int s = 0; s < frame->signalCount(); ++s) {
                    vork::RCPtr<sdbapi::SDBSignal> signal = frame->signalAt(s);
                    ImportDbcNode signalValue;
                    signalValue.kind = kDbcSignal;
                    signalValue.object = signal.get();
                    signalValue.name = fromUtf8(signal->record().name);
                    signalValue.secondText = fromUtf8(signal->record().comment);
                    addChild(messageLine, signalValue);
                    ++signalLines_;
                }
                sortChildren(messageLine);
            }
            sortChildren(nodeLine);
        }
        sortChildren(networkLine);
    }
    notifyAllChanged();
}

void ImportDbcModel::sortChildren(ImportDbcTreeNode* node)
{
    if (!node)
        return;
    // Stable, so equal names keep their database order. Only the owning pointers move, so node
    // pointers held by fillTree stay valid after a sort.
    std::stable_sort(node->children.begin(), node->children.end(),
        [](const NodePtr& a, const NodePtr& b) { return utf16Less(a->value.name, b->value.name); });
    notifyAllChanged();
}

bool ImportDbcModel::isExpanded(const vork::ModelIndex& index) const
{
    const ImportDbcTreeNode* node = valueAt(index);
    if (!node || node->value.kind != kDbcMessage)
        return true;
    // The counts cover the whole tree, so messages open or stay closed together: 23 signals in 4
    // messages open, 24 signals in one message do not.
    return signalLines_ < 24 && messageLines_ < 5;
}

// Looks through the direct children first and then into each subtree, comparing addresses; the
// starting node itself is not tested.
ImportDbcTreeNode* ImportDbcModel::findByObject(ImportDbcTreeNode* from, const sdbapi::SDBObject* object)
{
    for (const NodePtr& child : from->children)
        if (child->value.object.get() == object)
            return child.get();
    for (const NodePtr& child : from->children)
        if (ImportDbcTreeNode* found = findByObject(child.get(), object))
            return found;
    return nullptr;
}

// A line with a uniform state gets one setSelected call and its children get none from here; what
// they then hold is up to setSelected. A mixed line (2) is not marked itself, only descended into.
void ImportDbcModel::propagateSelection(ImportDbcTreeNode* node)
{
    for (const NodePtr& child : node->children) {
        if (child->value.checkState == 2) {
            propagateSelection(child.get());
        } else if (child->value.object) {
            child->value.object->setSelected(child->value.checkState == 1);
        }
    }
}

// Works with a copy of the value too, as only its object is compared. A value whose object is not
// in the tree changes nothing.
void ImportDbcModel::setCheckState(const ImportDbcNode& value, std::int32_t state)
{
    ImportDbcTreeNode* node = findByObject(root_.get(), value.object.get());
    if (!node)
        return;
    spreadCheckState(node, state);
    // Must follow the spreading and starts at the root, because one tick can turn ancestors from
    // uniform to mixed or back, which changes the level at which objects are marked.
    propagateSelection(root_.get());
    notifyAllChanged();
}

// --- ImportObdiiModel

ImportObdiiModelTraits::ImportObdiiModelTraits()
{
    addCheckColumn(*this, &model_);
}

ImportObdiiModel::ImportObdiiModel()
{
    columns_.setModel(this);
}

// Defined here because deleting the port records held by unique_ptr needs their complete type,
// which the header only declares.
ImportObdiiModel::~ImportObdiiModel() = default;

ImportObdiiTreeNode* ImportObdiiModel::addChild(ImportObdiiTreeNode* parent, const ImportObdiiNode& value)
{
    NodePtr node(new ImportObdiiTreeNode(value));
    (parent ? parent : root_.get())->appendChild(node, this);
    return node.get();
}

namespace {

// Compares addresses, so a copy of a node's value is not found and setCheckState then does
// nothing.
ImportObdiiTreeNode* findByValue(ImportObdiiTreeNode* from, const ImportObdiiNode* value)
{
    for (const auto& child : from->children)
        if (&child->value == value)
            return child.get();
    for (const auto& child : from->children)
        if (ImportObdiiTreeNode* found = findByValue(child.get(), value))
            return found;
    return nullptr;
}

} // namespace

void ImportObdiiModel::setCheckState(const ImportObdiiNode& value, std::int32_t state)
{
    ImportObdiiTreeNode* node = findByValue(root_.get(), &value);
    if (!node)
        return;
    spreadCheckState(node, state);
    notifyAllChanged();
}
