// The FlexRay FIBEX database through the manager: opening, sharing, failures, queries and the scan.
#include "fibex_test_support.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/heap.h"
#include "zorov/db/manager.h"
#include "zorov/db/tests/test_access.h"
#include "zorov/db/write_manager.h"
#include "zorov/fibex/database.h"
#include "zorov/fibex/interfaces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The box with this text is expected once for each FlexRay database that is built, also when its
// import fails. A database that is shared adds no further box, so the tests can count boxes to see
// whether one was built.
const char* const kNotice = "This Zorov-version isn't intended for FIBEX!";

// Each test works on its own copy of the cluster file, since some of them overwrite it. The
// scripted user interface records message boxes, so they can be counted and no one has to close
// them.
struct FibexDatabaseTest : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    std::string file = copy("two_clusters.xml");

    // copy_file throws if the target is already there, so a test can copy one name once into a
    // given folder. Returning a string gives the tests a path whose c_str() stays valid as long as
    // they hold it.
    static std::string copy(const char* name)
    {
        auto target = qor::testing::scratchFolder() / name;
        std::filesystem::copy_file(fibextest::dataFile(name), target);
        return target.string();
    }

    // Names the cluster to open. The name is a plain character array, so it needs one more place
    // for the ending null: Chassis has 7 letters and takes 8.
    static std::unique_ptr<VFibexDBIdentifier> identifier(const char* cluster)
    {
        auto id = std::make_unique<VFibexDBIdentifier>();
        id->clusterName = new char[std::strlen(cluster) + 1];
        std::strcpy(id->clusterName, cluster);
        return id;
    }
};

} // namespace

TEST_F(FibexDatabaseTest, LoadsAFlexRayCluster)
{
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0u), kSigbaseOk);
    // No cluster was named, so the choice falls to the database. Body comes before Chassis in the
    // file and is passed over, so the first entry is not simply taken.
    EXPECT_STREQ(name, "Chassis");
    SigbaseDatabase& db = dbtest::db(manager, name);
    EXPECT_EQ(db.GetDBType(), 3);
    EXPECT_EQ(db.GetDbStatus(), 0);
    EXPECT_EQ(db.GetInfoStringLastDBError(), nullptr);
    EXPECT_EQ(manager.GetDBInterfaceType(name), 4);
    // This file gives no nodes and no messages, but the attribute definitions below are there all
    // the same. They do not depend on any frame being read.
    EXPECT_EQ(SigbaseDatabaseTestAccess::nodes(db), nullptr);
    EXPECT_EQ(SigbaseDatabaseTestAccess::messages(db), nullptr);
    EXPECT_FALSE(SigbaseDatabaseTestAccess::shortened(db));
    std::vector<std::string> definitions;
    for (attr_def* d = SigbaseDatabaseTestAccess::definitions(db); d; d = d->next)
        definitions.push_back(d->name);
    // Compares the order too: the definitions have to come out sorted by name.
    EXPECT_EQ(definitions,
        (std::vector<std::string> { "BusType", "DefaultValue", "FibexID", "NotValidLowerLimit",
            "NotValidUpperLimit", "SubframeName" }));

    IFibexCluster* cluster = manager.GetFibexCluster(name);
    ASSERT_NE(cluster, nullptr);
    EXPECT_STREQ(cluster->GetShortName(), "Chassis");
    EXPECT_EQ(cluster->GetNumberOfStaticSlots(), 91);
    EXPECT_STREQ(manager.GetFibexVersion(name), "3.0.1");
    EXPECT_STREQ(manager.GetFibexPlusVersion(name), "3.0.1");
    EXPECT_EQ(manager.GetFibexType(name), 2);
    // From here to the TP channel, each look-up asks for something the database does not have.
    // Each one must answer null, whether it goes by number, by name or by the first entry of a
    // list.
    EXPECT_EQ(manager.GetFibexExportedECU(name), nullptr);
    EXPECT_EQ(manager.GetFirstFibexFrameType(name), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayPDU(name, 2048), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayFrame(name, 1, 0, 1, 1), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayFrame(name, "F1"), nullptr);
    EXPECT_EQ(manager.GetFibexCyclicMessage(1, 0, name), nullptr);
    EXPECT_EQ(manager.GetFRTPChannel(name), nullptr);
    // The mark is kept as a number: 7 comes back as 7 and is not reduced to 1.
    manager.SetFibexPrimaryCluster(name, 7);
    EXPECT_EQ(manager.IsFibexPrimaryCluster(name), 7u);

    // Every construction shows the notice.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, kNotice);
    EXPECT_EQ(ui.boxes()[0].caption, "Error");
}

