// Every corpus file the library reads, opened through the provider, saved and read again, compared
// with the library's own read, write and read. Where the save changes the database on purpose, the
// change is listed below with its reason and applied to the library's records before they are
// written, so that both sides must come out equal record for record.
#include "provider/diagnostics.h"
#include "provider/session.h"

#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>

using namespace provider;
namespace fs = std::filesystem;
using zorov_test::Db;

namespace {

// Line feeds of a text with and without a carriage return before them.
std::pair<std::size_t, std::size_t> lineEnds(const std::string& text)
{
    std::size_t crLf = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            ++(i > 0 && text[i - 1] == '\r' ? crLf : lf);
    }
    return { crLf, lf };
}

// ---- an independent model of what the load reads from the records ----

const attr_def* definition(const Db& db, const char* name)
{
    for (const attr_def* d = db.defs; d; d = d->next) {
        if (std::strcmp(d->name, name) == 0)
            return d;
    }
    return nullptr;
}

const attr* valueOf(const attr* list, const char* name)
{
    for (; list; list = list->next) {
        if (list->def && std::strcmp(list->def->name, name) == 0)
            return list;
    }
    return nullptr;
}

void prependValue(attr*& list, attr_def* def, double number)
{
    auto* a = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
    a->def = def;
    a->value.number = number;
    a->next = list;
    list = a;
}

// ---- the differences the save makes on purpose ----

// Signals of no message are collected in a message of their own; the load kept their signals only.
// A message read from the file keeps its place and its comment.
void collectUnmappedSignals(Db& db)
{
    msgblk* found = nullptr;
    msgblk** place = nullptr;
    for (msgblk** link = &db.messages; *link; link = &(*link)->next) {
        if ((*link)->id == 0xC0000000u && std::strcmp((*link)->name, "KORVID__INDEPENDENT_SIG_MSG") == 0) {
            found = *link;
            place = link;
            break;
        }
    }
    if (!found)
        return;
    if (!found->signals) {
        *place = found->next;
        found->next = nullptr;
        can_delete_msg(&found, found);
        return;
    }
    sig_db_free_attr_list(found->attrs);
    found->attrs = nullptr;
    sig_db_free_rx_list(found->transmitters);
    found->transmitters = nullptr;
    found->station = nullptr;
    found->dlc = 0;
    for (sigblk* s = found->signals; s; s = s->next) {
        s->start_bit = 0;
        sig_db_remove_multiplexor(s);
        s->flags &= static_cast<std::uint16_t>(~kSigFlagMultiplexor);
        sig_db_free_rx_list(s->receivers);
        s->receivers = nullptr;
        s->rx_count = 0;
    }
}

// Bus-specific attributes: a network without a BusType definition gets one, valued
// with the bus of the network row ("CAN" unless BusType said otherwise).
void busTypeAttribute(Db& db)
{
    if (definition(db, "BusType"))
        return;
    attr_def* def = sig_db_create_attr_def();
    def->obj = kObjDatabase;
    std::strcpy(def->name, "BusType");
    def->dtyp = kDtypString;
    def->default_value.text = sig_db_strdup("");
    attr_def** tail = &db.defs;
    while (*tail)
        tail = &(*tail)->next;
    *tail = def;
    auto* a = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
    a->def = def;
    a->value.text = sig_db_strdup("CAN");
    a->next = db.dbValues;
    db.dbValues = a;
}

// Compatible DBC format: the definitions of the relations node - mapped Rx signal
// and control unit - environment variable are not written, nor their values; node - Tx message
// becomes a message attribute whose value reaches the message when the node is its transmitter.
void compatibleRelationAttributes(Db& db)
{
    for (msgblk* m = db.messages; m; m = m->next) {
        for (rxblk* tx = m->transmitters; tx; tx = tx->next) {
            for (attr* a = tx->attrs; a; a = a->next) {
                if (a->def->obj == kRelNodeTxMsg && m->station && tx->symbol
                    && std::strcmp(m->station->name, tx->symbol->name) == 0
                    && !valueOf(m->attrs, a->def->name))
                    prependValue(m->attrs, a->def, a->value.number);
            }
        }
    }
    auto dropValues = [](rxblk* list) {
        for (; list; list = list->next) {
            sig_db_free_attr_list(list->attrs);
            list->attrs = nullptr;
        }
    };
    for (msgblk* m = db.messages; m; m = m->next) {
        for (sigblk* s = m->signals; s; s = s->next)
            dropValues(s->receivers);
    }
    for (env_var_blk* e = db.envVars; e; e = e->next)
        dropValues(e->access_nodes);
    for (attr_def** link = &db.defs; *link;) {
        attr_def* d = *link;
        if (d->obj == kRelNodeRxSig || d->obj == kRelNodeEnvVar) {
            *link = d->next;
            d->next = nullptr;
            can_delete_attr_def(&d, d);
            continue;
        }
        if (d->obj == kRelNodeTxMsg)
            d->obj = kObjMessage;
        link = &d->next;
    }
}

// Compatible DBC format: no transmitter list is written; a message keeps one
// transmitter, its own or else the first of the list.
void singleTransmitter(Db& db)
{
    for (msgblk* m = db.messages; m; m = m->next) {
        if (!m->station && m->transmitters)
            m->station = m->transmitters->symbol;
        sig_db_free_rx_list(m->transmitters);
        m->transmitters = nullptr;
    }
}

