/*
 * Holds a tree of database, networks, frames and signals, with nodes as a second grouping of a
 * network's frames. Parents own children through counted pointers in vectors, while children point
 * back with raw pointers that the move methods and the parents' destructors maintain. Attaching is
 * done from the child, which leaves its old parent's list before entering the new one. Each
 * network answers id and signal name lookups from sorted vectors that are dropped on a change and
 * rebuilt on the next lookup. Selecting a parent is passed down to its children, and each signal
 * passes the outcome back up into the flags of its frame and network.
 */
#include "trelliq/can/sdb/signal_database.h"

#include <algorithm>
#include <cmath>

namespace sdbapi {

namespace {

// Independent of the process locale; bytes above 127 pass through unchanged.
inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Several objects can share a key, so the range of equal keys is searched for the one entry that
// refers to this object.
template <class Map, class T> void eraseEntry(Map& map, const typename Map::key_type& key, T* object)
{
    auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            map.erase(it);
            return;
        }
    }
}

// Drops the list's counted reference, so a caller that goes on using the object must hold another.
// The order of the rest is kept, which lookups among duplicates rely on.
template <class T> void eraseFromList(std::vector<vork::RCPtr<T>>& list, T* object)
{
    auto it = std::find_if(list.begin(), list.end(), [object](const vork::RCPtr<T>& p) { return p.get() == object; });
    if (it != list.end())
        list.erase(it);
}

template <class T> vork::RCPtr<T> itemAt(const std::vector<vork::RCPtr<T>>& list, int index)
{
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

} // namespace

// Compares folded bytes as unsigned values, and a prefix sorts first: "Rpm" comes before "rpm2".
// Two names are equivalent here exactly when equalsNoCase accepts them, which the lookups in the
// sorted name index depend on.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = lowerAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = lowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool equalsNoCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(static_cast<unsigned char>(a[i])) != lowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// --- SDBObject

SDBObject::~SDBObject() = default;

// Objects without attributes share one static empty vector, so callers can iterate without a null
// check and nothing is allocated.
const std::vector<AttributeValue>& SDBObject::attributes() const
{
    static const std::vector<AttributeValue> none;
    return attributes_ ? *attributes_ : none;
}

// Matches the definition by address, not by name.
void SDBObject::removeAttribute(const AttributeDefinition* definition)
{
    if (!attributes_)
        return;
    auto it = std::find_if(attributes_->begin(), attributes_->end(),
        [definition](const AttributeValue& v) { return v.definition.get() == definition; });
    if (it != attributes_->end())
        attributes_->erase(it);
}

// An entry is recognised by the address of its definition. The definition argument takes
// precedence over the one inside value, which is ignored.
void SDBObject::setAttribute(const std::shared_ptr<const AttributeDefinition>& definition, const AttributeValue& value)
{
    if (!attributes_)
        attributes_ = std::make_unique<std::vector<AttributeValue>>();
    for (AttributeValue& entry : *attributes_) {
        if (entry.definition == definition) {
            entry.text = value.text;
            entry.number = value.number;
            return;
        }
    }
    AttributeValue entry = value;
    entry.definition = definition;
    attributes_->push_back(std::move(entry));
}

// The name must match in letter case. Null means that the object has no value of its own; the
// definition's default is not consulted.
const AttributeValue* SDBObject::findAttribute(std::string_view definitionName) const
{
    for (const AttributeValue& entry : attributes()) {
        if (entry.definition && entry.definition->name == definitionName)
            return &entry;
    }
    return nullptr;
}

// --- SDBSignal

SDBSignal::~SDBSignal() = default;

// The signal's flag is written first because anySignalSelected() reads it. Selecting can only
// raise the flags above, so no scan is needed and the work stops if the frame's flag is already
// set. Deselecting has to look at the siblings: with two selected signals, clearing one changes
// nothing above, and clearing the second clears the frame's flag and makes the network look at its
// other frames.
void SDBSignal::setSelected(bool selected)
{
    selected_ = selected;
    SDBFrame* frame = frame_;
    if (!frame)
        return;
    SDBNetwork* network = frame->network_;
    if (selected) {
        if (!frame->selected_) {
            frame->selected_ = true;
            if (network)
                network->anySelected_ = true;
        }
        return;
    }
    const bool still = frame->anySignalSelected();
    if (still != frame->selected_) {
        frame->selected_ = still;
        if (network)
            network->anySelected_ = frame->selected_ ? true : network->anyFrameSelected();
    }
}