// A database is shared between managers when both the file and the cluster agree. Chassis opened
// twice is one object with two references, while Powertrain from the same file is an object of its
// own.
TEST_F(FibexDatabaseTest, SharesOpenClusters)
{
    SigbaseManager first(static_cast<void*>(nullptr));
    SigbaseManager second(static_cast<void*>(nullptr));
    SigbaseManager third(static_cast<void*>(nullptr));
    auto chassis = identifier("Chassis");
    auto powertrain = identifier("Powertrain");
    const char* a = nullptr;
    const char* b = nullptr;
    const char* c = nullptr;
    ASSERT_EQ(first.OpenDatabase(file.c_str(), &a, nullptr, chassis.get(), 0), kSigbaseOk);
    ASSERT_EQ(second.OpenDatabase(file.c_str(), &b, nullptr, chassis.get(), 0), kSigbaseOk);
    SigbaseDatabase& shared = dbtest::db(first, a);
    EXPECT_EQ(&shared, &dbtest::db(second, b));
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(shared), 2);
    ASSERT_EQ(third.OpenDatabase(file.c_str(), &c, nullptr, powertrain.get(), 0), kSigbaseOk);
    EXPECT_NE(&dbtest::db(third, c), &shared);
    EXPECT_STREQ(c, "Powertrain");
    // Three opens but two boxes: the second open of Chassis took the existing database and built
    // none.
    EXPECT_EQ(ui.boxes().size(), 2u);

    // Without an identifier an open cluster of the file is shared, here the second one.
    first.CloseDatabase(a, false);
    second.CloseDatabase(b, false);
    SigbaseManager fourth(static_cast<void*>(nullptr));
    const char* d = nullptr;
    // Both references to Chassis are gone by now and Powertrain alone is still open. That is why
    // this open gives Powertrain, although a fresh read of the same file gives Chassis.
    ASSERT_EQ(fourth.OpenDatabase(file.c_str(), &d, 0u), kSigbaseOk);
    EXPECT_EQ(&dbtest::db(fourth, d), &dbtest::db(third, c));
    EXPECT_STREQ(d, "Powertrain");
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// Closing with true keeps the database for a later open, which must return the same object. It
// then has one reference and a cache count of 0, so it cannot be handed out of the cache a second
// time.
TEST_F(FibexDatabaseTest, CachedDatabaseIsTakenBackOnce)
{
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0u), kSigbaseOk);
    // Kept as a pointer because the name is written again by the second open and could not be used
    // to compare the two objects.
    SigbaseDatabase* db = &dbtest::db(manager, name);
    manager.CloseDatabase(name, true);
    ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0u), kSigbaseOk);
    EXPECT_EQ(&dbtest::db(manager, name), db);
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(*db), 1);
    EXPECT_EQ(SigbaseDatabaseTestAccess::cacheCount(*db), 0);
}

// The reason given depends on whether a cluster was named. For the file that does not load, an
// open without a name reports that no clusters were found, while an open with a name reports the
// failed loading.
TEST_F(FibexDatabaseTest, Failures)
{
    auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "broken.xml", "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"><a>");
    std::string canOnly = copy("can_only.xml");
    struct Case
    {
        const char* name;
        std::string path;
        // Null selects the open without an identifier further down. The two ways of opening give
        // different texts for the same broken file, so both are needed.
        const char* cluster;
        const char* text;
    } cases[] = {
        { "CAN clusters only", canOnly, nullptr, "No FlexRay clusters found." },
        { "CAN cluster named", canOnly, "Body", "No FlexRay clusters found." },
        { "unknown cluster", file, "Lowercase", "No FlexRay clusters found." },
        { "not loaded, no cluster named", (folder / "broken.xml").string(), nullptr,
            "No FlexRay clusters found." },
        { "not loaded, cluster named", (folder / "broken.xml").string(), "Chassis",
            "Failed loading XML file." },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Forgets the boxes of the previous row, so that the check at the end sees the one notice
        // of this row.
        ui.clear();
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        SigbaseError result;
        if (row.cluster) {
            // The identifier lives until the end of this block, so the open has to take place
            // inside it.
            auto id = identifier(row.cluster);
            result = manager.OpenDatabase(row.path.c_str(), &name, nullptr, id.get(), 0);
        } else {
            result = manager.OpenDatabase(row.path.c_str(), &name, 0u);
        }
        EXPECT_EQ(result, kSigbaseFailed);
        // The open failed, so there is no database to ask. The manager itself has to keep the
        // reason.
        EXPECT_STREQ(manager.GetInfoStringLastDBError(), row.text);
        // A failed import shows the notice as well, since the database object is built before the
        // import can fail.
        EXPECT_EQ(ui.texts(), std::vector<std::string> { kNotice });
    }
    // Even a null path gives a database, returned by reference, with its status and reason set. No
    // manager holds it, so the test has to delete it.
    SigbaseDatabase& nullPath = Fibex::VFlexRayFibexDatabase::AssignFibexDatabase(nullptr, nullptr);
    EXPECT_EQ(nullPath.GetDbStatus(), 1);
    EXPECT_STREQ(nullPath.GetInfoStringLastDBError(), "Invalid database path.");
    delete &nullPath;
}

