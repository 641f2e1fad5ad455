// Access lists: groups, password hashes, tickets and the remembered tickets of the run.
#include "trelliq/logdata/stf_access.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/stf_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/crypto/base64.h"
#include "vork/crypto/sha256.h"
#include "vork/sys/uuid.h"

namespace zdm {

namespace {

// Guards gRememberedTickets, which all SetupAcl objects of the process share. The mutex is not
// recursive, so code that holds it must not call canAccess, rememberedTicketIsAdministrator or
// rememberTicket.
std::mutex gTicketLock;
std::vector<SetupAclTicket> gRememberedTickets;

/// Base64 of the first 24 digest bytes of the parts joined by ':'.
std::string digestText(std::initializer_list<const std::string*> parts)
{
    vork::Sha256 sha;
    bool first = true;
    for (const std::string* part : parts) {
        // The separator keeps neighbouring parts apart: "ab" and "c" are hashed as "ab:c", while
        // "a" and "bc" give "a:bc".
        if (!first)
            sha.add(":", 1);
        first = false;
        sha.add(part->data(), part->size());
    }
    std::uint8_t digest[vork::Sha256::digestSize];
    sha.finish(digest);
    // 24 bytes are a multiple of 3, so the text is exactly 32 characters with no '=' padding.
    return vork::base64Encode(digest, 24);
}

/// The account as a security identifier text; false when the account cannot be looked up.
bool accountSecurityId(std::string& out)
{
    const uid_t uid = geteuid();
    passwd entry {};
    passwd* found = nullptr;
    // Backs the strings that entry points to, so it has to live as long as entry is used.
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the uid simply has no entry, and then only the null found
    // tells; hence both tests.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    // The entry just confirms that the uid is known. The text comes from the number alone: uid
    // 1000 gives "S-1-22-1-1000".
    out = "S-1-22-1-" + std::to_string(static_cast<unsigned long>(uid));
    return true;
}

std::u16string toUtf16(const vork::String& text)
{
    std::u16string out;
    for (wchar_t c : text.ToStdWstring()) {
        auto code = static_cast<std::uint32_t>(c);
        // Codes above 0xFFFF need a surrogate pair. 0x1F600 less 0x10000 is 0xF600; its upper bits
        // 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

const vork::String kAdministrator("Administrator");
const vork::String kEveryone("Everyone");

} // namespace

// --- free operations

std::string currentUserId()
{
    std::string id;
    if (accountSecurityId(id))
        return id;
    // The static initializer runs once, so the warning is logged once and tickets made under the
    // fallback keep matching for the rest of the run. A later run draws another UUID, and such
    // tickets no longer match there.
    static const std::string fallback = [] {
        vork::logging::logWarning("Could not access SID");
        return vork::uuidToNarrowString(vork::Uuid(true));
    }();
    return fallback;
}

std::string newSalt()
{
    const vork::Uuid id(true);
    std::uint8_t digest[vork::Sha256::digestSize];
    vork::Sha256::digest(id.data(), id.bytes().size(), digest);
    // 12 bytes encode to 16 characters without padding. The Base64 alphabet has no '$', so the
    // salt cannot disturb the splitting in verifyPasswordHash.
    return vork::base64Encode(digest, 12);
}

std::string hashPassword(const std::string& scheme, const std::string& salt, const std::string& password)
{
    // The scheme is only a prefix and does not enter the digest. verifyPasswordHash rebuilds this
    // same layout, so the two must change together.
    return scheme + "$" + salt + "$" + digestText({ &salt, &password });
}

bool verifyPasswordHash(const std::string& hash, const std::string& password)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= hash.size()) {
        // For the last piece find returns npos, which min clamps to the text's length; start then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(hash.find('$', start), hash.size());
        if (end > start)
            pieces.push_back(hash.substr(start, end - start));
        start = end + 1;
    }
    // An empty hash string yields no pieces and is refused here, so a group with no stored
    // password cannot be opened by a password, not even an empty one.
    if (pieces.size() < 3 || pieces[0] != "0")
        return false;
    // The whole string is rebuilt and compared, which also rejects what the lenient splitting let
    // through: "0$$abc$xyz" splits into three pieces, but the rebuilt text has no doubled '$'.
    return hashPassword("0", pieces[1], password) == hash;
}

// --- groups

SetupAclGroup::SetupAclGroup(StoreItem* item)
    : item_(item)
{
    if (item_)
        name_ = stf::readText(item_, VID_NAME);
    // Built-in groups are recognised by name alone, ignoring case, so a stored "administrator"
    // counts as well. The flags stay as set here for the object's lifetime.
    isAdministrator_ = name_.IsSameAs(kAdministrator, false);
    isEveryone_ = name_.IsSameAs(kEveryone, false);
}

SetupAclGroup::~SetupAclGroup() = default;

vork::String SetupAclGroup::name() const
{
    return item_ ? stf::readText(item_, VID_NAME) : vork::String();
}

bool SetupAclGroup::hasRight(const std::string& right) const
{
    if (!item_)
        return false;
    // Comes before the permission lookup because the administrator group needs no TID_PERMISSION
    // items at all.
    if (isAdministrator_)
        return true;
    // A right must be granted explicitly: a missing permission item, or an enabled value that is
    // not one byte long, means no.
    StoreItem* permission = CBX_findShallowUtf8(item_, TID_PERMISSION, VID_NAME, right.c_str());
    if (!permission || CBX_getValueSize(permission, VID_ENABLED) != 1)
        return false;
    std::uint8_t enabled = 0;
    CBX_getValue(permission, VID_ENABLED, &enabled, 1);
    return enabled != 0;
}

bool SetupAclGroup::isEnabled() const
{
    if (!item_)
        return false;
    // Starts at 1, so a group without a one-byte VID_ENABLED counts as enabled. This is the
    // opposite default to the permission items in hasRight.
    std::uint8_t enabled = 1;
    if (CBX_getValueSize(item_, VID_ENABLED) == 1)
        CBX_getValue(item_, VID_ENABLED, &enabled, 1);
    return enabled != 0;
}

void SetupAclGroup::setEnabled(bool enabled)
{
    if (!item_ || isBuiltIn())
        throw vork::Exception(vork::String("Invalid operation"));
    const std::uint8_t value = enabled ? 1 : 0;
    CBX_setValue(item_, VID_ENABLED, &value, 1);
}

void SetupAclGroup::rename(const vork::String& name)
{
    if (!item_ || isBuiltIn())
        throw vork::Exception(vork::String("Invalid operation"));
    // Both copies of the name are updated: the list model and makeTicket use name_, while name()
    // reads the item.
    name_ = name;
    CBX_setUtf16(item_, VID_NAME, toUtf16(name).c_str());
}

std::string SetupAclGroup::passwordHash() const
{
    return item_ ? stf::readNarrowText(item_, VID_PASSWORD) : std::string();
}

bool SetupAclGroup::checkPassword(const std::string& password) const
{
    return item_ && verifyPasswordHash(passwordHash(), password);
}

SetupAclTicket SetupAclGroup::makeTicket() const
{
    // No password is checked here. The caller must have done so, as SetupAcl::createTicket does
    // through groupForPassword.
    SetupAclTicket ticket;
    ticket.salt = newSalt();
    ticket.group = vork::toUtf8(name_);
    ticket.token = ticketToken(ticket.salt, ticket.group);
    return ticket;
}

bool SetupAclGroup::checkTicket(const SetupAclTicket& ticket) const
{
    // Salt and group text come from the ticket, the hash string from this group. A new password
    // therefore ends older tickets, while renaming the group does not.
    return item_ && ticketToken(ticket.salt, ticket.group) == ticket.token;
}

std::string SetupAclGroup::ticketToken(const std::string& salt, const std::string& groupText) const
{
    const std::string user = currentUserId();
    const std::string hash = passwordHash();
    // Salt and group text stand in clear before the digest. The digest also covers the account's
    // identity, so a ticket taken to another account does not match, and the password hash, which
    // ties it to the password.
    return salt + groupText + digestText({ &salt, &groupText, &user, &hash });
}

// --- the group list model

SetupAclGroupTraits::SetupAclGroupTraits()
{
    auto& field = addField(vork::String());
    field.displayText = [](const SetupAclGroupPtr& group, const vork::ModelIndex&) {
        return group ? group->cachedName() : vork::String();
    };
    field.altText = field.displayText;
    field.dataDelegate = [](const SetupAclGroupPtr& group, const vork::ModelIndex&, int role) {
        if (role == vork::RoleCheckState && group)
            return vork::Variant(group->isEnabled());
        return vork::noValue();
    };
}

std::uint32_t SetupAclGroupModel::flags(const vork::ModelIndex& index) const
{
    const SetupAclGroupPtr* group = item(index);
    if (!group)
        return 0;
    // Built-in groups get a mask without the bit of value 2 that other groups have; an index
    // without an element gets 0.
    return (*group && (*group)->isBuiltIn()) ? 5u : 7u;
}

bool SetupAclGroupModel::setData(const vork::ModelIndex& index, int role, const vork::Variant& value)
{
    SetupAclGroupPtr* group = item(index);
    if (group && *group && role == vork::RoleDisplay) {
        // rename throws for built-in groups, so they are skipped. The edit still counts as
        // handled, and the notification lets views show the kept name again.
        if (!(*group)->isBuiltIn())
            (*group)->rename(value.toString());
        notifyAllChanged();
        return true;
    }
    // The built-in test keeps setEnabled from throwing; a check change on such a group falls
    // through to DequeModel.
    if (group && *group && role == vork::RoleCheckState && !(*group)->isBuiltIn()) {
        (*group)->setEnabled(value.toBool());
        notifyDataChanged(vork::ModelSelection(index));
        return true;
    }
    return DequeModel::setData(index, role, value);
}

vork::ModelIndex SetupAclGroupModel::find(const vork::String& text, int kind, bool exact) const
{
    for (int row = 0; row < size(); ++row) {
        const vork::String cell = this->text(index(row, 0), kind);
        // Without exact the case is ignored, but the whole text must still match, not just a part
        // of it. The first matching row wins, and no match gives an invalid index.
        if (exact ? cell == text : cell.IsSameAs(text, false))
            return index(row, 0);
    }
    return vork::ModelIndex();
}

void SetupAclGroupModel::sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode)
{
    if (mode == vork::ModelSortMode::Unsorted)
        return;
    // Texts come from source when one is given, and rowMap holds row numbers of that model. Only
    // the map is reordered; the groups keep their stored order.
    vork::Model* model = source ? source : this;
    const bool descending = mode == vork::ModelSortMode::Descending;
    std::sort(rowMap.begin(), rowMap.end(), [&](std::int32_t a, std::int32_t b) {
        const int order = model->text(model->index(a, column), vork::RoleDisplay)
                              .CmpNoCase(model->text(model->index(b, column), vork::RoleDisplay));
        // Both directions use a strict comparison, as std::sort requires: equal names must compare
        // false either way round.
        return descending ? order > 0 : order < 0;
    });
}