// Does not call the base method, so other attributes are dropped. The start value goes straight
// into the record, from the integer for Int definitions and from the double for every other type.
void SDBSignal::setAttribute(const std::shared_ptr<const AttributeDefinition>& definition, const AttributeValue& value)
{
    if (!definition || definition->name != "GenSigStartValue")
        return;
    record_.startValue
        = definition->valueType == ValueType::Int ? static_cast<double>(value.number.integer) : value.number.real;
    record_.hasStartValue = true;
}

void SDBSignal::setRecord(const SignalRecord& record)
{
    setRecord(SignalRecord(record));
}

void SDBSignal::setRecord(SignalRecord&& record)
{
    // Compared before the move, which overwrites the old name.
    const bool renamed = record.name != record_.name;
    record_ = std::move(record);
    if (renamed && frame_ && frame_->network_)
        frame_->network_->invalidateIndexes();
}

void SDBSignal::setFrame(SDBFrame* frame)
{
    if (frame == frame_)
        return;
    // Erasing from the old list may release the last other reference, so this one keeps the signal
    // alive until the new list has it. With a null frame the signal is only detached, and survives
    // the return only if someone else holds it.
    vork::RCPtr<SDBSignal> keep(this);
    if (frame_) {
        if (frame_->network_)
            frame_->network_->invalidateIndexes();
        eraseFromList(frame_->signals_, this);
    }
    frame_ = frame;
    if (frame) {
        if (frame->network_)
            frame->network_->invalidateIndexes();
        frame->signals_.push_back(keep);
    }
}

// --- SDBFrame

SDBFrame::~SDBFrame()
{
    // Signals can outlive the frame through references held elsewhere, so their back pointers are
    // cleared.
    for (auto& signal : signals_)
        signal->frame_ = nullptr;
}

bool SDBFrame::anySignalSelected() const
{
    return std::any_of(signals_.begin(), signals_.end(), [](const vork::RCPtr<SDBSignal>& s) { return s->selected_; });
}

// Counts the signals and does not use the frame's own flag: two of three selected gives
// kPartlySelected. A frame without signals reports kNoneSelected.
int SDBFrame::selectionState() const
{
    std::size_t selected = 0;
    for (const auto& s : signals_)
        selected += s->selected_ ? 1 : 0;
    if (selected == 0)
        return kNoneSelected;
    return selected == signals_.size() ? kAllSelected : kPartlySelected;
}

// The frame's flag is set before the signals so that a frame without signals changes too. While
// three selected signals are being cleared, the first one finds two still selected and raises the
// frame's flag again; the last one finds none and lowers it, so the flags agree at the end.
void SDBFrame::setSelected(bool selected)
{
    if (selected != selected_) {
        selected_ = selected;
        if (network_)
            network_->anySelected_ = selected ? true : network_->anyFrameSelected();
    }
    for (std::size_t i = 0; i < signals_.size(); ++i)
        signals_[i]->setSelected(selected);
}

void SDBFrame::setAttribute(const std::shared_ptr<const AttributeDefinition>& definition, const AttributeValue& value)
{
    SDBObject::setAttribute(definition, value);
    if (definition && definition->name == "GenMsgCycleTime") {
        if (definition->valueType == ValueType::Int) {
            cycleTime_ = static_cast<std::int32_t>(value.number.integer);
        } else {
            // The bounds lie one outside the 32-bit range because the cast truncates toward zero:
            // 2147483647.9 still gives 2147483647.
            const double d = value.number.real;
            // Out-of-range doubles have no integer; keep the cycle time unset rather than guess.
            cycleTime_ = (std::isfinite(d) && d > -2147483649.0 && d < 2147483648.0) ? static_cast<std::int32_t>(d) : -1;
        }
    }
}

// Both networks must drop their indexes, since these hold raw pointers to the frame and its
// signals. The local reference carries the frame from one list to the other; null only detaches
// it.
void SDBFrame::setNetwork(SDBNetwork* network)
{
    if (network == network_)
        return;
    vork::RCPtr<SDBFrame> keep(this);
    if (network_) {
        network_->invalidateIndexes();
        eraseFromList(network_->frames_, this);
    }
    network_ = network;
    if (network) {
        network->invalidateIndexes();
        network->frames_.push_back(keep);
    }
}

// No index is keyed by frame name, so nothing has to be invalidated.
void SDBFrame::setName(const std::string& name)
{
    name_ = name;
}

void SDBFrame::setCanId(std::uint32_t canId)
{
    if (canId == canId_)
        return;
    // The id index stores a copy of the id and is sorted by it, so it has to be rebuilt after this
    // change.
    canId_ = canId;
    if (network_)
        network_->invalidateIndexes();
}

vork::RCPtr<SDBSignal> SDBFrame::signalAt(int index) const
{
    return itemAt(signals_, index);
}