// A file that does not import still answers as a FlexRay database, with its reason.
TEST_F(FibexDatabaseTest, FailedImportsKeepTheirKind)
{
    auto folder = qor::testing::scratchFolder();
    const std::string broken = (folder / "broken.xml").string();
    qor::testing::writeFile(broken, "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"><a>");
    const std::string canOnly = copy("can_only.xml");
    struct Case
    {
        const char* name;
        // A plain pointer and not a string, because two rows need null. The strings behind the
        // other rows are declared before the table and live until the end of the test.
        const char* path;
        const char* cluster;
        const char* text;
    } cases[] = {
        { "no path", nullptr, nullptr, "Invalid database path." },
        { "no path, cluster named", nullptr, "Chassis", "Invalid database path." },
        { "not loaded", broken.c_str(), nullptr, "No FlexRay clusters found." },
        { "not loaded, cluster named", broken.c_str(), "Chassis", "Failed loading XML file." },
        { "CAN clusters only", canOnly.c_str(), nullptr, "No FlexRay clusters found." },
        { "unknown cluster", file.c_str(), "Lowercase", "No FlexRay clusters found." },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto id = row.cluster ? identifier(row.cluster) : nullptr;
        // Goes to the factory directly and not through a manager, because a manager that fails to
        // open gives no access to the database whose type and status are checked here.
        SigbaseDatabase& db = Fibex::VFlexRayFibexDatabase::AssignFibexDatabase(row.path, id.get());
        EXPECT_EQ(db.GetDBType(), kSigbaseDbFlexRay);
        EXPECT_EQ(db.GetDbStatus(), kSigbaseDbReadFailed);
        EXPECT_STREQ(db.GetInfoStringLastDBError(), row.text);
        // The reference stands for an object on the heap that the test owns, one for each row.
        delete &db;
    }
}

// Each input must be refused by the open and by the identifier scan, with the same reason and
// within the time limit. The cases cover broken markup, a cut-off file, entities inside entities,
// an entity that names another file, and one very long text.
TEST_F(FibexDatabaseTest, BadInputFailsInBoundedTime)
{
    auto folder = qor::testing::scratchFolder();
    // Each entity repeats the one before it ten times. Starting from 10 characters in a, b has
    // 100, c 1,000, d 10,000 and e 100,000, so a short file grows far beyond its size once e is
    // expanded.
    std::string laughs
        = "<?xml version=\"1.0\"?><!DOCTYPE f [<!ENTITY a \"aaaaaaaaaa\">"
          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>";
    // Only the part from <fx:FIBEX on is used below. It goes behind the DOCTYPE above, where a
    // second XML declaration would not be allowed.
    std::string body
        = fibextest::fibex("<fx:ELEMENTS><fx:CLUSTERS><fx:CLUSTER><ho:SHORT-NAME>&e;</ho:SHORT-NAME>"
                           "<fx:PROTOCOL>FlexRay</fx:PROTOCOL></fx:CLUSTER></fx:CLUSTERS></fx:ELEMENTS>");
    // A complete FIBEX file with a FlexRay cluster named Leak, the name asked for below. If the
    // entity pointing here were followed, its content would get into the document; the test
    // expects the load to fail instead.
    qor::testing::writeFile(folder / "secret.xml",
        fibextest::fibex("<fx:ELEMENTS><fx:CLUSTERS><fx:CLUSTER>"
                         "<ho:SHORT-NAME>Leak</ho:SHORT-NAME><fx:PROTOCOL>FlexRay</fx:PROTOCOL></"
                         "fx:CLUSTER></fx:CLUSTERS></fx:ELEMENTS>"));
    std::string external = "<?xml version=\"1.0\"?><!DOCTYPE f [<!ENTITY x SYSTEM \""
        + (folder / "secret.xml").string()
        + "\">]><fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\">&x;</fx:FIBEX>";
    const std::pair<const char*, std::string> cases[] = {
        { "malformed", "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"><b></c></fx:FIBEX>" },
        { "truncated", std::string(fibextest::fibex("<fx:ELEMENTS>")).substr(0, 90) },
        { "nested entities", laughs + body.substr(body.find("<fx:FIBEX")) },
        { "external entity", external },
        { "text node of 100 MB",
            fibextest::fibex("<ho:DESC>" + std::string(100u << 20, 'd') + "</ho:DESC>") },
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        auto path = folder / "input.xml";
        qor::testing::writeFile(path, text);
        // The clock starts after the input is written, so the limit covers the open and the scan
        // but not the making of the 100 MB file.
        auto start = std::chrono::steady_clock::now();
        // Naming a cluster matters for the expected text: a file that does not load is reported as
        // such only when a cluster was named, as the table in Failures shows.
        auto id = identifier("Leak");
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* dbName = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &dbName, nullptr, id.get(), 0), kSigbaseFailed);
        EXPECT_STREQ(manager.GetInfoStringLastDBError(), "Failed loading XML file.");
        VFibexDBIdentifier* identifiers = nullptr;
        EXPECT_EQ(manager.GetFibexdbIdentifiers(path.c_str(), identifiers), kSigbaseFailed);
        // The scan must leave the list null when it fails, so that a caller can walk or free the
        // result without asking for the status.
        EXPECT_EQ(identifiers, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

// Covers two inputs that are easily mishandled: a name with an apostrophe, which would end a
// search string put in single quotes, and a path of 300 characters or more.
TEST_F(FibexDatabaseTest, ClusterNamesWithApostrophesAndLongPaths)
{
    std::string plus = copy("fibex_plus.xml");
    SigbaseManager manager(static_cast<void*>(nullptr));
    auto id = identifier("Bus's");
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(plus.c_str(), &name, nullptr, id.get(), 0), kSigbaseOk);
    EXPECT_STREQ(manager.GetFibexCluster(name)->GetShortName(), "Bus's");
    EXPECT_STREQ(manager.GetFibexVersion(name), "2.00/");
    EXPECT_EQ(manager.GetFibexType(name), 2);

    auto folder = qor::testing::scratchFolder();
    // Adds folders of 40 letters until the path has at least 300 characters. The length comes from
    // many short parts, because file systems commonly limit a single name to 255.
    while (folder.string().size() < 300)
        folder /= std::string(40, 'd');
    std::filesystem::create_directories(folder);
    auto longPath = folder / "cluster.xml";
    std::filesystem::copy_file(file, longPath);
    VFibexDBIdentifier* identifiers = nullptr;
    ASSERT_EQ(manager.GetFibexdbIdentifiers(longPath.c_str(), identifiers), kSigbaseOk);
    // The scan puts Body first although an open without a name passes it over. The order of the
    // identifiers therefore does not tell which cluster such an open will give.
    EXPECT_STREQ(identifiers->clusterName, "Body");
    const char* longName = nullptr;
    ASSERT_EQ(manager.OpenDatabase(longPath.c_str(), &longName, 0u), kSigbaseOk);
    // The whole path has to come back, so it must not have been cut to a buffer of fixed size on
    // the way.
    EXPECT_STREQ(manager.GetDatabasePath(longName), longPath.c_str());
}

TEST_F(FibexDatabaseTest, FramesOnlyForOldFilesWithoutPlusVersion)
{
    auto path = qor::testing::scratchFolder() / "old.xml";
    // The second argument sets the version of the document, here 1.2. With it the type becomes 1,
    // whereas the 3.0.1 file and the FIBEX Plus file of the other tests give 2.
    qor::testing::writeFile(path,
        fibextest::fibex(
            "<fx:ELEMENTS><fx:CLUSTERS><fx:CLUSTER><ho:SHORT-NAME>Old"
            "</ho:SHORT-NAME><fx:PROTOCOL>FlexRay</fx:PROTOCOL></fx:CLUSTER></fx:CLUSTERS></fx:ELEMENTS>",
            "1.2"));
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(path.c_str(), &name, 0u), kSigbaseOk);
    EXPECT_EQ(manager.GetFibexType(name), 1);
    EXPECT_STREQ(manager.GetFibexVersion(name), "1.2");
}

TEST_F(FibexDatabaseTest, DocumentQueriesThroughTheManager)
{
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0u), kSigbaseOk);
    VFibexElement* elements = nullptr;
    // Without a leading slash the path finds nothing, although the file has elements of that name.
    // The list pointer must be null afterwards.
    EXPECT_EQ(manager.GetElementText(name, "SHORT-NAME", elements), XMLNodeReadNotFound);
    EXPECT_EQ(elements, nullptr);
    // The path is written without namespace prefixes, though the file uses them. The matches come
    // as a list in document order, which the comparison below checks along with the texts.
    EXPECT_EQ(
        manager.GetElementText(name, "/FIBEX/ELEMENTS/CLUSTERS/CLUSTER/SHORT-NAME", elements), XMLNodeReadOk);
    std::vector<std::string> texts;
    for (VFibexElement* e = elements; e; e = e->next)
        texts.push_back(e->elementText);
    EXPECT_EQ(texts, (std::vector<std::string> { "Body", "Chassis", "Powertrain", "Lowercase" }));
    EXPECT_STREQ(elements->elementName, "SHORT-NAME");
    // The slash does not tie the path to the root: the document element is FIBEX, and still
    // /CHANNEL matches. The attribute and its value narrow the result to one element.
    EXPECT_EQ(manager.GetElementText(name, "/CHANNEL", "ID", "CH_B", elements), XMLNodeReadOk);
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->next, nullptr);
    VFibexAttribute* attributes = nullptr;
    EXPECT_EQ(manager.GetAttributeText(name, "/CHANNEL", "ID", attributes), XMLNodeReadOk);
    ASSERT_NE(attributes, nullptr);
    EXPECT_STREQ(attributes->attributeValue, "CH_CAN");
    EXPECT_STREQ(attributes->attributeName, "ID");
    EXPECT_STREQ(attributes->elementName, "CHANNEL");
    // Finds the parent by its attribute alone and then looks below it for the named element. The
    // kind of the parent is not asked for.
    EXPECT_EQ(manager.GetChildElements(name, "ID", "CH_A", "FLEXRAY-CHANNEL-NAME", elements), XMLNodeReadOk);
    EXPECT_STREQ(elements->elementText, "A");
    // The two kinds of failure are kept apart. No element has the ID none, so there is no parent
    // to search in; CH_A exists but has no DESC, which is reported as not found.
    EXPECT_EQ(manager.GetChildElements(name, "ID", "none", "SHORT-NAME", elements), XMLNodeReadNoContext);
    EXPECT_EQ(manager.GetChildElements(name, "ID", "CH_A", "DESC", elements), XMLNodeReadNotFound);
    EXPECT_EQ(manager.GetElementAttributes(name, "ID", "CL_FR2", "CHANNEL-REF", "ID-REF", attributes),
        XMLNodeReadOk);
    EXPECT_STREQ(attributes->attributeValue, "CH_P");

    std::string dbc = (qor::testing::scratchFolder() / "small.dbc").string();
    qor::testing::writeFile(dbc, dbtest::kSmallDbc);
    const char* canName = nullptr;
    ASSERT_EQ(manager.OpenDatabase(dbc.c_str(), &canName, 0u), kSigbaseOk);
    // The same manager now also holds a DBC database, which has no XML document. A query to it
    // gets a status of its own, so a caller can tell a wrong kind of database from a path without
    // matches.
    EXPECT_EQ(manager.GetElementText(canName, "/SHORT-NAME", elements), XMLNodeReadNotFibex);
    EXPECT_EQ(manager.GetAttributeText(canName, "/CHANNEL", "ID", attributes), XMLNodeReadNotFibex);
    std::string copyOfName = name;
    // The copy has the same text but another address, and no database is found for it. The name
    // from OpenDatabase works as a handle, so callers must keep that very pointer and not a copy
    // of the string.
    EXPECT_EQ(manager.GetElementText(copyOfName.c_str(), "/SHORT-NAME", elements), XMLNodeReadNoDatabase);
    // For a database of another kind the other getters answer null or 0 and do not fail.
    EXPECT_EQ(manager.GetFibexCluster(canName), nullptr);
    EXPECT_EQ(manager.GetFibexType(canName), 0);
}