// --- the list

SetupAcl::SetupAcl(StoreSession* session)
    : groups_(new SetupAclGroupModel)
{
    StoreItem* root = CBX_getRoot(session);
    item_ = CBX_getItem(root, TID_ACL, 0);
    if (!item_) {
        // The count before appending is the index of the new item.
        const std::uint32_t count = CBX_getItemCount(root, TID_ACL);
        CBX_appendItems(root, TID_ACL, 1);
        item_ = CBX_getItem(root, TID_ACL, count);
        // With no item the object stays usable but empty: groups_ has no entries, so password,
        // ticket and right queries all find nothing.
        if (!item_)
            return;
        // Zero as the minimum version is what isNewerFormat needs to accept the list; any other
        // value would make it grant nothing.
        const std::uint16_t zero = 0;
        CBX_setValue(item_, VID_API_VERSION, &zero, 2);
        CBX_setValue(item_, VID_MIN_API_VERSION, &zero, 2);
        addGroup(kAdministrator);
        addGroup(kEveryone);
        return;
    }
    const std::uint32_t count = CBX_getItemCount(item_, TID_GROUP);
    for (std::uint32_t i = 0; i < count; ++i) {
        groups_->append(SetupAclGroupPtr(new SetupAclGroup(CBX_getItem(item_, TID_GROUP, i))));
        groups_->notifyAllChanged();
    }
    // Runs after loading, so existing built-in groups are found by their flags and not added
    // twice. addGroup appends a TID_GROUP item as well, so merely building a SetupAcl can change
    // the session.
    if (!administratorGroup())
        addGroup(kAdministrator);
    if (!everyoneGroup())
        addGroup(kEveryone);
}

