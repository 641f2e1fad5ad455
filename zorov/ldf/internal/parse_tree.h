// The parse tree of one LDF file: a root for the file, one element per section and definition, list
// objects for every repeated part, and leaves for values. Names are identifiers that point at symbol
// records. Every class carries the same seven operations: Print, destructor, Visit, Check, Write,
// WriteSecond and Report (in this order).
#pragma once

#include "zorov/ldf/internal/name_entry.h"
#include "zorov/ldf/internal/node_pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zorov_ldf {

class VGNode;
class VNT_INNER_Signal_groups_def;
/// What is known of one name: filled by the checks and the writer.
struct Symbol
{
    /// The name, kept by the run's entry of it.
    const std::string& name() const { return entry->text; }
    std::vector<Symbol*> associated; ///< subscribers of a signal, frames of a sporadic or event frame
    int size = 1; ///< bits
    int initValue = 0;
    std::vector<int> byteValues;
    int messageId = 0;
    int frameLength = -1; ///< bytes; -1 until a frame definition sets it
    Symbol* publisher = nullptr;
    Symbol* containingFrame = nullptr;
    VNT_INNER_Signal_groups_def* signalGroup = nullptr;
    NameEntry* entry = nullptr; ///< the run's record of this name: its symbol in each identifier set
};

/// The elements of a list in file order. The parser makes a list from its last element and puts
/// each earlier one in front, so the elements are kept in reverse and read backwards.
template <class T> class FrontList
{
public:
    using Items = std::vector<std::unique_ptr<T>>;
    void push_front(std::unique_ptr<T> element) { mReversed.push_back(std::move(element)); }
    typename Items::const_reverse_iterator begin() const { return mReversed.rbegin(); }
    typename Items::const_reverse_iterator end() const { return mReversed.rend(); }
    std::size_t size() const { return mReversed.size(); }
    bool empty() const { return mReversed.empty(); }
    /// Hands each element to visit in file order and destroys it right after; the list is empty
    /// afterwards.
    template <class Visit> void consume(Visit visit)
    {
        for (auto it = mReversed.rbegin(); it != mReversed.rend(); ++it) {
            if (*it)
                visit(**it);
            it->reset();
        }
        Items().swap(mReversed);
    }

private:
    Items mReversed;
};

/// Called by Visit for a node and its parent.
using VisitCallback = void (*)(VGNode* node, VGNode* parent);

/// The indented text of Print.
class TreeDump
{
public:
    void line(int depth, const std::string& first, const std::string& second = {});
    const std::string& text() const { return mText; }

private:
    std::string mText;
};

class VGNode
{
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    virtual void Print(TreeDump& out, int depth) const = 0;
    virtual ~VGNode() = default;
    /// Calls callback(this, parent), then visits each present child.
    virtual void Visit(VisitCallback callback, VGNode* parent);
    /// Visit for the passes: children of a leaf type (whose pass operations do nothing) are left
    /// out.
    virtual void PassVisit(VisitCallback callback, VGNode* parent) { callback(this, parent); }
    /// First pass: semantic checks and name binding.
    virtual void Check(VGNode* parent);
    /// Second pass: hands the element to the run's writer.
    virtual void Write(VGNode* parent);
    /// Third pass (frames only).
    virtual void WriteSecond(VGNode* parent);
    /// Writes the text of a numbered finding to the message log.
    virtual void Report(int code);

protected:
    VGNode() = default;
};

/// The node as T when it is one (T is a final class: a type comparison, no search).
template <class T> T* nodeAs(VGNode* node)
{
    static_assert(std::is_final_v<T>);
    return node && typeid(*node) == typeid(T) ? static_cast<T*>(node) : nullptr;
}

// ---- leaves

/// An integer. Most are small: a node holds only the value, and the few beyond the 32-bit range
/// keep their range and their value as a real in a table of the run (so a node is 16 bytes).
class VGInt final : public VGNode
{
public:
    /// How much of a written integer the value holds.
    enum Range : unsigned char {
        kFits32, ///< a signed 32-bit number (a hexadecimal one: up to 32 bits)
        kFits64, ///< only a 64-bit number
        kTooLarge, ///< not even that: the value is cut
    };
    explicit VGInt(std::int64_t v);
    VGInt(std::int64_t v, Range r, double asReal);
    ~VGInt() override;
    void Print(TreeDump& out, int depth) const override;
    /// The low 32 bits as a signed number.
    int low() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
    Range range() const;
    /// The number as a real: exact as written also beyond the 32-bit range.
    double asReal() const;
    std::int64_t value;
};