TEST_F(FibexDatabaseTest, IdentifierScan)
{
    SigbaseManager manager(static_cast<void*>(nullptr));
    // A pointer that is neither null nor valid, to show that a failed scan sets it to null. It
    // must not be followed before the first call.
    VFibexDBIdentifier* identifiers = reinterpret_cast<VFibexDBIdentifier*>(1);
    std::string missing = (qor::testing::scratchFolder() / "missing.xml").string();
    EXPECT_EQ(manager.GetFibexdbIdentifiers(missing.c_str(), identifiers), kSigbaseFailed);
    EXPECT_EQ(identifiers, nullptr);
    // The scan ends its texts with a line feed, while the reasons of a failed open have none. Code
    // that compares these texts has to allow for it.
    EXPECT_STREQ(manager.GetInfoStringLastDBError(), "Error opening XML file.\n");
    ASSERT_EQ(manager.GetFibexdbIdentifiers(file.c_str(), identifiers), kSigbaseOk);
    int count = 0;
    for (VFibexDBIdentifier* id = identifiers; id; id = id->next)
        ++count;
    // The scan lists more than can be opened: Lowercase is among the four, yet the open refuses it
    // by name in Failures.
    EXPECT_EQ(count, 4);
    // A file of CAN clusters alone is refused with its reason, not an empty text.
    EXPECT_EQ(manager.GetFibexdbIdentifiers(copy("can_only.xml").c_str(), identifiers), kSigbaseFailed);
    EXPECT_EQ(identifiers, nullptr);
    EXPECT_STREQ(manager.GetInfoStringLastDBError(), "No FlexRay clusters found.\n");
}