SetupAcl::~SetupAcl() = default;

std::uint16_t SetupAcl::minApiVersion() const
{
    std::uint16_t version = 0;
    if (item_ && CBX_getValueSize(item_, VID_MIN_API_VERSION) == 2)
        CBX_getValue(item_, VID_MIN_API_VERSION, &version, 2);
    return version;
}

SetupAclGroupPtr SetupAcl::addGroup(const vork::String& name)
{
    if (!item_)
        return {};
    const std::uint32_t count = CBX_getItemCount(item_, TID_GROUP);
    CBX_appendItems(item_, TID_GROUP, 1);
    StoreItem* groupItem = CBX_getItem(item_, TID_GROUP, count);
    if (!groupItem)
        return {};
    // The name has to be stored before the SetupAclGroup is built, because its constructor reads
    // the name from the item and derives the built-in flags from it.
    CBX_setUtf8(groupItem, VID_NAME, vork::toUtf8(name).c_str());
    const std::uint8_t enabled = 1;
    CBX_setValue(groupItem, VID_ENABLED, &enabled, 1);
    SetupAclGroupPtr group(new SetupAclGroup(groupItem));
    groups_->append(group);
    groups_->notifyAllChanged();
    return group;
}

SetupAclGroupPtr SetupAcl::administratorGroup() const
{
    for (const SetupAclGroupPtr& group : groups_->elements())
        if (group && group->isAdministrator())
            return group;
    return {};
}