class VGReal final : public VGNode
{
public:
    explicit VGReal(double v)
        : value(v)
    {
    }
    void Print(TreeDump& out, int depth) const override;
    double value;
};

class VGIntegerOrReal final : public VGNode
{
public:
    explicit VGIntegerOrReal(double v)
        : value(v)
    {
    }
    void Print(TreeDump& out, int depth) const override;
    double value;
};

class VGString final : public VGNode
{
public:
    explicit VGString(std::string t)
        : text(std::move(t))
    {
    }
    void Print(TreeDump& out, int depth) const override;
    std::string text;
};

/// A node's protocol: a number and its text.
class VGStringOrFloat final : public VGNode
{
public:
    VGStringOrFloat(float n, std::string t)
        : number(n)
        , text(std::move(t))
    {
    }
    void Print(TreeDump&, int) const override { }
    float number;
    std::string text;
};

class VGFrameBytes final : public VGNode
{
public:
    void Print(TreeDump& out, int depth) const override;
    std::array<int, 8> bytes {};
};

/// A name. Its symbol is made when it is first needed: most names only refer to a symbol that a
/// set already holds.
class VGIdentifier final : public VGNode
{
public:
    explicit VGIdentifier(Symbol* s);
    explicit VGIdentifier(NameEntry& e)
        : entry(&e)
    {
    }
    /// The identifier of a name with the symbol a pass bound it to before (null: none yet).
    VGIdentifier(NameEntry& e, Symbol* bound)
        : entry(&e)
        , mSymbol(bound)
    {
    }
    /// The symbol bound so far, without making one.
    Symbol* boundSymbol() const { return mSymbol; }
    void Print(TreeDump& out, int depth) const override;
    const std::string& name() const;
    /// The run's record of the name.
    NameEntry& nameEntry() const { return *entry; }
    /// The identifier's symbol: its own until it is bound, then the one of the set.
    Symbol* symbol() const;

    /// The symbol of this name in the set of kind, or null.
    Symbol* Find(int kind) const;
    bool Exists(int kind) const { return Find(kind) != nullptr; }
    /// Enters this identifier's symbol into the set of kind, or takes the symbol already there.
    void Bind(int kind);
    /// Reports an undefined name (format holds one %s for it), then binds.
    void Lookup(int kind, const char* format);

private:
    /// Lookup's report and binding of a name not in the set.
    [[gnu::noinline]] void reportUndefined(int kind, const char* format);

    NameEntry* entry;
    mutable Symbol* mSymbol = nullptr;
};

class VGJ2602_frame_factors final : public VGNode
{
public:
    VGJ2602_frame_factors(double bits, double percent)
        : bitLength(bits)
        , tolerance(percent)
    {
    }
    void Print(TreeDump&, int) const override { }
    double bitLength;
    double tolerance;
};

class VGProduct_id final : public VGNode
{
public:
    void Print(TreeDump& out, int depth) const override;
    void Visit(VisitCallback callback, VGNode* parent) override;
    void PassVisit(VisitCallback callback, VGNode* parent) override;
    std::unique_ptr<VGInt> supplier, function, variant;
};

// ---- list bases

class VGNodeList : public VGNode
{
public:
    void Print(TreeDump& out, int depth) const override;
    void Visit(VisitCallback callback, VGNode* parent) override;
    void PassVisit(VisitCallback callback, VGNode* parent) override;
    /// PassVisit that destroys each element once it is visited.
    void PassVisitReleasing(VisitCallback callback, VGNode* parent);
    /// Puts element in front; an absent element is ignored.
    void InsertFront(std::unique_ptr<VGNode> element);
    const char* caption;
    FrontList<VGNode> elements;

protected:
    VGNodeList(const char* text, std::unique_ptr<VGNode> first);
};

class VGIdentifierList : public VGNode
{
public:
    void Print(TreeDump& out, int depth) const override;
    void Visit(VisitCallback callback, VGNode* parent) override;
    void PassVisit(VisitCallback callback, VGNode* parent) override;
    /// Puts element in front; an absent element is kept as an empty entry.
    void InsertFront(std::unique_ptr<VGIdentifier> element);
    const char* caption;
    FrontList<VGIdentifier> elements;

protected:
    VGIdentifierList(const char* text, std::unique_ptr<VGIdentifier> first);
};

#define LDF_IDENTIFIER_LIST(Name, Caption, ...)                                                              \
    class Name final : public VGIdentifierList                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(std::unique_ptr<VGIdentifier> first)                                                   \
            : VGIdentifierList(Caption, std::move(first))                                                    \
        {                                                                                                    \
        }                                                                                                    \
        __VA_ARGS__                                                                                          \
    };