namespace {
// The using declaration makes the method callable from the test, so it can be tried on a database
// that no manager has opened.
struct ReopenProbe : Fibex::VFlexRayFibexDatabase
{
    using Fibex::VFlexRayFibexDatabase::ReopenDatabaseFile;
};
} // namespace

// A database that was never given a file reports it missing. One that was opened reads its file
// again and keeps its name, so the test goes on using the same pointer.
TEST_F(FibexDatabaseTest, Reopen)
{
    ReopenProbe empty;
    EXPECT_EQ(empty.ReopenDatabaseFile(), kSigbaseFileMissing);

    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0u), kSigbaseOk);
    EXPECT_EQ(manager.ReopenDatabase(name), kSigbaseOk);
    EXPECT_STREQ(manager.GetFibexCluster(name)->GetShortName(), "Chassis");
    qor::testing::writeFile(file, "<fx:FIBEX");
    // After a failed reopen the old content is not kept: the status changes and the cluster is
    // gone. A caller must therefore drop cluster pointers it took before the reopen.
    EXPECT_EQ(manager.ReopenDatabase(name), kSigbaseFailed);
    EXPECT_EQ(dbtest::db(manager, name).GetDbStatus(), 1);
    EXPECT_EQ(manager.GetFibexCluster(name), nullptr);
}