// Scans in list order, so of "RPM" and "rpm" the one attached first is returned.
SDBSignal* SDBFrame::findSignal(std::string_view name) const
{
    for (const auto& signal : signals_) {
        if (equalsNoCase(signal->record_.name, name))
            return signal.get();
    }
    return nullptr;
}

// --- SDBNode

int SDBNode::selectionState() const
{
    return combinedSelectionState(frames_);
}

// Each frame also updates its network's flag, so selecting through a node is visible to the
// network.
void SDBNode::setSelected(bool selected)
{
    selected_ = selected;
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->setSelected(selected);
}

vork::RCPtr<SDBFrame> SDBNode::frameAt(int index) const
{
    return itemAt(frames_, index);
}

// --- SDBNetwork

SDBNetwork::~SDBNetwork()
{
    // Frames can outlive the network through references held elsewhere, so their back pointers are
    // cleared.
    for (auto& frame : frames_)
        frame->network_ = nullptr;
}

// Derived from the frames on each call. A frame without signals counts as not selected, so beside
// a fully selected frame it makes the network partly selected.
int SDBNetwork::selectionState() const
{
    return combinedSelectionState(frames_);
}

void SDBNetwork::setSelected(bool selected)
{
    // This assignment settles the flag for a network without frames. Otherwise the frames correct
    // it as they change, and it is false once the last one has been cleared.
    anySelected_ = selected;
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->setSelected(selected);
}

bool SDBNetwork::anyFrameSelected() const
{
    return std::any_of(frames_.begin(), frames_.end(), [](const vork::RCPtr<SDBFrame>& f) { return f->selected_; });
}

// The name map's key is a view into this object's name_, so the entry must be removed when the
// network leaves the database. The local reference keeps the network alive between the two lists.
void SDBNetwork::setDatabase(SignalDatabase* database)
{
    if (database == database_)
        return;
    vork::RCPtr<SDBNetwork> keep(this);
    if (database_) {
        eraseEntry(database_->networkNames_, std::string_view(name_), this);
        eraseFromList(database_->networks_, this);
    }
    database_ = database;
    if (database) {
        database->networkNames_.emplace(std::string_view(name_), this);
        database->networks_.push_back(keep);
    }
}

void SDBNetwork::setName(const std::string& name)
{
    if (name == name_)
        return;
    // The entry has to go before name_ changes: its key views those characters, so assigning first
    // would alter a key inside the ordered map and the search by the old name would fail.
    if (database_)
        eraseEntry(database_->networkNames_, std::string_view(name_), this);
    name_ = name;
    if (database_)
        database_->networkNames_.emplace(std::string_view(name_), this);
}

vork::RCPtr<SDBFrame> SDBNetwork::frameAt(int index) const
{
    return itemAt(frames_, index);
}

