// Test helper: an in-memory version-control server registered as "SourceSafe" for the test process.
#pragma once

#include "editor/versioncontrol/vss_automation.h"

#include <map>
#include <string>
#include <vector>

namespace editor::vsstest {

struct FakeCheckout
{
    std::string user;
    std::string machine;
    std::string folder;
    DATE date = 45000.5;
};

struct FakeVersion
{
    std::string action;
    std::string comment;
    std::string label;
    std::string user;
    long number = 0;
    std::string itemSpec; ///< the item the version belongs to
};

struct FakeItem
{
    int type = kVssItemFile;
    long version = 1;
    std::string content = "v1";
    std::vector<FakeCheckout> checkouts;
    std::vector<FakeVersion> versions;
};

/// What the server holds and what it was asked; one per test.
struct FakeStore
{
    std::map<std::string, FakeItem> items; ///< by spec
    std::string password;
    std::string openedUser;
    int opens = 0;
    std::vector<std::string> calls;
    bool failAdd = false;
    bool failCheckin = false;
};

/// Registers the server's class and ProgID over the store; the store must outlive every object.
void RegisterFakeServer(FakeStore& store);
/// Removes the class and the ProgID.
void UnregisterFakeServer();

} // namespace editor::vsstest
