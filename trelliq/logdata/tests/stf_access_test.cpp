#include "trelliq/logdata/stf_access.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <unistd.h>

#include "calbrin/calbrin.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/access_prompt.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/crypto/base64.h"
#include "vork/crypto/sha256.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;
using stf_test::child;

/// Digest text built here from the primitives, independently of the code under test.
std::string expectedDigest(const std::string& joined)
{
    std::uint8_t digest[32];
    vork::Sha256::digest(joined.data(), joined.size(), digest);
    return vork::base64Encode(digest, 24);
}

/// A session whose root holds an access list with the given groups (name, password, rights).
struct AclSession
{
    struct Group
    {
        const char* name;
        std::string password; ///< empty: no VID_PASSWORD
        std::vector<std::pair<const char*, std::vector<std::uint8_t>>> rights; ///< name, VID_ENABLED bytes
    };

    stf::SessionRef session { CBX_newSession() };
    StoreItem* root = CBX_getRoot(session.get());
    StoreItem* acl = nullptr;

    explicit AclSession(const std::vector<Group>& groups, int minimum = -1)
    {
        acl = child(root, TID_ACL);
        if (minimum >= 0) {
            const auto value = static_cast<std::uint16_t>(minimum);
            CBX_setValue(acl, VID_MIN_API_VERSION, &value, 2);
        }
        for (const Group& g : groups) {
            StoreItem* item = child(acl, TID_GROUP);
            CBX_setUtf8(item, VID_NAME, g.name);
            if (!g.password.empty())
                CBX_setUtf8(item, VID_PASSWORD, g.password.c_str());
            for (const auto& [right, enabled] : g.rights) {
                StoreItem* permission = child(item, TID_PERMISSION);
                CBX_setUtf8(permission, VID_NAME, right);
                if (!enabled.empty())
                    CBX_setValue(permission, VID_ENABLED, enabled.data(), static_cast<std::uint32_t>(enabled.size()));
            }
        }
    }
};

/// A hash string with a fresh salt, so no ticket remembered by another test can match it.
std::string freshHash(const std::string& password)
{
    return hashPassword("0", newSalt(), password);
}

TEST(SetupAclPasswords, HashStringsAndTheirCheck)
{
    const std::string salt = "abcdefghijklmnop";
    const std::string hash = hashPassword("0", salt, "secret");
    EXPECT_EQ(hash, "0$" + salt + "$" + expectedDigest(salt + ":secret"));
    EXPECT_EQ(hash.size(), 2u + 16u + 1u + 32u);

    const std::string fresh = newSalt();
    EXPECT_EQ(fresh.size(), 16u);
    EXPECT_EQ(fresh.find('='), std::string::npos);
    EXPECT_NE(fresh, newSalt());

    const std::string digest = expectedDigest(salt + ":secret");
    struct Case
    {
        const char* name;
        std::string stored;
        std::string password;
        bool accepted;
    };
    const Case cases[] = {
        { "right password", hash, "secret", true },
        { "wrong password", hash, "Secret", false },
        { "empty password", hash, "", false },
        { "nothing after the second separator", "0$" + salt + "$", "secret", false },
        { "leading separator", "$0$" + salt + "$" + digest, "secret", false },
        { "doubled separator", "0$$" + salt + "$" + digest, "secret", false },
        { "other scheme", "1$" + salt + "$" + digest, "secret", false },
        { "extra piece", hash + "$x", "secret", false },
        { "empty salt", "0$$" + expectedDigest(":secret"), "secret", false },
        { "absent", "", "secret", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verifyPasswordHash(c.stored, c.password), c.accepted);
    }
}

TEST(SetupAclPasswords, UserIdentityIsStable)
{
    const std::string id = currentUserId();
    EXPECT_EQ(id, "S-1-22-1-" + std::to_string(geteuid())) << "the account's own, not a made-up one";
    EXPECT_EQ(id, currentUserId());
}