#define LDF_NODE_LIST(Name, Caption, ...)                                                                    \
    class Name final : public VGNodeList                                                                     \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(std::unique_ptr<VGNode> first)                                                         \
            : VGNodeList(Caption, std::move(first))                                                          \
        {                                                                                                    \
        }                                                                                                    \
        __VA_ARGS__                                                                                          \
    };

LDF_IDENTIFIER_LIST(VGNodeNameList, "Node names", void Write(VGNode* parent) override;)
LDF_IDENTIFIER_LIST(VGSubscribed_byList, "Subscribed-by List", void Write(VGNode* parent) override;)
LDF_IDENTIFIER_LIST(VGFault_state_signals_defList, "Fault state signals definitions")
LDF_IDENTIFIER_LIST(VGFrameNameList, "Frame names")
LDF_IDENTIFIER_LIST(VGSignal_or_group_nameList, "Signal or group_names")

LDF_NODE_LIST(VGSignal_defsList, "Signal Definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(
    VGSignal_byte_array_defList, "Signal Byte Array definitions", void Write(VGNode* parent) override;)
LDF_NODE_LIST(VGDynamic_frame_ids_defList, "Dynamic ids definitions")
LDF_NODE_LIST(VGFrame_defList, "Frame Definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGSignal_name_and_signal_offsetList, "Signal names and offset Lists")
LDF_NODE_LIST(
    VGSporadic_frame_slots_defList, "Sporadic frame slots definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGSporadic_frames_defList, "Sporadic frame slots definitions")
LDF_NODE_LIST(VGEvent_triggered_frame_defList, "Signal representation definitions",
              void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGDiag_addr_defList, "Signal representation definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGNode_attributes_defList, "Node attributes definitions", void Check(VGNode* parent) override;
              void Report(int code) override;)
LDF_NODE_LIST(VGConfigurable_frames_defList, "Node attributes definitions")
LDF_NODE_LIST(
    VGNode_node_composition_defList, "Node composition definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGNode_composite_node_defList, "Composite node definitions")
LDF_NODE_LIST(VGNode_functional_node_defList, "Functional node definitions")
LDF_NODE_LIST(VGSchedule_table_defList, "Schedule Table Definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGPID_List, "PID definitions")
LDF_NODE_LIST(VGSignal_groups_defList, "Signal groups definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGSignal_name_and_group_offsetList, "Signal names and groups offsets")
LDF_NODE_LIST(
    VGSignal_encoding_type_defList, "Signal encoding type definitions", void Check(VGNode* parent) override;)
LDF_NODE_LIST(VGLogical_value_or_physical_rangeList, "Logical values or physical_ranges")
LDF_NODE_LIST(VGSignal_representation_defList, "Signal representation definitions",
              void Check(VGNode* parent) override;)

#undef LDF_IDENTIFIER_LIST
#undef LDF_NODE_LIST

// ---- elements

/// Base of the element classes: their members, in order, for Visit and Print.
/// Node types without children whose pass operations are those of VGNode (they do nothing).
template <class T>
constexpr bool kLeafType
    = std::is_same_v<T,
          VGInt> || std::is_same_v<T, VGReal> || std::is_same_v<T, VGIntegerOrReal> || std::is_same_v<T, VGString> || std::is_same_v<T, VGStringOrFloat> || std::is_same_v<T, VGFrameBytes> || std::is_same_v<T, VGIdentifier> || std::is_same_v<T, VGJ2602_frame_factors>;

class VGElement : public VGNode
{
public:
    struct Member
    {
        const char* caption;
        VGNode* node;
        bool leaf; ///< of a leaf type: the passes do nothing with it
    };
    struct Members
    {
        std::array<Member, 26> items; ///< the first count are set
        int count = 0;
        template <class T> Members& add(const char* caption, T* node)
        {
            items[count++] = { caption, node, kLeafType<std::remove_cv_t<T>> };
            return *this;
        }
    };

    void Print(TreeDump& out, int depth) const override;
    void Visit(VisitCallback callback, VGNode* parent) override;
    void PassVisit(VisitCallback callback, VGNode* parent) override;

protected:
    virtual const char* className() const = 0;
    virtual Members members() const = 0;
    /// Whether Print leaves out absent members.
    virtual bool printSkipsAbsent() const { return false; }
};

class VNT_Node_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> master;
    std::unique_ptr<VGIntegerOrReal> timeBase, jitter;
    std::unique_ptr<VGNodeNameList> slaves;
    std::unique_ptr<VGJ2602_frame_factors> factors;

protected:
    const char* className() const override { return "VNT_Node_def"; }
    Members members() const override;
};

class VNT_INNER_configuration_nodes final : public VGElement
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGNode_composite_node_defList> compositeNodes;

protected:
    const char* className() const override { return "VNT_INNER_configuration_nodes"; }
    Members members() const override;
};

class VNT_INNER_composite_nodes final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGNode_functional_node_defList> logicalNodes;

protected:
    const char* className() const override { return "VNT_INNER_composite_nodes"; }
    Members members() const override;
};

class VNT_INNER_Diag_addr_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> node;
    std::unique_ptr<VGInt> address;

protected:
    const char* className() const override { return "VNT_INNER_Diag_addr_def"; }
    Members members() const override;
    bool printSkipsAbsent() const override { return true; }
};

class VNT_INNER_signal_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGInt> size;
    std::unique_ptr<VGInt> initValue; ///< none for a byte-array signal
    std::unique_ptr<VGIdentifier> publisher;
    std::unique_ptr<VGSubscribed_byList> subscribers;
    std::unique_ptr<VGSignal_byte_array_defList> initBytes; ///< none for a scalar signal

protected:
    const char* className() const override { return "VNT_INNER_signal_def"; }
    Members members() const override;
};