// Without a file, normalizing and the update bits for FIBEX Plus are on, the buffer dump and the
// update bits for FIBEX are off. The file written below gives each switch the opposite state, so a
// key that is not read is noticed.
TEST(FibexSettings, CanIniSwitches)
{
    auto folder = qor::testing::scratchFolder();
    VFibexImportSettings settings;
    EXPECT_EQ(settings.iniPath.filename(), "can.ini");
    // Must come before Read(), so that the test does not depend on a can.ini that happens to be on
    // the machine.
    settings.iniPath = folder / "can.ini";
    settings.Read();
    EXPECT_TRUE(settings.NormalizeTimingsOn());
    EXPECT_FALSE(settings.BufferDumpOn());
    EXPECT_FALSE(settings.UpdateBitsFibexOn());
    EXPECT_TRUE(settings.UpdateBitsFibexPlusOn());
    qor::testing::writeFile(settings.iniPath,
        "[flexray]\r\nFIBEXplusNormalizeTimings=2\r\nFIBEXplusEnableBufferDump=1\r\n"
        "UpdateBitCalculationFIBEX=1\r\nUpdateBitCalculationFIBEXPlus=0\r\n");
    // Reads into the same object again, which shows that a later Read() replaces the earlier
    // values. Normalizing is switched off by the value 2 here.
    settings.Read();
    EXPECT_FALSE(settings.NormalizeTimingsOn());
    EXPECT_TRUE(settings.BufferDumpOn());
    EXPECT_TRUE(settings.UpdateBitsFibexOn());
    EXPECT_FALSE(settings.UpdateBitsFibexPlusOn());
}