TEST(SetupAclBuild, MissingListAndMissingGroupsGetTheBuiltInGroups)
{
    struct Case
    {
        const char* name;
        bool storedList;
    };
    for (const Case& c : { Case { "no list", false }, Case { "list without groups", true } }) {
        SCOPED_TRACE(c.name);
        stf::SessionRef session(CBX_newSession());
        StoreItem* root = CBX_getRoot(session.get());
        if (c.storedList)
            child(root, TID_ACL);
        SetupAcl acl(session.get());
        ASSERT_EQ(CBX_getItemCount(root, TID_ACL), 1u);
        ASSERT_EQ(acl.item(), CBX_getItem(root, TID_ACL, 0));
        ASSERT_EQ(CBX_getItemCount(acl.item(), TID_GROUP), 2u);
        const char* names[] = { "Administrator", "Everyone" };
        for (std::uint32_t i = 0; i < 2; ++i) {
            StoreItem* group = CBX_getItem(acl.item(), TID_GROUP, i);
            EXPECT_EQ(stf::readNarrowText(group, VID_NAME), names[i]);
            EXPECT_EQ(stf::readFixed<std::uint8_t>(group, VID_ENABLED), std::uint8_t(1));
            EXPECT_EQ(CBX_getValueSize(group, VID_PASSWORD), 0u);
            EXPECT_EQ(acl.groups().text(acl.groups().index(static_cast<int>(i), 0), vork::RoleDisplay), names[i]);
        }
        EXPECT_EQ(acl.groups().size(), 2);
        EXPECT_TRUE(acl.administratorGroup()->isAdministrator());
        EXPECT_TRUE(acl.everyoneGroup()->isEveryone());
        if (!c.storedList) {
            EXPECT_EQ(stf::readFixed<std::uint16_t>(acl.item(), VID_API_VERSION), std::uint16_t(0));
            EXPECT_EQ(stf::readFixed<std::uint16_t>(acl.item(), VID_MIN_API_VERSION), std::uint16_t(0));
        }
        // The built-in groups hold no right but the administrator's.
        EXPECT_FALSE(acl.everyoneHasRight("view_log"));
        EXPECT_TRUE(acl.administratorGroup()->hasRight("anything at all"));
    }
}

TEST(SetupAclBuild, OnlyTheMissingBuiltInGroupIsAdded)
{
    AclSession stored({ { "EVERYONE", "", {} }, { "Crew", "", {} } });
    SetupAcl acl(stored.session.get());
    ASSERT_EQ(acl.groups().size(), 3);
    EXPECT_EQ(acl.groups().at(0)->cachedName(), "EVERYONE");
    EXPECT_EQ(acl.groups().at(2)->cachedName(), "Administrator");
    EXPECT_EQ(acl.everyoneGroup(), acl.groups().at(0));
}

TEST(SetupAclRights, RightsOfGroups)
{
    AclSession stored({
        { "everyone", "", { { "view_log", { 1 } }, { "trim_log", { 0 } }, { "edit_setup", {} } } },
        { "Everyone", "", { { "extract_setup", { 1 } } } },
        { "Administrator", "", {} },
    });
    SetupAcl acl(stored.session.get());
    struct Case
    {
        const char* right;
        bool everyone;
    };
    const Case cases[] = {
        { "view_log", true },
        { "trim_log", false }, // stored 0
        { "edit_setup", false }, // no VID_ENABLED
        { "extract_setup", false }, // only the second group of that name holds it
        { "VIEW_LOG", false }, // byte for byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        EXPECT_EQ(acl.everyoneHasRight(c.right), c.everyone);
        EXPECT_EQ(acl.canAccess(c.right), c.everyone);
        EXPECT_TRUE(acl.administratorGroup()->hasRight(c.right));
    }
}