class VNT_INNER_dynamic_frame_ids final : public VGElement
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGDynamic_frame_ids_defList> ids;

protected:
    const char* className() const override { return "VNT_INNER_dynamic_frame_ids"; }
    Members members() const override;
};

class VNT_INNER_Frame_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void WriteSecond(VGNode* parent) override;
    void Report(int code) override;
    /// The given size, else the size that the identifier implies.
    int frameSize() const;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGInt> id;
    std::unique_ptr<VGIdentifier> publisher;
    std::unique_ptr<VGInt> size;
    std::unique_ptr<VGSignal_name_and_signal_offsetList> signals;

protected:
    const char* className() const override { return "VNT_INNER_Frame_def"; }
    Members members() const override;
};

class VNT_INNER_signal_name_and_signal_offset final : public VGElement
{
public:
    /// Its members are leaves: the callback is all a pass visit does.
    void PassVisit(VisitCallback callback, VGNode* parent) override { callback(this, parent); }
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> signal;
    std::unique_ptr<VGInt> offset;

protected:
    const char* className() const override { return "VNT_INNER_signal_name_and_signal_offset"; }
    Members members() const override;
};

class VNT_INNER_sporadic_frames final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGSporadic_frames_defList> frames;

protected:
    const char* className() const override { return "VNT_INNER_sporadic_frames"; }
    Members members() const override;
};

class VNT_INNER_Event_triggered_frame_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGIdentifier> collisionTable;
    std::unique_ptr<VGInt> id;
    std::unique_ptr<VGFrameNameList> frames;
    std::unique_ptr<VGInt> length; ///< set by the check pass

protected:
    const char* className() const override { return "VNT_INNER_Event_triggered_frame_def"; }
    Members members() const override;
    bool printSkipsAbsent() const override { return true; }
};

class VNT_Diag_frame_def final : public VGElement
{
public:
    void Print(TreeDump& out, int depth) const override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> masterReq, slaveResp;

protected:
    const char* className() const override { return "VNT_Diag_frame_def"; }
    Members members() const override;
};

class VNT_INNER_configurable_frames final : public VGElement
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> frame;
    std::unique_ptr<VGInt> id;
    int idMissing = 0;

protected:
    const char* className() const override { return "VNT_INNER_configurable_frames"; }
    Members members() const override;
};

class VNT_INNER_node_attributes final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> node;
    std::unique_ptr<VGStringOrFloat> protocol;
    std::unique_ptr<VGInt> configuredNad;
    std::unique_ptr<VGProduct_id> productId;
    std::unique_ptr<VGIdentifier> responseError;
    std::unique_ptr<VGFault_state_signals_defList> faultStateSignals;
    std::unique_ptr<VGIntegerOrReal> p2Min, stMin;
    std::unique_ptr<VGConfigurable_frames_defList> configurableFrames;
    std::unique_ptr<VGIntegerOrReal> responseTolerance;
    std::unique_ptr<VGInt> wakeupTime, poweronTime, initialNad;
    std::unique_ptr<VGIntegerOrReal> nAsTimeout, nCrTimeout;

protected:
    const char* className() const override { return "VNT_INNER_node_attributes_def"; }
    Members members() const override;
};

class VGSchedtab_command_List;

class VNT_INNER_Schedule_table_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGSchedtab_command_List> commands;
    int mark = 0; ///< 0 plain frames only, 1 a diagnostic command last, 2 another command last
    bool noOutput = false; ///< set by the check pass: the table names sporadic or event frames