// The keys pack several numbers into one integer and cut each to its own width, so that a large
// value cannot spill into its neighbour. In the cyclic message key the second part has 7 bits: 130
// - 128 = 2, which gives the same key as 2.
TEST(FibexKeys, LookupKeysMaskTheirParts)
{
    EXPECT_EQ(Fibex::CyclicMessageKey(5, 130, 1), Fibex::CyclicMessageKey(5, 2, 1));
    // The largest values of all three parts, of 11, 7 and 2 bits, fill the 20 bits without a gap,
    // which gives 0xFFFFF.
    EXPECT_EQ(Fibex::CyclicMessageKey(0x7FF, 0x7F, 3), 0xFFFFFu);
    EXPECT_EQ(Fibex::FrameKey(1, 1, 1, 1), 1u | 1u << 11 | 1u << 17 | 1u << 24);
    // Each argument is the first number too large for its part: 2048 for 11 bits, 64 for 6, 128
    // for 7 and 4 for 2. Nothing is left of any of them, so the key is 0.
    EXPECT_EQ(Fibex::FrameKey(2048, 64, 128, 4), 0u);
}

namespace {

// Opens a copy of a file with frames in a write manager. The order of the members matters, since
// source is built from folder.
struct FibexWriteTest : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    std::filesystem::path folder = qor::testing::scratchFolder();
    std::filesystem::path source = folder / "frames.xml";
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;

    void SetUp() override
    {
        std::filesystem::copy_file(fibextest::dataFile("frames_v2.xml"), source);
        // A failed assertion in SetUp keeps the test body from running, so the tests may use name
        // without checking it.
        ASSERT_EQ(manager.OpenDatabase(source.c_str(), &name, 0u), kSigbaseOk);
    }

    static std::string read(const std::filesystem::path& path)
    {
        // Reads in binary mode, so that two contents compare equal only if each byte is the same.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

} // namespace

// Each way of naming the FIBEX file must be refused: no path at all, its own path, a detour
// through the folder itself and a symbolic link. Comparing the path texts would not be enough,
// because the last two differ from the stored path.
TEST_F(FibexWriteTest, NeverWritesOntoTheFibexFile)
{
    const std::string original = read(source);
    std::filesystem::create_symlink(source, folder / "link.xml");
    struct Case
    {
        const char* name;
        std::string path;
        SigbaseError result;
    } cases[] = {
        { "own file", "", kSigbaseWriteProtected },
        { "same path", source.string(), kSigbaseWriteProtected },
        { "same file by another path", (folder / "." / "frames.xml").string(), kSigbaseWriteProtected },
        { "same file through a link", (folder / "link.xml").string(), kSigbaseWriteProtected },
        // The signal types of the cluster have no length, which a DBC text cannot hold: the written
        // text does not read back, so no file is made, and the database keeps its own file.
        { "another file", (folder / "frames.dbc").string(), kSigbaseNotWritten },
        { "own file after a failed write elsewhere", "", kSigbaseWriteProtected },
    };
    // The rows run in order on one open database, and the last one depends on that. It checks that
    // the failed write to another file has not made the database forget which file is its own.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(manager.WriteDatabase(name, row.path.empty() ? nullptr : row.path.c_str()), row.result);
        // Compares the content after each row, so a write that damages the file and then reports
        // an error would still be found.
        EXPECT_EQ(read(source), original);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "frames.dbc"));
}

// A FlexRay database without its document (its import failed, or none was given) still writes
// DBC text where it is asked to, without a document to protect.
struct WriteProbe : Fibex::VFlexRayFibexDatabase
{
    using Fibex::VFlexRayFibexDatabase::Write;
};