SetupAclGroupPtr SetupAcl::everyoneGroup() const
{
    for (const SetupAclGroupPtr& group : groups_->elements())
        if (group && group->isEveryone())
            return group;
    return {};
}

SetupAclGroupPtr SetupAcl::groupForPassword(const std::string& password) const
{
    if (isNewerFormat())
        return {};
    // List order decides: if two groups share a password, the earlier one is returned.
    for (const SetupAclGroupPtr& group : groups_->elements())
        if (group && group->checkPassword(password))
            return group;
    return {};
}

SetupAclGroupPtr SetupAcl::groupForTicket(const SetupAclTicket& ticket) const
{
    if (isNewerFormat())
        return {};
    for (const SetupAclGroupPtr& group : groups_->elements())
        if (group && group->checkTicket(ticket))
            return group;
    return {};
}

SetupAclTicket SetupAcl::createTicket(const std::string& password) const
{
    const SetupAclGroupPtr group = groupForPassword(password);
    // A wrong password gives an empty ticket, which rememberTicket ignores because its token is
    // empty.
    return group ? group->makeTicket() : SetupAclTicket();
}

bool SetupAcl::everyoneHasRight(const std::string& right) const
{
    // Needed here because everyoneGroup does not look at the format; the ticket queries get the
    // same check through groupForTicket.
    if (isNewerFormat())
        return false;
    const SetupAclGroupPtr group = everyoneGroup();
    return group && group->hasRight(right);
}

bool SetupAcl::ticketHasRight(const std::string& right, const SetupAclTicket& ticket) const
{
    // The ticket is resolved against the list on each call and nothing is cached, so a changed
    // permission or password takes effect at the next query.
    const SetupAclGroupPtr group = groupForTicket(ticket);
    return group && group->hasRight(right);
}

bool SetupAcl::ticketIsAdministrator(const SetupAclTicket& ticket) const
{
    const SetupAclGroupPtr group = groupForTicket(ticket);
    return group && group->isAdministrator();
}

bool SetupAcl::canAccess(const std::string& right) const
{
    std::lock_guard<std::mutex> guard(gTicketLock);
    // The everyone group is asked first, which spares the digest work per ticket when the right is
    // open to all. The methods called under the lock do not take it themselves.
    if (everyoneHasRight(right))
        return true;
    for (const SetupAclTicket& ticket : gRememberedTickets)
        if (ticketHasRight(right, ticket))
            return true;
    return false;
}

bool SetupAcl::rememberedTicketIsAdministrator() const
{
    std::lock_guard<std::mutex> guard(gTicketLock);
    // Unlike canAccess, the search ends at the first ticket that opens a group. If that is an
    // ordinary group, the answer is false even when a later ticket opens the administrator group.
    for (const SetupAclTicket& ticket : gRememberedTickets)
        if (const SetupAclGroupPtr group = groupForTicket(ticket))
            return group->isAdministrator();
    return false;
}

void SetupAcl::rememberTicket(const SetupAclTicket& ticket)
{
    std::lock_guard<std::mutex> guard(gTicketLock);
    if (ticket.token.empty())
        return;
    if (std::find(gRememberedTickets.begin(), gRememberedTickets.end(), ticket) == gRememberedTickets.end())
        gRememberedTickets.push_back(ticket);
}

SetupAclInterface::~SetupAclInterface() = default;