protected:
    const char* className() const override { return "VNT_INNER_Schedule_table_def"; }
    Members members() const override;
};

/// Base of the schedule commands: the command text and the delay.
class VGScheduleCommand : public VGElement
{
public:
    std::unique_ptr<VGString> command;
    std::unique_ptr<VGIntegerOrReal> delay;
};

/// A frame and its delay. Held in its table's command list, not as a node of its own: nearly every
/// command of a table is one.
class VNT_INNER_frame_name_and_frame_time final : public VGElement
{
public:
    VNT_INNER_frame_name_and_frame_time(const VGIdentifier& f, double d)
        : frame(f)
        , delay(d)
    {
    }
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    VGIdentifier frame;
    VGIntegerOrReal delay;

protected:
    const char* className() const override { return "VNT_INNER_frame_name_and_frame_time"; }
    Members members() const override;
};

/// The commands of a schedule table. Frame entries are held in the list; every other command is a
/// node it owns. Made like the other lists (from the last command, each earlier one put in front),
/// so the commands are kept in reverse.
class VGSchedtab_command_List final : public VGNode
{
public:
    static constexpr const char* caption = "Schedtab commands";
    /// The list of one command; an absent one is ignored. A frame entry node is taken in and
    /// destroyed.
    explicit VGSchedtab_command_List(std::unique_ptr<VGNode> first);
    /// The list of commands given in file order (the frame entries with a null node): each
    /// command's node, and the frame entries in their order.
    VGSchedtab_command_List(std::vector<std::unique_ptr<VGNode>> commands,
        std::vector<VNT_INNER_frame_name_and_frame_time> frameEntries);
    void Print(TreeDump& out, int depth) const override;
    void Visit(VisitCallback callback, VGNode* parent) override;
    void PassVisit(VisitCallback callback, VGNode* parent) override;
    /// Puts a command in front; an absent one is ignored, a frame entry node is taken in.
    void InsertFront(std::unique_ptr<VGNode> command);
    std::size_t size() const { return mCommands.size(); }
    /// Calls visit(command) for each command in file order.
    template <class Visit> void forEach(Visit visit) { visitAll(*this, visit); }
    template <class Visit> void forEach(Visit visit) const { visitAll(*this, visit); }
    /// Calls visit(entry) for each frame entry in file order.
    template <class Visit> void forEachFrameEntry(Visit visit)
    {
        for (std::size_t i = mFrames.size(); i-- > 0;)
            visit(mFrames[i]);
    }

private:
    template <class Self, class Visit> static void visitAll(Self& self, Visit& visit)
    {
        std::size_t frame = self.mFrames.size();
        for (std::size_t i = self.mCommands.size(); i-- > 0;) {
            if (self.mCommands[i])
                visit(*self.mCommands[i]);
            else
                visit(self.mFrames[--frame]);
        }
    }
    // Both in reverse; a null node stands for the next frame entry.
    std::vector<std::unique_ptr<VGNode>> mCommands;
    std::vector<VNT_INNER_frame_name_and_frame_time> mFrames;
};

class VNT_INNER_schedtab_diag_com final : public VGScheduleCommand
{
public:
    void Write(VGNode* parent) override;
    int frameId = 0;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_diag_com"; }
    Members members() const override;
};

class VNT_INNER_schedtab_AssignOrUnassignFrameId_com final : public VGScheduleCommand
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> node, frame;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_AssignOrUnassignFrameId_com"; }
    Members members() const override;
};

class VNT_INNER_schedtab_assignNAD_com final : public VGScheduleCommand
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGInt> initialNad, supplier, function, newNad;
    std::unique_ptr<VGIdentifier> node;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_assignNAD_com"; }
    Members members() const override;
};

class VNT_INNER_schedtab_FreeFormat_com final : public VGScheduleCommand
{
public:
    void Write(VGNode* parent) override;
    std::unique_ptr<VGFrameBytes> data;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_FreeFormat_com"; }
    Members members() const override;
};

class VNT_INNER_schedtab_SaveConfiguration final : public VGScheduleCommand
{
public:
    void Print(TreeDump&, int) const override { }
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> node;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_SaveConfiguration"; }
    Members members() const override;
};

class VNT_INNER_schedtab_ConditionalChangeNAD final : public VGScheduleCommand
{
public:
    void Print(TreeDump&, int) const override { }
    void Write(VGNode* parent) override;
    std::array<std::unique_ptr<VGInt>, 6> values; ///< NAD, identifier, byte, mask, invert, new NAD

protected:
    const char* className() const override { return "VNT_INNER_schedtab_ConditionalChangeNAD"; }
    Members members() const override;
};

