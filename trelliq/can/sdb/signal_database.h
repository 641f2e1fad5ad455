// The program's in-memory CAN signal database: networks, transmitting nodes, messages and signals
// with attribute definitions and values, as the DBC reader fills it and the imports read it. Texts
// are narrow bytes exactly as they stood in the file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vork/signals/refcount.h"

namespace sdbapi {

/// Case-insensitive order of ASCII letters, as the name indexes compare names.
struct NoCaseLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};
bool equalsNoCase(std::string_view a, std::string_view b) noexcept;

enum class ObjectType : std::uint32_t { Network = 0, Signal = 2, Message = 3, Node = 4 };
enum class ValueType : std::uint32_t { Int = 0, Float = 1, String = 2, Enum = 3 };

/// An attribute number: the integer for INT definitions, the double for FLOAT ones.
struct AttributeNumber
{
    std::int64_t integer = 0;
    double real = 0;
};

struct AttributeDefinition
{
    std::string name;
    ObjectType objectType = ObjectType::Network;
    ValueType valueType = ValueType::Int;
    std::string defaultText;
    AttributeNumber defaultNumber;
    std::vector<std::string> enumTexts;
    AttributeNumber minimum;
    AttributeNumber maximum;
};

struct AttributeValue
{
    std::shared_ptr<const AttributeDefinition> definition;
    std::string text; ///< STRING and ENUM values
    AttributeNumber number; ///< INT and FLOAT values
};

struct ValueDescription
{
    std::int32_t value = 0;
    std::string text;
};

struct SignalRecord
{
    std::string name;
    std::int32_t startBit = 0; ///< as in the file: big endian names the most significant bit
    std::int32_t bitLength = 0;
    bool bigEndian = true;
    bool isSigned = false;
    double factor = 1.0;
    double offset = 0;
    double minimum = 0;
    double maximum = 0;
    double startValue = 0;
    bool hasStartValue = false;
    std::string unit;
    std::string comment;
    std::vector<ValueDescription> valueTable;
    std::int32_t valueType = 0; ///< 0 integer, 1 float, 2 double
    bool isMultiplexor = false;
    bool isMultiplexed = false;
    std::int32_t multiplexValue = 0;
};

class SignalDatabase;
class SDBNetwork;
class SDBFrame;
class SDBSignal;
class SDBNode;

/// Selection states.
enum : int { kNoneSelected = 0, kAllSelected = 1, kPartlySelected = 2 };

class SDBObject : public vork::RCObject
{
public:
    ~SDBObject() override;
    virtual std::string name() const = 0;
    virtual int selectionState() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual void removeAttribute(const AttributeDefinition* definition);
    /// Replaces the entry of the definition, else appends one.
    virtual void setAttribute(const std::shared_ptr<const AttributeDefinition>& definition,
        const AttributeValue& value);
    const std::vector<AttributeValue>& attributes() const;
    /// The entry of a definition name, or null.
    const AttributeValue* findAttribute(std::string_view definitionName) const;

protected:
    /// Made on the first value: most objects (every signal) have none.
    std::unique_ptr<std::vector<AttributeValue>> attributes_;
};

class SDBSignal final : public SDBObject
{
public:
    ~SDBSignal() override;
    std::string name() const override { return record_.name; }
    int selectionState() const override { return selected_ ? kAllSelected : kNoneSelected; }
    void setSelected(bool selected) override;
    /// Only "GenSigStartValue" has an effect; nothing is stored in the attribute list.
    void setAttribute(const std::shared_ptr<const AttributeDefinition>& definition,
        const AttributeValue& value) override;

    const SignalRecord& record() const { return record_; }
    /// Copies the record; a new name moves the signal in its message's and network's indexes.
    void setRecord(const SignalRecord& record);
    void setRecord(SignalRecord&& record);
    /// Parts of the record that no index depends on.
    void setValueTable(std::vector<ValueDescription> table) { record_.valueTable = std::move(table); }
    void setComment(std::string text) { record_.comment = std::move(text); }
    SDBFrame* frame() const { return frame_; }
    /// Moves the signal into a message (appended); nothing when it is there already.
    void setFrame(SDBFrame* frame);
    bool isSelected() const { return selected_; }

private:
    friend class SDBFrame;
    friend class SDBNetwork;
    friend class SignalDatabase;
    SDBFrame* frame_ = nullptr;
    SignalRecord record_;
    bool selected_ = true;
};

class SDBFrame final : public SDBObject
{
public:
    ~SDBFrame() override;
    std::string name() const override { return name_; }
    int selectionState() const override;
    void setSelected(bool selected) override;
    /// Stores the value; "GenMsgCycleTime" also sets the cycle time.
    void setAttribute(const std::shared_ptr<const AttributeDefinition>& definition,
        const AttributeValue& value) override;

    SDBNetwork* network() const { return network_; }
    /// Leaves the old network's list and indexes and enters the new one's; nothing when there.
    void setNetwork(SDBNetwork* network);
    void setName(const std::string& name);
    void setCanId(std::uint32_t canId);
    std::uint32_t canId() const { return canId_; } ///< bits 0-28 the id, bit 31 extended
    std::int32_t dlc() const { return dlc_; }
    void setDlc(std::int32_t dlc) { dlc_ = dlc; }
    const std::string& transmitter() const { return transmitter_; }
    void setTransmitter(const std::string& text) { transmitter_ = text; }
    const std::string& comment() const { return comment_; }
    void setComment(const std::string& text) { comment_ = text; }
    std::int32_t cycleTime() const { return cycleTime_; } ///< -1 when none was given
    void setCycleTime(std::int32_t ms) { cycleTime_ = ms; }
    bool isSelected() const { return selected_; }