TEST(SetupAclTickets, PasswordsTicketsAndRememberedTickets)
{
    const std::string crewHash = freshHash("pit");
    const std::string adminHash = freshHash("boss");
    AclSession stored({
        { "Crew", crewHash, { { "view_log", { 1 } } } },
        { "Crew 2", crewHash, { { "trim_log", { 1 } } } },
        { "Administrator", adminHash, {} },
        { "Everyone", "", {} },
    });
    SetupAcl acl(stored.session.get());

    EXPECT_TRUE(acl.createTicket("wrong").empty());
    const SetupAclTicket crew = acl.createTicket("pit");
    ASSERT_FALSE(crew.empty());
    EXPECT_EQ(crew.group, "Crew"); // the first group with that password
    EXPECT_EQ(crew.salt.size(), 16u);
    EXPECT_EQ(crew.token,
        crew.salt + "Crew" + expectedDigest(crew.salt + ":Crew:" + currentUserId() + ":" + crewHash));
    EXPECT_TRUE(acl.ticketHasRight("view_log", crew));
    EXPECT_FALSE(acl.ticketHasRight("trim_log", crew));
    EXPECT_FALSE(acl.ticketIsAdministrator(crew));

    SetupAclTicket forged = crew;
    forged.group = "Administrator";
    EXPECT_FALSE(acl.ticketHasRight("view_log", forged));

    const SetupAclTicket admin = acl.createTicket("boss");
    EXPECT_TRUE(acl.ticketIsAdministrator(admin));
    EXPECT_TRUE(acl.ticketHasRight("anything", admin));

    // Nothing remembered for this list yet.
    EXPECT_FALSE(acl.canAccess("view_log"));
    EXPECT_FALSE(acl.rememberedTicketIsAdministrator());
    SetupAcl::rememberTicket(SetupAclTicket());
    SetupAcl::rememberTicket(crew);
    SetupAcl::rememberTicket(crew);
    EXPECT_TRUE(acl.canAccess("view_log"));
    EXPECT_FALSE(acl.canAccess("trim_log"));
    // The earlier remembered ticket decides.
    SetupAcl::rememberTicket(admin);
    EXPECT_FALSE(acl.rememberedTicketIsAdministrator());

    // Another file whose group has the same stored hash accepts the ticket, until the hash changes.
    AclSession other({ { "Pit crew", crewHash, { { "view_log", { 1 } } } } });
    SetupAcl otherAcl(other.session.get());
    EXPECT_TRUE(otherAcl.ticketHasRight("view_log", crew));
    EXPECT_TRUE(otherAcl.canAccess("view_log"));
    CBX_setUtf8(CBX_getItem(other.acl, TID_GROUP, 0), VID_PASSWORD, freshHash("pit").c_str());
    EXPECT_FALSE(otherAcl.ticketHasRight("view_log", crew));
    EXPECT_FALSE(otherAcl.canAccess("view_log"));
}

TEST(SetupAclTickets, ListOfNewerFormatGrantsNothing)
{
    const std::string hash = freshHash("pit");
    AclSession stored({ { "Everyone", hash, { { "view_log", { 1 } } } }, { "Administrator", "", {} } }, 1);
    SetupAcl acl(stored.session.get());
    EXPECT_EQ(acl.minApiVersion(), 1);
    EXPECT_FALSE(acl.everyoneHasRight("view_log"));
    EXPECT_FALSE(acl.canAccess("view_log"));
    EXPECT_TRUE(acl.createTicket("pit").empty());
    EXPECT_FALSE(acl.groupForPassword("pit"));
}