class VNT_INNER_schedtab_DataDump final : public VGScheduleCommand
{
public:
    void Print(TreeDump&, int) const override { }
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> node;
    std::array<std::unique_ptr<VGInt>, 5> values;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_DataDump"; }
    Members members() const override;
};

class VNT_INNER_schedtab_AssignFrameIdRange final : public VGScheduleCommand
{
public:
    void Print(TreeDump&, int) const override { }
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> node;
    std::unique_ptr<VGInt> startIndex;
    std::unique_ptr<VGPID_List> pids;

protected:
    const char* className() const override { return "VNT_INNER_schedtab_AssignFrameIdRange"; }
    Members members() const override;
};

/// Records in chunks of the node chunks' size, taken from the heap as node chunks are: growing
/// copies nothing, and the chunks a pass is done with go back to the heap whole, for what the writer
/// makes next (as the tree's node chunks do).
template <class T> class RecordChunks
{
public:
    static constexpr std::size_t kPerChunk = kRecordChunkBytes / sizeof(T);
    RecordChunks() = default;
    RecordChunks(const RecordChunks&) = delete;
    RecordChunks& operator=(const RecordChunks&) = delete;
    ~RecordChunks()
    {
        for (std::size_t chunk = mReleased; chunk < mChunks.size(); ++chunk)
            release(chunk);
    }
    void push_back(T record)
    {
        if (mNext == mChunkEnd)
            addChunk();
        new (mNext) T(std::move(record));
        ++mNext;
        ++mSize;
    }
    T& operator[](std::size_t index) { return mChunks[index / kPerChunk][index % kPerChunk]; }
    const T& operator[](std::size_t index) const { return mChunks[index / kPerChunk][index % kPerChunk]; }
    std::size_t size() const { return mSize; }
    /// visit(record) for the records from first to before end, in order, a chunk at a time.
    template <class Visit> void forEach(std::size_t first, std::size_t end, Visit visit)
    {
        while (first < end) {
            T* chunk = mChunks[first / kPerChunk] + first % kPerChunk;
            const std::size_t count = std::min(end - first, kPerChunk - first % kPerChunk);
            for (std::size_t i = 0; i < count; ++i)
                visit(chunk[i]);
            first += count;
        }
    }
    /// Frees each chunk whose records all stand before end; they are not read again.
    void releaseBefore(std::size_t end)
    {
        for (; mReleased < end / kPerChunk && mReleased < mChunks.size(); ++mReleased)
            release(mReleased);
    }

private:
    [[gnu::noinline]] void addChunk()
    {
        mChunks.reserve(mChunks.size() + 1);
        mChunks.push_back(static_cast<T*>(allocateRecordChunk()));
        mNext = mChunks.back();
        mChunkEnd = mNext + kPerChunk;
    }
    void release(std::size_t chunk)
    {
        T* records = mChunks[chunk];
        const std::size_t count = std::min(kPerChunk, mSize - chunk * kPerChunk);
        for (std::size_t i = 0; i < count; ++i)
            records[i].~T();
        freeRecordChunk(records);
        mChunks[chunk] = nullptr;
    }

    std::vector<T*> mChunks;
    T* mNext = nullptr; ///< where the next record goes in the last chunk
    T* mChunkEnd = nullptr;
    std::size_t mSize = 0;
    std::size_t mReleased = 0; ///< chunks freed, from the first
};

/// The signals section without a node per signal: a scalar signal is a record of its name, size,
/// initial value and publisher, with its subscribers beside it; a byte array signal keeps its node.
/// The passes give it the signal checks and writes in file order.
class VGSignalRecords final : public VGNode
{
public:
    struct Subscriber
    {
        NameEntry* name;
        Symbol* symbol; ///< bound by the check pass
    };
    struct Signal
    {
        NameEntry* name = nullptr;
        NameEntry* publisher = nullptr;
        std::int32_t size = 0;
        std::int32_t initValue = 0;
        std::uint32_t first = 0; ///< its subscribers in subscribers
        std::uint32_t count = 0;
        std::unique_ptr<VNT_INNER_signal_def> node; ///< a byte array signal, which the records do not hold
    };
    void Print(TreeDump& out, int depth) const override;
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    RecordChunks<Signal> signals;
    RecordChunks<Subscriber> subscribers;
};

