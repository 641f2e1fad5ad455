// Access lists of setup and log files: groups with passwords and named rights kept under the root's
// TID_ACL item, password hash strings, tickets that prove a group's password was entered, the
// process-wide remembered tickets, and the interface through which the program asks a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "calbrin/calbrin.h"
#include "vork/base/string.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"

namespace zdm {

/// Right names as stored in TID_PERMISSION items, with their display texts.
struct SetupAclRight
{
    const char* name;
    const char* title;
};
inline constexpr SetupAclRight setupAclRights[] = {
    { "export_setup", "Export Setup (Report / Compare)" },
    { "trim_log", "Trim Log" },
    { "export_csv", "Export CSV" },
    { "program_setup", "Program Setup" },
    { "view_log", "View Log" },
    { "extract_setup", "Extract Setup From Log" },
    { "edit_setup", "Edit Setup" },
    { "administrator", "" },
};
/// Checked by the log reader after opening a log with an access list.
inline constexpr const char* rightViewLog = "view_log";
/// Checked before a log's setup is copied into another log.
inline constexpr const char* rightExtractSetup = "extract_setup";

/// Proof that a group's password was entered by this account: salt, group text and token (UTF-8).
struct SetupAclTicket
{
    std::string salt;
    std::string group;
    std::string token;
    bool empty() const { return salt.empty() && group.empty() && token.empty(); }
    friend bool operator==(const SetupAclTicket&, const SetupAclTicket&) = default;
};

/// The identity of the account running the program; a per-run random UUID text (made once) when
/// the account cannot be read.
std::string currentUserId();
/// 16 Base64 characters from a fresh random UUID.
std::string newSalt();
/// scheme "$" salt "$" 32 Base64 characters of the digest of salt ":" password.
std::string hashPassword(const std::string& scheme, const std::string& salt, const std::string& password);
/// Whether the stored hash string accepts the password; false for anything malformed.
bool verifyPasswordHash(const std::string& hash, const std::string& password);

/// One group of an access list over its TID_GROUP item. Held by vork::RCPtr.
class SetupAclGroup : public vork::RCObject
{
public:
    /// Reads the name; the two built-in flags are fixed here. item may be null.
    explicit SetupAclGroup(StoreItem* item);
    ~SetupAclGroup() override;

    /// The name read afresh from the item.
    vork::String name() const;
    /// The name kept by the object (set when built and by rename).
    const vork::String& cachedName() const { return name_; }
    bool isAdministrator() const { return isAdministrator_; }
    bool isEveryone() const { return isEveryone_; }
    bool isBuiltIn() const { return isAdministrator_ || isEveryone_; }
    StoreItem* item() const { return item_; }

    /// The administrator group has every right; another group the rights whose TID_PERMISSION
    /// item has VID_ENABLED as one non-zero byte.
    bool hasRight(const std::string& right) const;
    bool isEnabled() const;
    /// Throw vork::Exception "Invalid operation" for a built-in group or a group without an item.
    void setEnabled(bool enabled);
    void rename(const vork::String& name);

    /// VID_PASSWORD; empty when absent.
    std::string passwordHash() const;
    bool checkPassword(const std::string& password) const;
    SetupAclTicket makeTicket() const;
    /// Whether the ticket's token is the one this group's current hash string gives its salt and
    /// group text.
    bool checkTicket(const SetupAclTicket& ticket) const;
    std::string ticketToken(const std::string& salt, const std::string& groupText) const;

private:
    vork::String name_;
    bool isAdministrator_ = false;
    bool isEveryone_ = false;
    StoreItem* item_ = nullptr;
};

using SetupAclGroupPtr = vork::RCPtr<SetupAclGroup>;

/// One column: the group's name (kinds 5 and 6) and its enabled flag (role 9).
class SetupAclGroupTraits : public vork::FieldTraits<SetupAclGroupPtr>
{
public:
    SetupAclGroupTraits();
};

/// The groups of one list in list order. Built-in groups cannot be renamed or switched off.
class SetupAclGroupModel final : public vork::DequeModel<SetupAclGroupPtr, SetupAclGroupTraits>,
                                 public vork::ModelSortPolicy
{
public:
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    vork::ModelIndex find(const vork::String& text, int kind, bool exact) const override;
    /// Mode 1 ascending, 2 descending by name ignoring case.
    void sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode) override;
};

/// The access list of one open file, over its session's TID_ACL item 0.
class SetupAcl
{
public:
    /// Builds the list over the session's TID_ACL item 0, creating it when missing, and adds the
    /// groups "Administrator" and "Everyone" when the list lacks them (in memory).
    explicit SetupAcl(StoreSession* session);
    ~SetupAcl();
    SetupAcl(const SetupAcl&) = delete;
    SetupAcl& operator=(const SetupAcl&) = delete;

    StoreItem* item() const { return item_; }
    SetupAclGroupModel& groups() const { return *groups_; }

    /// VID_MIN_API_VERSION when stored in 2 bytes, else 0. A list whose value is not 0 is of a newer
    /// format and grants nothing.
    std::uint16_t minApiVersion() const;
    bool isNewerFormat() const { return minApiVersion() != 0; }
    SetupAclGroupPtr addGroup(const vork::String& name);
    SetupAclGroupPtr administratorGroup() const;
    SetupAclGroupPtr everyoneGroup() const;
    SetupAclGroupPtr groupForPassword(const std::string& password) const;
    SetupAclGroupPtr groupForTicket(const SetupAclTicket& ticket) const;

    SetupAclTicket createTicket(const std::string& password) const;
    bool everyoneHasRight(const std::string& right) const;
    bool ticketHasRight(const std::string& right, const SetupAclTicket& ticket) const;
    bool ticketIsAdministrator(const SetupAclTicket& ticket) const;
    /// The everyone group's right, else any remembered ticket's.
    bool canAccess(const std::string& right) const;
    /// The first remembered ticket that opens a group decides.
    bool rememberedTicketIsAdministrator() const;

    /// Adds the ticket to the process-wide list unless its token is empty or an equal one is there.
    static void rememberTicket(const SetupAclTicket& ticket);

private:
    StoreItem* item_ = nullptr;
    vork::RefCountedGuardedPtr<SetupAclGroupModel> groups_;
};

/// What the program asks a file about access. A file without an access list grants everything.
class SetupAclInterface
{
public:
    virtual ~SetupAclInterface();
    virtual bool hasAccessList() const = 0;
    virtual bool everyoneHasRight(const std::string& right) const = 0;
    virtual SetupAclTicket createTicket(const std::string& password) const = 0;
    virtual bool ticketHasRight(const std::string& right, const SetupAclTicket& ticket) const = 0;
    virtual bool ticketIsAdministrator(const SetupAclTicket& ticket) const = 0;
    virtual bool rememberedTicketIsAdministrator() const = 0;
    virtual bool canAccess(const std::string& right) const = 0;
    /// Drops the list and deletes every TID_ACL child of the root.
    virtual void removeAccessList() = 0;
    /// Replaces the own list by a copy of the other session's (or by none).
    virtual void takeAccessListFrom(StoreSession* other) = 0;
    /// Replaces the other session's list by a copy of the own one (or removes it).
    virtual void giveAccessListTo(StoreSession* other) = 0;
    /// Both hold a list and the two item trees are equal.
    virtual bool sameAccessList(StoreSession* other) = 0;
};

/// Whether two items hold equal values and equal subtrees (children compared by type and index).
bool storeItemsEqual(StoreItem* a, StoreItem* b);

} // namespace zdm