// Compatible DBC format: a signal switched by a switch that is itself switched
// loses its multiplexing; any other keeps only the lower bound of its first range.
void reducedMultiplexing(Db& db)
{
    for (msgblk* m = db.messages; m; m = m->next) {
        std::set<const sigblk*> doubleRole;
        for (const sigblk* s = m->signals; s; s = s->next) {
            if ((s->flags & kSigFlagMultiplexor) && sig_db_signal_is_multiplexed(s))
                doubleRole.insert(s);
        }
        for (sigblk* s = m->signals; s; s = s->next) {
            sigblk* multiplexor = s->multiplexor;
            if (!multiplexor || !s->mux_ranges)
                continue;
            if (doubleRole.count(multiplexor)) {
                sig_db_remove_multiplexor(s);
                continue;
            }
            const std::uint32_t first = s->mux_ranges->first;
            sig_db_remove_multiplexor(s);
            sig_db_add_multiplexor_value_range(s, multiplexor, first, first);
        }
    }
}

struct Difference
{
    const char* name;
    bool vamrelExportOnly;
    void (*apply)(Db&);
};

const Difference kDifferences[] = {
    { "unmapped signals collected in a message of their own", false, collectUnmappedSignals },
    { "BusType created", true, busTypeAttribute },
    { "relation attributes of the compatible format", true, compatibleRelationAttributes },
    { "one transmitter per message in the compatible format", true, singleTransmitter },
    { "extended multiplexing reduced in the compatible format", true, reducedMultiplexing },
};

struct Profile
{
    const char* name;
    const char* ini; ///< empty: no profile
    bool extendedMultiplexing; ///< whether the save writes extended multiplexing
};

const Profile kProfiles[] = {
    { "no profile", "", true },
    { "VamrelExport = 1, other keys at their defaults", "[SigbasePrv]\r\nVamrelExport=1\r\n", false },
};

// The provider's own test files read, write and read back to the same records through the library.
TEST(RoundTrip, TestFilesReadBackThroughTheLibrary)
{
    platform::ui::ScriptedUi ui;
    const fs::path scratch = qor::testing::scratchFolder();
    for (const char* name : { "features.dbc", "round_trip.dbc" }) {
        SCOPED_TRACE(name);
        Db first;
        ASSERT_EQ(first.read((fs::path(QOR_TEST_DATA) / name).string()), 0);
        const fs::path out = scratch / name;
        ASSERT_EQ(first.write(out.string()), 0);
        Db second;
        ASSERT_EQ(second.read(out.string()), 0) << zorov_test::lastError(1);
        EXPECT_EQ(zorov_test::dump(second, true), zorov_test::dump(first, true));
    }
}

TEST(RoundTrip, EveryReadableFileSavesAsTheLibraryWritesIt)
{
    platform::ui::ScriptedUi ui;
    const fs::path scratch = qor::testing::scratchFolder();
    SetHostProgramPath((scratch / "Sigbase").string());
    const std::vector<fs::path> files = provider::testing::DbcCorpus();
    std::vector<int> seen(std::size(kDifferences), 0);
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        fs::remove(scratch / "Sigbase.ini");
        if (*profile.ini)
            qor::testing::writeFile(scratch / "Sigbase.ini", profile.ini);
        int compared = 0;
        int untouched = 0;
        int written = 0;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            Db model;
            if (model.read(file.string()) != 0)
                continue;
            ++compared;
            const bool vamrel = *profile.ini != 0;
            for (std::size_t i = 0; i < std::size(kDifferences); ++i) {
                if (kDifferences[i].vamrelExportOnly && !vamrel)
                    continue;
                const std::string before = zorov_test::dump(model, true);
                kDifferences[i].apply(model);
                if (zorov_test::dump(model, true) != before)
                    ++seen[i];
            }
            const fs::path libraryFile = scratch / "library.dbc";
            ASSERT_EQ(model.write(libraryFile.string(), profile.extendedMultiplexing), 0);
            Db expected;
            ASSERT_EQ(expected.read(libraryFile.string()), 0);

            const fs::path providerFile = scratch / "provider.dbc";
            qor::testing::writeFile(providerFile, qor::testing::readFile(file));
            {
                provider::testing::ProviderSession s(providerFile.string());
                platform::com::ComPtr<platform::oledb::IRowset> rowset;
                EXPECT_TRUE(platform::com::SUCCEEDED(s.openTable(u"Sgb_Network", rowset, false)));
                EXPECT_EQ(s.session().WriteDatabase(), platform::com::S_OK);
                provider::testing::TakeErrorRecords();
            }
            Db actual;
            ASSERT_EQ(actual.read(providerFile.string()), 0);
            EXPECT_EQ(zorov_test::dump(actual, true), zorov_test::dump(expected, true));
            // Saved as the file was when its records came back unchanged; otherwise in the form of
            // the file: every line ends as most lines of the file did, and the text ends with its
            // last line.
            const std::string original = qor::testing::readFile(file);
            const std::string saved = qor::testing::readFile(providerFile);
            if (saved == original) {
                ++untouched;
                continue;
            }
            ++written;
            const auto [crLf, lf] = lineEnds(original);
            const auto [savedCrLf, savedLf] = lineEnds(saved);
            const bool crLfForm = crLf > lf;
            EXPECT_EQ(crLfForm ? savedLf : savedCrLf, 0u);
            const std::string end = crLfForm ? "\r\n" : "\n";
            EXPECT_TRUE(saved.ends_with(end) && !saved.ends_with(end + end));
        }
        EXPECT_GT(compared, 70);
        // Without a profile nearly every file comes back as it was; the compatible format changes most.
        EXPECT_GT(*profile.ini ? written : untouched, 50);
    }
    // Every listed difference shows in some file.
    for (std::size_t i = 0; i < std::size(kDifferences); ++i)
        EXPECT_GT(seen[i], 0) << kDifferences[i].name;
}

} // namespace