bool storeItemsEqual(StoreItem* a, StoreItem* b)
{
    // A null item equals nothing, not even another null.
    if (!a || !b || !CBX_areValuesEqual(a, b))
        return false;
    auto addTypes = [](StoreItem* item, std::vector<std::uint16_t>& types) {
        // The first call, without a buffer, only gives the number of types; the second fills the
        // buffer and its result sets the final size.
        std::vector<std::uint16_t> own(CBX_getTypeList(item, nullptr, 0));
        own.resize(CBX_getTypeList(item, own.data(), static_cast<std::uint32_t>(own.size())));
        types.insert(types.end(), own.begin(), own.end());
    };
    // Types of both items are gathered, so a child type found only in b is noticed: its count is 0
    // in a and at least 1 in b.
    std::vector<std::uint16_t> types;
    addTypes(a, types);
    addTypes(b, types);
    // std::unique drops only adjacent duplicates, so the types must be sorted first.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    for (std::uint16_t tid : types) {
        const std::uint32_t count = CBX_getItemCount(a, tid);
        if (count != CBX_getItemCount(b, tid))
            return false;
        // Children are compared index by index, so the same children in another order make the
        // items unequal. The equal counts keep i valid on both sides.
        for (std::uint32_t i = 0; i < count; ++i)
            if (!storeItemsEqual(CBX_getItem(a, tid, i), CBX_getItem(b, tid, i)))
                return false;
    }
    return true;
}

} // namespace zdm

// --- the log file's side

namespace zdm::stf {

bool File::everyoneHasRight(const std::string& right) const
{
    return !accessList || accessList->everyoneHasRight(right);
}

SetupAclTicket File::createTicket(const std::string& password) const
{
    // The empty ticket does no harm to a file without a list, since ticketHasRight accepts
    // whatever ticket it gets there.
    return accessList ? accessList->createTicket(password) : SetupAclTicket();
}

bool File::ticketHasRight(const std::string& right, const SetupAclTicket& ticket) const
{
    return !accessList || accessList->ticketHasRight(right, ticket);
}

bool File::ticketIsAdministrator(const SetupAclTicket& ticket) const
{
    return !accessList || accessList->ticketIsAdministrator(ticket);
}

bool File::rememberedTicketIsAdministrator() const
{
    return !accessList || accessList->rememberedTicketIsAdministrator();
}

bool File::canAccess(const std::string& right) const
{
    return !accessList || accessList->canAccess(right);
}

void File::removeAccessList()
{
    if (!session())
        return;
    // Goes before the items are deleted, because SetupAcl and its groups hold raw pointers to
    // them.
    accessList.reset();
    CBX_deleteItems(CBX_getRoot(session()), TID_ACL);
}

void File::takeAccessListFrom(StoreSession* other)
{
    if (!session())
        return;
    StoreItem* root = CBX_getRoot(session());
    StoreItem* own = CBX_getItem(root, TID_ACL, 0);
    StoreItem* theirs = other ? CBX_getItem(CBX_getRoot(other), TID_ACL, 0) : nullptr;
    accessList.reset();
    // The old list must be gone before the copy is made, so that the copy can become item 0, which
    // is the one SetupAcl opens.
    if (own)
        CBX_deleteItem(own);
    // When the other session is null or has no list, accessList stays null, and this file's right
    // checks then grant everything.
    if (theirs && CBX_copyItem(theirs, root))
        accessList = std::make_unique<SetupAcl>(session());
}

void File::giveAccessListTo(StoreSession* other)
{
    if (!session() || !other)
        return;
    StoreItem* otherRoot = CBX_getRoot(other);
    // Deleted even if there is nothing to copy afterwards, so the other session ends up matching
    // this one. A SetupAcl still built over that item would be left with dangling pointers.
    if (StoreItem* theirs = CBX_getItem(otherRoot, TID_ACL, 0))
        CBX_deleteItem(theirs);
    if (StoreItem* own = CBX_getItem(CBX_getRoot(session()), TID_ACL, 0))
        CBX_copyItem(own, otherRoot);
}

bool File::sameAccessList(StoreSession* other)
{
    if (!session() || !other)
        return false;
    StoreItem* own = CBX_getItem(CBX_getRoot(session()), TID_ACL, 0);
    StoreItem* theirs = CBX_getItem(CBX_getRoot(other), TID_ACL, 0);
    // Two sessions that both lack a list are reported as different.
    return own && theirs && storeItemsEqual(own, theirs);
}

} // namespace zdm::stf