/// The schedule tables section without a node per entry: a table of frame entries only keeps its
/// entries here, each a name and a delay; a table with any other command keeps its commands' nodes.
/// The passes give it the table checks and writes in file order.
class VGScheduleTableRecords final : public VGNode
{
public:
    struct Entry
    {
        NameEntry* frame;
        Symbol* symbol; ///< bound by the check pass
        double delay;
    };
    struct Table
    {
        std::unique_ptr<VNT_INNER_Schedule_table_def> node; ///< its commands null when entries hold them
        std::size_t first = 0; ///< its entries in entries
        std::size_t count = 0;
    };
    void Print(TreeDump& out, int depth) const override;
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    /// The commands of every table, and of those that are written.
    std::size_t commandCount() const;
    std::vector<Table> tables;
    RecordChunks<Entry> entries;
};

class VNT_INNER_Signal_groups_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGInt> size;
    std::unique_ptr<VGSignal_name_and_group_offsetList> signals;

protected:
    const char* className() const override { return "VNT_INNER_Signal_groups_def"; }
    Members members() const override;
};

class VNT_INNER_signal_name_and_group_offset final : public VGElement
{
public:
    /// Its members are leaves: the callback is all a pass visit does.
    void PassVisit(VisitCallback callback, VGNode* parent) override { callback(this, parent); }
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::unique_ptr<VGIdentifier> signal;
    std::unique_ptr<VGInt> offset;

protected:
    const char* className() const override { return "VNT_INNER_signal_name_and_group_offset"; }
    Members members() const override;
};

class VNT_INNER_signal_encoding_type_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> name;
    std::unique_ptr<VGLogical_value_or_physical_rangeList> values;

protected:
    const char* className() const override { return "VNT_INNER_signal_encoding_type_def"; }
    Members members() const override;
};

/// A value and its text, held in its clause: an encoding type may have thousands.
class VNT_logical_value final : public VGElement
{
public:
    /// Its members are leaves: the callback is all a pass visit does.
    void PassVisit(VisitCallback callback, VGNode* parent) override { callback(this, parent); }
    VNT_logical_value(std::int64_t v, std::unique_ptr<VGString> t)
        : value(v)
    {
        if (t)
            text.emplace(std::move(t->text));
    }
    void Write(VGNode* parent) override;
    VGInt value; ///< always within 32 bits
    std::optional<VGString> text;

protected:
    const char* className() const override { return "VNT_logical_value"; }
    Members members() const override;
};

class VNT_physical_range final : public VGElement
{
public:
    /// Its members are leaves: the callback is all a pass visit does.
    void PassVisit(VisitCallback callback, VGNode* parent) override { callback(this, parent); }
    void Write(VGNode* parent) override;
    std::unique_ptr<VGInt> minimum, maximum;
    std::unique_ptr<VGIntegerOrReal> scale, offset;
    std::unique_ptr<VGString> unit;

protected:
    const char* className() const override { return "VNT_physical_range"; }
    Members members() const override;
};

/// One clause of an encoding type; both members absent for "bcd_value" and "ascii_value", which
/// the marker tells apart.
class VNT_INNER_logical_value_or_physical_range final : public VGElement
{
public:
    enum Marker : unsigned char { kNoMarker, kAsciiValue, kBcdValue };
    /// Visits the clause and its value or range, whose members are leaves.
    void PassVisit(VisitCallback callback, VGNode* parent) override
    {
        callback(this, parent);
        if (logical)
            logical->PassVisit(callback, this);
        if (physical)
            physical->PassVisit(callback, this);
    }
    void Write(VGNode* parent) override;
    std::optional<VNT_logical_value> logical;
    std::unique_ptr<VNT_physical_range> physical;
    Marker marker = kNoMarker;

protected:
    const char* className() const override { return "VNT_INNER_logical_value_or_physical_range"; }
    Members members() const override;
    bool printSkipsAbsent() const override { return true; }
};

/// The encoding types section without a node per clause: each clause a record, the texts of the
/// logical values beside them, a physical range kept as its node. The passes give it the checks and
/// writes of the types and their clauses in file order.
class VGEncodingTypeRecords final : public VGNode
{
public:
    static constexpr std::uint32_t kNoText = 0xFFFFFFFF;
    struct Clause
    {
        std::int64_t value; ///< a logical value's number
        std::uint32_t index; ///< a logical value's text in texts, or a range's node in ranges
        VNT_INNER_logical_value_or_physical_range::Marker marker;
        bool physical;
    };
    struct Type
    {
        std::unique_ptr<VNT_INNER_signal_encoding_type_def> node; ///< its values null: clauses hold them
        std::size_t first = 0; ///< its clauses in clauses
        std::size_t count = 0;
    };
    void Print(TreeDump& out, int depth) const override;
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    std::vector<Type> types;
    RecordChunks<Clause> clauses;
    RecordChunks<std::string> texts;
    std::vector<std::unique_ptr<VNT_physical_range>> ranges;
};

