// Plain records of one CAN network database, kept in singly linked lists.
// Field order and widths are part of the library's interface (other record kinds derive from them).
#pragma once

#include <cstdint>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Size of a fixed name: at most 32 characters and a terminator.
inline constexpr int kSigDbNameSize = 33;
/// Longest fixed name.
inline constexpr int kSigDbNameMax = 32;

struct attr;
struct attr_def;
struct cat;
struct rxblk;
struct sigblk;
struct sigtype;
struct siggroupblk;
struct val;
struct valtable;
struct muxor_val_range;

/// Object kinds of attribute definitions.
enum sig_db_obj_t : std::int32_t {
    kObjDatabase = 0,
    kObjNode = 1,
    kObjMessage = 2,
    kObjSignal = 3,
    kObjEnvVar = 4,
    kObjSigType = 5,
    kRelNodeRxSig = 6,
    kRelNodeTxMsg = 7,
    kRelNodeEnvVar = 8,
};

/// Attribute value types.
enum sig_db_data_t : std::int32_t {
    kDtypInt = 0,
    kDtypFloat = 1,
    kDtypString = 2,
    kDtypEnum = 3,
    kDtypHex = 4,
};

/// Signal and signal type flag bits.
enum : std::uint16_t {
    kSigFlagMotorola = 0x1,
    kSigFlagSigned = 0x2,
    kSigFlagMultiplexor = 0x4,
    kSigFlagRanged = 0x8,
};

/// Signal value types.
enum : std::uint32_t {
    kSigValueInteger = 0,
    kSigValueFloat = 1,
    kSigValueDouble = 2,
};

/// Environment variable types.
enum : std::int32_t {
    kEnvVarInt = 0,
    kEnvVarFloat = 1,
    kEnvVarString = 2,
    kEnvVarData = 3,
};

/// An attribute value: a number (INT, FLOAT, HEX, ENUM index) or an owned heap text (STRING).
union sig_db_attr_value_t {
    double number;
    char* text;
};
static_assert(sizeof(sig_db_attr_value_t) == 8);

/// A node (control unit).
struct symblk
{
    char* name;
    symblk* next;
    char* comment;
    attr* attrs;
    cat* category;
};

/// A message.
struct msgblk
{
    char* name;
    std::uint32_t id; ///< bit 31 set: extended identifier in the low 29 bits
    std::uint16_t dlc;
    std::int16_t signal_count;
    symblk* station;
    sigblk* signals;
    msgblk* next;
    char* comment;
    attr* attrs;
    cat* category;
    siggroupblk* groups;
    rxblk* transmitters;
};

/// A signal of a message.
struct sigblk
{
    char* name;
    std::uint16_t start_bit;
    std::uint16_t length;
    std::uint16_t flags;
    double offset;
    double factor;
    char unit[kSigDbNameSize];
    double min;
    double max;
    sigblk* next;
    std::int16_t rx_count;
    rxblk* receivers;
    char* comment;
    attr* attrs;
    val* value_list;
    sigtype* sig_type; ///< with kSigFlagRanged: head of a chain of ranges
    std::uint32_t value_type;
    msgblk* message;
    sigblk* multiplexor;
    muxor_val_range* mux_ranges;
};

/// A node reference: receiver, transmitter, access node or filter node.
struct rxblk
{
    rxblk* next;
    symblk* symbol;
    attr* attrs; ///< relation attribute values
};

/// A member of a signal group.
struct siglistblk
{
    sigblk* signal;
    siglistblk* next;
};

/// A signal group.
struct siggroupblk
{
    char name[kSigDbNameSize];
    siglistblk* signals;
    siglistblk* aux_list; ///< never filled by the library; released with the group
    std::uint32_t repetitions;
    char* aux_text; ///< never set by the library; released with the group
    msgblk* message;
    siggroupblk* next;
};

/// A signal type.
struct sigtype
{
    char name[kSigDbNameSize];
    std::uint16_t length;
    std::uint16_t flags;
    double offset;
    double factor;
    char unit[kSigDbNameSize];
    double min;
    double max;
    double default_value;
    char* comment;
    attr* attrs;
    valtable* value_list;
    sigtype* next;
    std::uint32_t value_type;
};

/// An environment variable.
struct env_var_blk
{
    char* name;
    std::int32_t type;
    char unit[kSigDbNameSize];
    double min;
    double max;
    double initial;
    symblk* node;
    rxblk* access_nodes;
    std::uint32_t access_type;
    env_var_blk* next;
    char* comment;
    attr* attrs;
    cat* category;
    val* value_list;
    std::uint32_t data_size;
};

/// A bit timing.
struct btlblk
{
    std::uint16_t baudrate;
    std::uint8_t btr1;
    std::uint8_t btr2;
    btlblk* next;
};

/// An attribute definition.
struct attr_def
{
    sig_db_obj_t obj;
    char name[kSigDbNameSize];
    sig_db_data_t dtyp;
    union {
        double min; ///< INT, FLOAT, HEX
        char* enum_values; ///< ENUM: owned values joined by line feeds
    };
    double max;
    sig_db_attr_value_t default_value; ///< STRING and ENUM: owned text
    attr_def* next;
};

/// An attribute value.
struct attr
{
    attr_def* def;
    sig_db_attr_value_t value;
    attr* next;
};

/// A category.
struct cat
{
    std::uint16_t value;
    std::int16_t id;
    char name[kSigDbNameSize];
    cat* next;
};

/// A category reference of the view filter.
struct c
{
    cat* act;
    c* next;
};

/// The view filter.
struct filter_t
{
    c* categories;
    rxblk* nodes;
    std::int16_t value;
};

/// A value table.
struct valtable
{
    char name[kSigDbNameSize];
    val* values;
    valtable* next;
};

/// A value description.
struct val
{
    std::int32_t value;
    char* text;
    val* next;
};

/// A multiplexor value range.
struct muxor_val_range
{
    std::uint32_t first;
    std::uint32_t last;
    muxor_val_range* next;
};

#pragma GCC visibility pop