// Without a document, AttachDocument returns false and leaves the status as failed. The write may
// still have some other result; the test rules out just the refusal that protects a FIBEX file.
TEST_F(FibexWriteTest, ADatabaseWithoutItsDocumentWritesWhereItIsAsked)
{
    auto* database = new WriteProbe;
    EXPECT_FALSE(database->AttachDocument(nullptr));
    EXPECT_EQ(database->GetDbStatus(), kSigbaseFailed);
    const std::filesystem::path target = folder / "without_document.dbc";
    EXPECT_NE(database->Write(target.c_str()), kSigbaseWriteProtected);
    // No manager holds this database, so the test frees it itself.
    delete database;
}

// Clearing has to remove the FIBEX objects and the plain records together, and the look-ups must
// not lead to freed objects afterwards. The frame is asked for by name and by numbers, since both
// ways have to come up empty.
TEST_F(FibexWriteTest, ClearFreesTheFibexObjects)
{
    // Shows that the frame is there before the clear. Without this check, the null expected later
    // would prove nothing.
    ASSERT_NE(manager.GetFibexFlexRayFrame(name, "Eight_Ch_A"), nullptr);
    // A record a write manager adds beside the FIBEX objects is freed as a plain record.
    ASSERT_NE(manager.CreateNode(name, 5), nullptr);
    ASSERT_NE(manager.CreateMessage(name, 0), nullptr);
    manager.ClearDatabase(name);
    SigbaseDatabase& db = dbtest::db(manager, name);
    EXPECT_EQ(SigbaseDatabaseTestAccess::messages(db), nullptr);
    EXPECT_EQ(SigbaseDatabaseTestAccess::nodes(db), nullptr);
    EXPECT_EQ(SigbaseDatabaseTestAccess::definitions(db), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayFrame(name, "Eight_Ch_A"), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayFrame(name, 30, 1, 4, 1), nullptr);
    EXPECT_EQ(manager.GetFibexExportedECU(name), nullptr);
    EXPECT_EQ(manager.GetFirstFibexFrameType(name), nullptr);
    // The cluster is the exception: clearing takes the frames, nodes and definitions but keeps the
    // cluster description.
    ASSERT_NE(manager.GetFibexCluster(name), nullptr);

    // Rebuilt from plain records as the provider's save does, then written and closed.
    symblk* node = manager.CreateNode(name, 0);
    msgblk* message = manager.CreateMessage(name, 0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(message, nullptr);
    // The records get copies made by sig_db_strdup, so each has a name of its own and does not
    // point to a string literal.
    node->name = sig_db_strdup("Node");
    message->name = sig_db_strdup("Message");
    // This write succeeds, unlike the one to frames.dbc in NeverWritesOntoTheFibexFile. The signal
    // types without a length are gone, and the two plain records can be expressed as DBC text.
    EXPECT_EQ(manager.WriteDatabase(name, (folder / "rebuilt.dbc").c_str()), kSigbaseOk);
    manager.CloseDatabase(nullptr, false);
}

// A database that wrote DBC text elsewhere and read its FIBEX file again is once more the one read
// from that file: a second write manager is refused it.
TEST_F(FibexWriteTest, ReadAgainAfterAWriteItHoldsItsFileAgain)
{
    // Cleared first because the content read from the FIBEX file cannot be written as DBC text.
    // One node and one message are enough for the write to succeed.
    manager.ClearDatabase(name);
    symblk* node = manager.CreateNode(name, 0);
    msgblk* message = manager.CreateMessage(name, 0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(message, nullptr);
    node->name = sig_db_strdup("Node");
    message->name = sig_db_strdup("Message");
    ASSERT_EQ(manager.WriteDatabase(name, (folder / "written.dbc").c_str()), kSigbaseOk);
    ASSERT_EQ(manager.ReopenDatabase(name), kSigbaseOk);
    // The cluster alone would not prove the reading, as it outlives a clear. The result of the
    // reopen above is the check that counts.
    ASSERT_NE(manager.GetFibexCluster(name), nullptr);
    SigbaseWriteManager other(static_cast<void*>(nullptr));
    const char* otherName = nullptr;
    // Opens by the path of the FIBEX file, not that of the written DBC. The refusal shows that the
    // database is again found under its source and is still held for writing by the first manager.
    EXPECT_EQ(other.OpenDatabase(source.c_str(), &otherName, 0u), kSigbaseOpenForWrite);
    manager.CloseDatabase(nullptr, false);
}
