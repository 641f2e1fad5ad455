// Exported LIN object interfaces shared by every kind: the commentable item, the global data of a
// LIN or NCF database, and the common frame. The order of the virtual operations is the order of
// the dispatch table that clients of the shared library rely on.
//
// Conventions of every LIN interface: setters return 0 when accepted, a mask of conflict codes
// (codes.h) that the new state raises (the value is stored all the same), kInvalidParameter when a
// required pointer was null (nothing changed), or kObjectNotUnique for a refused name. Name getters
// return null while the name is empty. Objects belong to their database.
#pragma once

#include "zorov/lin/codes.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class I_lin_db_item;
class I_lin_db_global_t;
class I_lin_db_frame;
class I_lin_db_sym_t;
class I_lin_db_sym_conf_frames;
class I_lin_db_configuration_t;
class I_lin_db_composite_node_t;
class I_lin_db_functional_node;
class I_lin_db_sig_t_ext;
class I_lin_db_sig_subscriber;
class I_lin_db_signal_encoding_type;
class I_lin_db_encoding_type_comdval;
class I_lin_db_signal_group;
class I_lin_db_signal_group_signals;
class I_lin_db_uncond_frame_t;
class I_lin_db_associated_frame;
class I_lin_db_dynamic_frame_relations;
class I_lin_db_sporadic_frames;
class I_lin_db_event_triggered_frames;
class I_lin_db_sched_t;
class I_lin_db_schedt_slot;

/// An object with a comment. The comment is kept as line pieces of at most 512 characters, each
/// shown with a "// " prefix.
class I_lin_db_item
{
public:
    I_lin_db_item();
    I_lin_db_item(const I_lin_db_item& other);
    I_lin_db_item& operator=(const I_lin_db_item& other);

    /// The whole comment, each piece followed by a line feed; "" when there is none.
    virtual const char* GetComment() const = 0;
    /// Replaces the comment; carriage returns are dropped. Null changes nothing.
    virtual void SetComment(const char* text) = 0;
    /// 1 when there is a comment, else 0.
    virtual int HasComment() const = 0;
    /// The piece at index with its "// " prefix; false past the last piece. Owned by the object.
    virtual bool GetCommentLine(const char** line, unsigned index) const = 0;
    virtual unsigned GetCommentLineCount() const = 0;
    virtual ~I_lin_db_item();
};

/// Protocol and language version, bus speed and channel name of a LIN or NCF database.
class I_lin_db_global_t : public I_lin_db_item
{
public:
    I_lin_db_global_t();
    I_lin_db_global_t(const I_lin_db_global_t& other);
    I_lin_db_global_t& operator=(const I_lin_db_global_t& other);
    ~I_lin_db_global_t() override;

    virtual const char* GetProtocolVersion() const = 0;
    /// Null: 0, nothing changes. Stores a copy; kInvalidProtocolVersion for an unknown version.
    virtual unsigned SetProtocolVersion(const char* version) = 0;
    virtual const char* GetLanguageVersion() const = 0;
    /// Null: 0, nothing changes. Stores a copy; kInvalidLanguageVersion for an unknown version.
    virtual unsigned SetLanguageVersion(const char* version) = 0;
    /// kbit/s.
    virtual double GetSpeed() const = 0;
    /// Stores; kInvalidSpeedDefinition when the speed does not fit the protocol version.
    virtual unsigned SetSpeed(double kbps) = 0;
    virtual unsigned GetConflicts() const = 0;
    /// Writes the channel name (or null); true when a non-empty name is set.
    virtual bool GetChannelName(const char** name) const = 0;
    /// Renames the objects of a LIN database from the old channel postfix to the new one and
    /// switches the postfix on. Null: kInvalidParameter.
    virtual unsigned SetChannelName(const char* name) = 0;
    /// Appends the channel postfix to (or removes it from) the names of a LIN database's objects.
    virtual void SetChannelPostfix(bool on) = 0;
    virtual bool HasChannelPostfix() const = 0;
    /// The "LDF_file_revision" text of an ISO 17987 file, or null when there is none.
    virtual const char* GetFileRevision() const = 0;
    /// Stores a copy; null removes it.
    virtual void SetFileRevision(const char* text) = 0;
    /// The signal byte order of an ISO 17987 file: 0 not given, 1 little endian, 2 big endian.
    virtual int GetSignalByteOrder() const = 0;
    /// Stores 0, 1 or 2; kInvalidParameter (and no change) for any other value.
    virtual unsigned SetSignalByteOrder(int order) = 0;
};

/// What every LIN frame kind has. The defaults of the identifier, size and dynamic-identifier
/// operations serve kinds without these properties: they store nothing and return 1 or -1.
class I_lin_db_frame : public I_lin_db_item
{
public:
    I_lin_db_frame();
    I_lin_db_frame(const I_lin_db_frame& other);
    I_lin_db_frame& operator=(const I_lin_db_frame& other);
    ~I_lin_db_frame() override;

    virtual const char* GetName() const = 0;
    virtual unsigned SetName(const char* name) = 0;
    virtual int GetFrameID() const;
    virtual unsigned SetFrameID(int id);
    virtual int GetFrameSize() const;
    virtual unsigned SetFrameSize(int size);
    virtual bool IsIDDynamic() const;
    virtual unsigned SetIDDynamic(bool dynamic);
    /// 0 unconditional, 1 event-triggered, 2 sporadic.
    virtual int GetFrameType() const = 0;
    virtual unsigned GetConflicts() const = 0;
};

#pragma GCC visibility pop