TEST(SetupAclModel, CellsEditsFindAndSort)
{
    AclSession stored({ { "Crew", "", {} }, { "Administrator", "", {} }, { "Everyone", "", {} }, { "alpha", "", {} } });
    SetupAcl acl(stored.session.get());
    SetupAclGroupModel& model = acl.groups();
    const auto cell = [&](int row) { return model.index(row, 0); };

    EXPECT_EQ(model.flags(cell(0)), 7u);
    EXPECT_EQ(model.flags(cell(1)), 5u);
    EXPECT_EQ(model.flags(cell(2)), 5u);
    EXPECT_EQ(model.flags(cell(9)), 0u);
    EXPECT_EQ(model.data(cell(0), vork::RoleCheckState).toBool(), true);
    for (const int role : { vork::RoleTextColour, vork::RoleIcon, vork::RoleDescription }) {
        SCOPED_TRACE(role);
        EXPECT_EQ(model.data(cell(0), role).type(), vork::Variant::Type::Null) << "only the check state comes from the group";
    }
    EXPECT_TRUE(model.text(cell(9), vork::RoleDisplay).empty());

    // Ordinary groups can be switched off and renamed; the new name is written as UTF-16.
    EXPECT_TRUE(model.setData(cell(0), vork::RoleCheckState, vork::Variant(false)));
    EXPECT_FALSE(acl.groups().at(0)->isEnabled());
    EXPECT_EQ(stf::readFixed<std::uint8_t>(CBX_getItem(stored.acl, TID_GROUP, 0), VID_ENABLED), std::uint8_t(0));
    EXPECT_TRUE(model.setData(cell(0), vork::RoleCheckState, vork::Variant(true)));
    EXPECT_TRUE(acl.groups().at(0)->isEnabled());
    EXPECT_EQ(stf::readFixed<std::uint8_t>(CBX_getItem(stored.acl, TID_GROUP, 0), VID_ENABLED), std::uint8_t(1));
    EXPECT_TRUE(model.setData(cell(0), vork::RoleCheckState, vork::Variant(false)));
    EXPECT_TRUE(model.setData(cell(0), vork::RoleDisplay, vork::Variant(vork::String("Administrator"))));
    EXPECT_EQ(acl.groups().at(0)->name(), "Administrator");
    char16_t wide[32] {};
    EXPECT_GT(CBX_getUtf16(CBX_getItem(stored.acl, TID_GROUP, 0), VID_NAME, wide, 32), 0u);
    EXPECT_EQ(std::u16string(wide), u"Administrator");
    // Renamed, but not the administrator group until the list is built again.
    EXPECT_FALSE(acl.groups().at(0)->isAdministrator());
    EXPECT_EQ(acl.administratorGroup(), acl.groups().at(1));
    EXPECT_TRUE(SetupAcl(stored.session.get()).groups().at(0)->isAdministrator());

    // Characters beyond the first plane are stored as surrogate pairs.
    acl.groups().at(3)->rename(vork::String(L"alpha \U00010000\U0001D11F"));
    char16_t pair[32] {};
    EXPECT_GT(CBX_getUtf16(CBX_getItem(stored.acl, TID_GROUP, 3), VID_NAME, pair, 32), 0u);
    EXPECT_EQ(std::u16string(pair), u"alpha \xD800\xDC00\xD834\xDD1F");
    acl.groups().at(3)->rename("alpha");

    // Built-in groups refuse both.
    EXPECT_TRUE(model.setData(cell(2), vork::RoleDisplay, vork::Variant(vork::String("Nobody"))));
    EXPECT_EQ(acl.groups().at(2)->name(), "Everyone");
    EXPECT_FALSE(model.setData(cell(2), vork::RoleCheckState, vork::Variant(false)));
    EXPECT_TRUE(acl.groups().at(2)->isEnabled());
    try {
        acl.groups().at(1)->setEnabled(false);
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), "Invalid operation");
    }
    EXPECT_THROW(SetupAclGroup(nullptr).rename("x"), vork::Exception);
    EXPECT_FALSE(SetupAclGroup(nullptr).hasRight("view_log"));

    EXPECT_EQ(model.find("everyone", vork::RoleDisplay, false).row(), 2);
    EXPECT_FALSE(model.find("everyone", vork::RoleDisplay, true).isValid());
    EXPECT_FALSE(model.find("", vork::RoleDisplay, true).isValid()) << "no group is unnamed";
    EXPECT_FALSE(model.find("", vork::RoleDisplay, false).isValid());
    EXPECT_EQ(model.find("ALPHA", vork::RoleDisplay, false).row(), 3);

    vork::ModelRowMap rows { 0, 1, 2, 3 };
    model.sort(&model, rows, 0, vork::ModelSortMode::Ascending);
    // Administrator twice (either order), alpha, Everyone.
    EXPECT_EQ(rows[0] + rows[1], 1);
    EXPECT_EQ(rows[2], 3);
    EXPECT_EQ(rows[3], 2);
    model.sort(&model, rows, 0, vork::ModelSortMode::Descending);
    EXPECT_EQ(rows[0], 2);
    EXPECT_EQ(rows[1], 3);
}

TEST(SetupAclFile, WithoutListEverythingIsGranted)
{
    stf::File file;
    EXPECT_FALSE(file.hasAccessList());
    EXPECT_TRUE(file.everyoneHasRight("view_log"));
    EXPECT_TRUE(file.canAccess("extract_setup"));
    EXPECT_TRUE(file.ticketHasRight("view_log", SetupAclTicket()));
    EXPECT_TRUE(file.ticketIsAdministrator(SetupAclTicket()));
    EXPECT_TRUE(file.rememberedTicketIsAdministrator());
    EXPECT_TRUE(file.createTicket("anything").empty());
    file.removeAccessList(); // no session: nothing happens
    EXPECT_FALSE(file.hasAccessList());
}