// The stable sort leaves frames with equal ids in list order, which is what makes a lookup return
// the one attached first.
void SDBNetwork::buildIdIndex() const
{
    if (idIndexValid_)
        return;
    frameIds_.clear();
    frameIds_.reserve(frames_.size());
    for (const auto& frame : frames_)
        frameIds_.emplace_back(frame->canId_, frame.get());
    std::stable_sort(frameIds_.begin(), frameIds_.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    idIndexValid_ = true;
}

void SDBNetwork::buildNameIndex() const
{
    if (nameIndexValid_)
        return;
    // Entries are views into the signals' records, not copies. They are gathered frame by frame,
    // and the stable sort keeps that order among names that differ only in letter case.
    signalNames_.clear();
    for (const auto& frame : frames_)
        for (const auto& signal : frame->signals_)
            signalNames_.emplace_back(std::string_view(signal->record_.name), signal.get());
    std::stable_sort(signalNames_.begin(), signalNames_.end(),
        [](const auto& a, const auto& b) { return NoCaseLess()(a.first, b.first); });
    nameIndexValid_ = true;
}

SDBFrame* SDBNetwork::findFrameById(std::uint32_t canId) const
{
    buildIdIndex();
    auto it = std::lower_bound(frameIds_.begin(), frameIds_.end(), canId,
        [](const auto& entry, std::uint32_t id) { return entry.first < id; });
    // lower_bound stops at the first id not below the wanted one, so the equality test is needed:
    // with ids 5, 7, 7, 9, a search for 7 lands on the first 7, while a search for 6 lands there
    // too and must give null.
    return (it != frameIds_.end() && it->first == canId) ? it->second : nullptr;
}

// Walks on from the first match while the id stays equal. The result is a separate vector of
// pointers that own nothing.
std::vector<SDBFrame*> SDBNetwork::framesWithId(std::uint32_t canId) const
{
    buildIdIndex();
    std::vector<SDBFrame*> found;
    auto it = std::lower_bound(frameIds_.begin(), frameIds_.end(), canId,
        [](const auto& entry, std::uint32_t id) { return entry.first < id; });
    for (; it != frameIds_.end() && it->first == canId; ++it)
        found.push_back(it->second);
    return found;
}

SDBSignal* SDBNetwork::findSignal(std::string_view name) const
{
    buildNameIndex();
    // The search must use the same ordering as the sort in buildNameIndex(), or the binary search
    // would miss entries.
    auto it = std::lower_bound(signalNames_.begin(), signalNames_.end(), name,
        [](const auto& entry, std::string_view n) { return NoCaseLess()(entry.first, n); });
    return (it != signalNames_.end() && equalsNoCase(it->first, name)) ? it->second : nullptr;
}

vork::RCPtr<SDBNode> SDBNetwork::nodeAt(int index) const
{
    return itemAt(nodes_, index);
}

// Letter case counts here, unlike for signals: "ECU" and "ecu" are two nodes.
SDBNode* SDBNetwork::findNode(std::string_view name) const
{
    for (const auto& node : nodes_) {
        if (node->name_ == name)
            return node.get();
    }
    return nullptr;
}

SDBNode* SDBNetwork::nodeFor(const std::string& name)
{
    if (SDBNode* node = findNode(name))
        return node;
    // Growing the vector moves only the counted pointers, so node pointers returned earlier stay
    // valid.
    nodes_.push_back(vork::RCPtr<SDBNode>(new SDBNode(name)));
    return nodes_.back().get();
}

// Creates the node if needed and returns early when the frame is already in its list, so a
// repeated call adds no duplicate. Only the node link changes; the frame's transmitter_ text is
// left alone.
void SDBNetwork::setTransmitter(SDBFrame* frame, const std::string& nodeName)
{
    SDBNode* node = nodeFor(nodeName);
    for (const auto& f : node->frames_) {
        if (f.get() == frame)
            return;
    }
    // Leaving the old node's list may drop a reference, so the frame is held until the new list
    // has it.
    vork::RCPtr<SDBFrame> keep(frame);
    // A message is in one node's list at most: the one it remembers.
    for (auto& other : nodes_) {
        if (other.get() == frame->node_) {
            eraseFromList(other->frames_, frame);
            break;
        }
    }
    node->frames_.push_back(keep);
    frame->node_ = node;
}

// --- SignalDatabase

SignalDatabase::~SignalDatabase()
{
    // Networks can outlive the database through references held elsewhere, so their back pointers
    // are cleared.
    for (auto& network : networks_)
        network->database_ = nullptr;
}

int SignalDatabase::selectionState() const
{
    return combinedSelectionState(networks_);
}

// The database has no flag of its own; its state is derived from the networks.
void SignalDatabase::setSelected(bool selected)
{
    for (std::size_t i = 0; i < networks_.size(); ++i)
        networks_[i]->setSelected(selected);
}

vork::RCPtr<SDBNetwork> SignalDatabase::networkAt(int index) const
{
    return itemAt(networks_, index);
}

// The map's comparator ignores letter case, so the range covers every spelling of the name. The
// returned pointers own nothing.
std::vector<SDBNetwork*> SignalDatabase::findNetworks(std::string_view name) const
{
    std::vector<SDBNetwork*> found;
    auto [first, last] = networkNames_.equal_range(name);
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

std::shared_ptr<AttributeDefinition> SignalDatabase::findAttributeDefinition(std::string_view name) const
{
    auto it = definitions_.find(name);
    return it == definitions_.end() ? nullptr : it->second;
}

std::shared_ptr<AttributeDefinition> SignalDatabase::addAttributeDefinition(const AttributeDefinition& definition)
{
    auto it = definitions_.find(definition.name);
    // An existing definition is overwritten in place, so attribute values that share it see the
    // new fields, and its address, by which setAttribute() and removeAttribute() match, stays the
    // same.
    if (it != definitions_.end()) {
        *it->second = definition;
        return it->second;
    }
    auto made = std::make_shared<AttributeDefinition>(definition);
    definitions_.emplace(definition.name, made);
    return made;
}

// Duplicates are all updated: each frame with the id in each network, and each signal in it with
// that exact spelling. The record is written directly because no index depends on the value type.
void SignalDatabase::setSignalValueType(std::uint32_t canId, std::string_view signalName, std::int32_t valueType)
{
    for (auto& network : networks_) {
        for (SDBFrame* frame : network->framesWithId(canId)) {
            for (auto& signal : frame->signals_) {
                if (signal->record_.name == signalName)
                    signal->record_.valueType = valueType;
            }
        }
    }
}

} // namespace sdbapi