    int signalCount() const { return static_cast<int>(signals_.size()); }
    /// Null outside the range.
    vork::RCPtr<SDBSignal> signalAt(int index) const;
    /// The first signal of that name in any letter case, or null.
    SDBSignal* findSignal(std::string_view name) const;
    bool anySignalSelected() const;

private:
    friend class SDBSignal;
    friend class SDBNetwork;
    friend class SignalDatabase;
    SDBNetwork* network_ = nullptr;
    std::uint32_t canId_ = 0;
    std::int32_t dlc_ = 0;
    std::string name_;
    std::string transmitter_;
    std::string comment_;
    std::vector<vork::RCPtr<SDBSignal>> signals_;
    bool selected_ = true;
    std::int32_t cycleTime_ = -1;
    SDBNode* node_ = nullptr; ///< the node whose list holds the message
};

class SDBNode final : public SDBObject
{
public:
    explicit SDBNode(std::string name)
        : name_(std::move(name))
    {
    }
    std::string name() const override { return name_; }
    int selectionState() const override;
    void setSelected(bool selected) override;
    int frameCount() const { return static_cast<int>(frames_.size()); }
    vork::RCPtr<SDBFrame> frameAt(int index) const;

private:
    friend class SDBNetwork;
    std::string name_;
    bool selected_ = true;
    std::vector<vork::RCPtr<SDBFrame>> frames_;
};

class SDBNetwork final : public SDBObject
{
public:
    explicit SDBNetwork(std::string name = std::string())
        : name_(std::move(name))
    {
    }
    ~SDBNetwork() override;
    std::string name() const override { return name_; }
    int selectionState() const override;
    void setSelected(bool selected) override;

    SignalDatabase* database() const { return database_; }
    /// Leaves the previous database and is appended to this one (null: none).
    void setDatabase(SignalDatabase* database);
    void setName(const std::string& name);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    vork::RCPtr<SDBFrame> frameAt(int index) const;
    /// The message attached first with that CAN id word, or null.
    SDBFrame* findFrameById(std::uint32_t canId) const;
    /// The first signal of the network with that name in any letter case, or null.
    SDBSignal* findSignal(std::string_view name) const;

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    vork::RCPtr<SDBNode> nodeAt(int index) const;
    /// The node of exactly that name, or null.
    SDBNode* findNode(std::string_view name) const;
    /// The node of exactly that name, created and appended when there is none.
    SDBNode* nodeFor(const std::string& name);
    /// Links the message to the node of that name, taking it out of every other node.
    void setTransmitter(SDBFrame* frame, const std::string& nodeName);
    bool anySelected() const { return anySelected_; }

private:
    friend class SDBFrame;
    friend class SDBSignal;
    friend class SignalDatabase;
    bool anyFrameSelected() const;
    /// The indexes are sorted copies made on the first lookup after a change (equal keys in list
    /// order), so reading a large file builds no tree node per signal.
    void invalidateIndexes()
    {
        idIndexValid_ = false;
        nameIndexValid_ = false;
    }
    void buildIdIndex() const;
    void buildNameIndex() const;
    std::vector<SDBFrame*> framesWithId(std::uint32_t canId) const;

    SignalDatabase* database_ = nullptr;
    std::string name_;
    std::vector<vork::RCPtr<SDBFrame>> frames_;
    std::vector<vork::RCPtr<SDBNode>> nodes_;
    bool anySelected_ = true;
    mutable bool idIndexValid_ = false;
    mutable bool nameIndexValid_ = false;
    mutable std::vector<std::pair<std::uint32_t, SDBFrame*>> frameIds_;
    mutable std::vector<std::pair<std::string_view, SDBSignal*>> signalNames_;
};

class SignalDatabase final : public SDBObject
{
public:
    ~SignalDatabase() override;
    std::string name() const override { return std::string(); }
    int selectionState() const override;
    void setSelected(bool selected) override;

    int networkCount() const { return static_cast<int>(networks_.size()); }
    vork::RCPtr<SDBNetwork> networkAt(int index) const;
    /// Networks of that name in any letter case, in attachment order.
    std::vector<SDBNetwork*> findNetworks(std::string_view name) const;
    const std::string& networkComment() const { return networkComment_; }
    void setNetworkComment(const std::string& text) { networkComment_ = text; }

    /// The definition of exactly that name, or null.
    std::shared_ptr<AttributeDefinition> findAttributeDefinition(std::string_view name) const;
    /// Inserts it, or overwrites every field of the definition of the same name.
    std::shared_ptr<AttributeDefinition> addAttributeDefinition(const AttributeDefinition& definition);
    /// In every network and message with that CAN id word, sets the value type of each signal of
    /// exactly that name.
    void setSignalValueType(std::uint32_t canId, std::string_view signalName, std::int32_t valueType);

private:
    friend class SDBNetwork;
    std::vector<vork::RCPtr<SDBNetwork>> networks_;
    std::multimap<std::string_view, SDBNetwork*, NoCaseLess> networkNames_;
    std::string networkComment_;
    std::map<std::string, std::shared_ptr<AttributeDefinition>, std::less<>> definitions_;
};

/// Combines child states: none -> 0; a child in 2 -> 2; all 1 -> 1; all 0 -> 0; else 2.
template <class Range> int combinedSelectionState(const Range& children)
{
    bool any = false;
    int state = kNoneSelected;
    for (const auto& child : children) {
        const int s = child->selectionState();
        if (s == kPartlySelected)
            return kPartlySelected;
        if (!any) {
            state = s;
            any = true;
        } else if (s != state) {
            return kPartlySelected;
        }
    }
    return state;
}

} // namespace sdbapi