TEST(SetupAclFile, CopiedRemovedAndCompared)
{
    stf::File file;
    file.createEmptyLog();
    AclSession other({ { "Crew", freshHash("pit"), { { "view_log", { 1 } } } } });
    stf::SessionRef empty(CBX_newSession());

    EXPECT_FALSE(file.sameAccessList(empty.get())); // neither holds a list
    EXPECT_FALSE(file.sameAccessList(other.session.get()));

    file.takeAccessListFrom(other.session.get());
    ASSERT_TRUE(file.hasAccessList());
    StoreItem* root = CBX_getRoot(file.session());
    EXPECT_EQ(CBX_getItemCount(root, TID_ACL), 1u);
    // The copy got the built-in groups, so it differs from the other list now.
    EXPECT_EQ(file.accessList->groups().size(), 3);
    EXPECT_FALSE(file.canAccess("view_log"));
    EXPECT_FALSE(file.sameAccessList(other.session.get()));

    file.giveAccessListTo(other.session.get());
    EXPECT_EQ(CBX_getItemCount(CBX_getRoot(other.session.get()), TID_ACL), 1u);
    EXPECT_TRUE(file.sameAccessList(other.session.get()));
    // A file without a log gives nothing and takes nothing away.
    stf::File closed;
    closed.giveAccessListTo(other.session.get());
    EXPECT_EQ(CBX_getItemCount(CBX_getRoot(other.session.get()), TID_ACL), 1u);
    EXPECT_TRUE(file.sameAccessList(other.session.get()));
    file.giveAccessListTo(nullptr);
    CBX_setUtf8(CBX_getItem(CBX_getItem(other.root, TID_ACL, 0), TID_GROUP, 1), VID_NAME, "Changed");
    EXPECT_FALSE(file.sameAccessList(other.session.get()));

    file.takeAccessListFrom(empty.get());
    EXPECT_FALSE(file.hasAccessList());
    EXPECT_EQ(CBX_getItemCount(root, TID_ACL), 0u);

    file.takeAccessListFrom(other.session.get());
    EXPECT_TRUE(file.hasAccessList());
    file.removeAccessList();
    EXPECT_FALSE(file.hasAccessList());
    EXPECT_EQ(CBX_getItemCount(root, TID_ACL), 0u);
    EXPECT_TRUE(file.canAccess("view_log"));
}

TEST(SetupAclFile, OpenedLogKeepsItsListWithDefaults)
{
    stf::SessionRef session(CBX_newSession());
    StoreItem* root = CBX_getRoot(session.get());
    StoreItem* log = child(root, 25);
    std::int32_t runTime = 1000;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    StoreItem* acl = child(root, TID_ACL);
    const std::uint16_t zero = 0;
    CBX_setValue(acl, VID_MIN_API_VERSION, &zero, 2);
    const auto path = qor::testing::scratchFolder() / "acl-defaults.stf";
    const std::string native = path.string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    ASSERT_EQ(CBX_save(session.get(), &params), 0);

    stf::File file;
    ASSERT_TRUE(file.openInMemory(vork::fromNativePath(path))) << file.lastError;
    ASSERT_TRUE(file.hasAccessList());
    ASSERT_EQ(file.accessList->groups().size(), 2);
    EXPECT_EQ(file.accessList->groups().at(0)->name(), "Administrator");
    EXPECT_EQ(file.accessList->groups().at(1)->name(), "Everyone");
    EXPECT_FALSE(file.canAccess("view_log"));
    file.close();
    EXPECT_FALSE(file.hasAccessList());
}

TEST(AccessPrompt, TheAnswerIsThePromptsAndOnlyAPromptGrants)
{
    struct Case
    {
        const char* name;
        AccessPrompt prompt;
        bool granted;
        bool asks;
    };
    int asked = 0;
    std::string question;
    const auto answering = [&](bool answer) {
        return AccessPrompt([&asked, &question, answer](SetupAclInterface*, const std::string& right, const vork::String& m) {
            ++asked;
            question = right + ": " + vork::toUtf8(m);
            return answer;
        });
    };
    const Case cases[] = {
        { "granted", answering(true), true, true },
        { "refused", answering(false), false, true },
        { "no prompt", AccessPrompt(), false, false },
        { "a prompt that throws",
            [](SetupAclInterface*, const std::string&, const vork::String&) -> bool { throw std::runtime_error("x"); }, false,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAccessPrompt(c.prompt);
        asked = 0;
        question.clear();
        SetupAclInterface* access = nullptr;
        std::mutex mutex;
        std::condition_variable condition;
        AccessPromptRequest request { vork::String("/logs/run 1.stf"), access, "view_log", mutex, condition };
        request.answer = !c.granted;
        request.run();
        EXPECT_TRUE(request.done);
        EXPECT_EQ(request.answer, c.granted);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(question, "view_log: A password is required to open run 1.stf");
        }
    }
    setAccessPrompt(nullptr);
}

} // namespace