class VNT_INNER_Signal_representation_def final : public VGElement
{
public:
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    std::unique_ptr<VGIdentifier> encoding;
    std::unique_ptr<VGIdentifier> first;
    std::unique_ptr<VGSignal_or_group_nameList> more;
    int line = 0; ///< where the statement ends in the file
    std::string refused; ///< the byte array signal a report is about

protected:
    const char* className() const override { return "VNT_INNER_Signal_representation_def"; }
    Members members() const override;
};

/// The representations section without nodes: each representation a record of its encoding type,
/// its line and its signal or group names, which stand beside the records in file order. The passes
/// give it the representation checks and writes in file order.
class VGRepresentationRecords final : public VGNode
{
public:
    struct Representation
    {
        NameEntry* encoding;
        int line; ///< where the statement ends in the file
        std::uint32_t first; ///< its names in names
        std::uint32_t count;
    };
    void Print(TreeDump& out, int depth) const override;
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    RecordChunks<Representation> representations;
    RecordChunks<NameEntry*> names;
};

/// The root: the header and the sections of the file, in the grammar's order whatever their order
/// in the file.
class VNT_LIN_description_file final : public VGElement
{
public:
    void Print(TreeDump& out, int depth) const override;
    void Check(VGNode* parent) override;
    void Write(VGNode* parent) override;
    void Report(int code) override;
    /// The write pass: PassVisit with write, destroying each section, and each element of a list
    /// section, as soon as no later write reads it. The frames stay (the third pass writes them again), the signal groups until the
    /// representations are written.
    void WritePassReleasing(VisitCallback write);
    std::unique_ptr<VGString> protocolVersion, languageVersion;
    std::unique_ptr<VGIntegerOrReal> bitRate;
    std::unique_ptr<VGString> channelName;
    std::unique_ptr<VGString> fileRevision; ///< "LDF_file_revision"
    std::unique_ptr<VGInt> signalByteOrder; ///< 1 little endian, 2 big endian
    std::unique_ptr<VNT_Node_def> nodes;
    std::unique_ptr<VGNode_node_composition_defList> composition;
    std::unique_ptr<VGDiag_addr_defList> diagnosticAddresses;
    std::unique_ptr<VGSignal_defsList> signals;
    std::unique_ptr<VGSignalRecords> signalRecords; ///< the signals when read without their nodes
    std::unique_ptr<VGNode> diagnosticSignals; ///< always none
    std::unique_ptr<VNT_INNER_dynamic_frame_ids> dynamicFrameIds;
    std::unique_ptr<VGFrame_defList> frames;
    std::unique_ptr<VGSporadic_frame_slots_defList> sporadicFrames;
    std::unique_ptr<VGEvent_triggered_frame_defList> eventTriggeredFrames;
    std::unique_ptr<VNT_Diag_frame_def> diagnosticFrames;
    std::unique_ptr<VGNode_attributes_defList> nodeAttributes;
    std::unique_ptr<VGSchedule_table_defList> scheduleTables;
    std::unique_ptr<VGScheduleTableRecords> scheduleRecords; ///< the tables when read without entry nodes
    std::unique_ptr<VGSignal_groups_defList> signalGroups;
    std::unique_ptr<VGSignal_encoding_type_defList> encodingTypes;
    std::unique_ptr<VGEncodingTypeRecords> encodingRecords; ///< the types when read without clause nodes
    std::unique_ptr<VGSignal_representation_defList> representations;
    /// The representations when read without nodes.
    std::unique_ptr<VGRepresentationRecords> representationRecords;

protected:
    const char* className() const override { return "VNT_LIN_description_file"; }
    Members members() const override;
};

// ---- makers that do more than store their members

/// The version rule: two significant digits, "1." and "2." completed to "1.0" and "2.0".
std::string versionTextFromNumber(double value);
/// A version given as a real becomes its text; the real is destroyed.
std::unique_ptr<VGString> LDFVersionTextFromReal(std::unique_ptr<VGReal> real);
/// The node's text read as a number (C strtod); the node is destroyed.
std::unique_ptr<VGReal> LDFRealFromText(std::unique_ptr<VGString> text);
std::unique_ptr<VGStringOrFloat> makeStringOrFloat(double number);
std::unique_ptr<VGStringOrFloat> makeStringOrFloat(const std::string& text);
std::unique_ptr<VGIntegerOrReal> makeIntegerOrReal(std::unique_ptr<VGNode> intOrReal);

/// Size of a frame without a given size, from bits 4 and 5 of its identifier.
int lin1FrameLength(int id);

} // namespace zorov_ldf
