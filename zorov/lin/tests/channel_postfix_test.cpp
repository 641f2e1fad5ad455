// The channel postfix added to a whole kind at once gives what adding it one object at a time gives:
// every name, every search of every name index by the old and the new names, the lists' order and the
// registry of signals placed in several frames, in built databases (names that meet, names ending in
// the postfix, objects out of step with their index) and in every LDF file of the tests.
#include "lin_test_support.h"

#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/channel_postfix.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"
#include "zorov/lin/triggered_frames.h"

#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace postfix_at_once {

namespace fs = std::filesystem;
using lintest::Access;

// Every object of the database under a label that does not depend on its address.
struct Labels
{
    // Keys are raw addresses, and a cast between base and derived class can shift an address. An
    // object must therefore be entered and looked up through the same pointer type; node records,
    // for instance, are cast to I_lin_db_sym_t* on both sides.
    std::map<const void*, std::string> of;
    std::string operator()(const void* object) const
    {
        // "-" stands for a null pointer and "?" for an address that got no label. Printing the
        // address itself would make two equal databases differ in their text.
        if (!object)
            return "-";
        auto found = of.find(object);
        return found == of.end() ? "?" : found->second;
    }
};

// Numbers the objects by their place in the list, so matching objects of two databases built by
// the same steps get the same label. Labels are made anew for each dump, so a changed list order
// shows through the names beside them.
template <class T> void label(Labels& labels, T* first, const std::string& kind)
{
    int n = 0;
    for (T* object = first; object; object = object->GetNext())
        labels.of[object] = kind + std::to_string(n++);
}

std::string text(const char* name)
{
    return name ? name : "(null)";
}

template <class T> void listNames(std::ostringstream& out, const Labels& labels, T* first)
{
    for (T* object = first; object; object = object->GetNext())
        out << labels(object) << ' ' << text(object->GetName()) << '\n';
}

// Works on a map whose find gives an entry with an object pointer in second. A name without an
// entry and a null pointer both print as "-", while an entry for an object outside the labelled
// lists prints as "?".
template <class Map> std::string search(const Map& names, const Labels& labels, const std::string& name)
{
    auto found = names.find(name);
    return found == names.end() ? "-" : labels(found->second);
}

// Names, records, lists and the answers of every index and of the registry for each probe name.
std::string dump(LINdbDatabase& db, const std::set<std::string>& probes)
{
    Labels labels;
    int n = 0;
    for (symblk* record = Access::nodeRecords(db); record; record = record->next)
        labels.of[static_cast<I_lin_db_sym_t*>(record)] = "node" + std::to_string(n++);
    label(labels, Access::signals(db), "signal");
    label(labels, Access::frames(db), "frame");
    label(labels, Access::eventTriggeredFrames(db), "triggered");
    label(labels, Access::sporadicFrames(db), "sporadic");
    label(labels, Access::groups(db), "group");
    label(labels, Access::tables(db), "table");
    label(labels, Access::encodings(db), "encoding");
    label(labels, Access::configurations(db), "configuration");
    int frame = 0;
    // A frame's records can be other objects than those of the signal list. Such an object is
    // labelled by frame and place, both counted from 0: the second record of the first frame
    // becomes "copy0.1". A listed signal keeps the label it has.
    for (I_lin_db_uncond_frame_t* f = Access::frames(db); f; f = f->GetNext(), ++frame) {
        int place = 0;
        for (sigblk* record = f->signals; record; record = record->next, ++place) {
            auto* signal = static_cast<I_lin_db_sig_t_ext*>(record);
            if (!labels.of.count(signal))
                labels.of[signal] = "copy" + std::to_string(frame) + "." + std::to_string(place);
        }
    }

    std::ostringstream out;
    for (symblk* record = Access::nodeRecords(db); record; record = record->next)
        out << labels(static_cast<I_lin_db_sym_t*>(record)) << ' ' << text(record->name) << '\n';
    listNames(out, labels, Access::signals(db));
    listNames(out, labels, Access::frames(db));
    listNames(out, labels, Access::eventTriggeredFrames(db));
    listNames(out, labels, Access::sporadicFrames(db));
    listNames(out, labels, Access::groups(db));
    listNames(out, labels, Access::tables(db));
    listNames(out, labels, Access::encodings(db));
    listNames(out, labels, Access::configurations(db));
    for (I_lin_db_signal_group* group = Access::groups(db); group; group = group->GetNext())
        out << labels(group) << " record " << group->siggroupblk::name << '\n';
    for (msgblk* record = Access::messages(db); record; record = record->next) {
        out << "message " << text(record->name) << ':';
        for (sigblk* signal = record->signals; signal; signal = signal->next)
            out << ' ' << labels(static_cast<I_lin_db_sig_t_ext*>(signal)) << '=' << text(signal->name);
        out << '\n';
    }
    const LINdbUniqData& index = zorov_lin::DatabaseAccess::index(db);
    const VFrameSignalDirector& director = zorov_lin::DatabaseAccess::director(db);
    // One text line per probe: the answers of ten indexes in a fixed order, then after "|" the
    // registry's objects in the order it returns them. Old names are among the probes, so an entry
    // left behind by a rename gives a label where the other database gives "-".
    for (const std::string& name : probes) {
        out << '"' << name << "\": " << search(index.nodeNames, labels, name) << ' '
            << search(index.signalNames, labels, name) << ' ' << search(index.frameSignalNames, labels, name) << ' '
            << search(index.uncondFrameNames, labels, name) << ' '
            << search(index.eventTriggeredNames, labels, name) << ' '
            << search(index.sporadicFrameNames, labels, name) << ' ' << search(index.sigGroupNames, labels, name)
            << ' ' << search(index.scheduleTableNames, labels, name) << ' '
            << search(index.encodingTypeNames, labels, name) << ' '
            << search(index.configurationNames, labels, name) << " |";
        for (const V_lin_db_sig_t_ext* object : director.Objects(name.c_str()))
            out << ' ' << labels(static_cast<const I_lin_db_sig_t_ext*>(object));
        out << '\n';
    }
    // Every entry of the indexes the renaming at once changes, in their order.
    auto entries = [&out, &labels](const char* kind, const auto& names) {
        out << kind << ':';
        // Access by position also reaches entries whose key no probe asks for, and it makes the
        // order of the entries part of the comparison, which a search by name cannot see.
        for (std::size_t position = 0; position < names.size(); ++position)
            out << ' ' << std::string_view(names.at(position).first) << '=' << labels(names.at(position).second);
        out << '\n';
    };
    entries("signals", index.signalNames);
    entries("placed signals", index.frameSignalNames);
    entries("frames", index.uncondFrameNames);
    entries("event-triggered frames", index.eventTriggeredNames);
    entries("sporadic frames", index.sporadicFrameNames);
    entries("groups", index.sigGroupNames);
    entries("tables", index.scheduleTableNames);
    entries("encodings", index.encodingTypeNames);
    return out.str();
}

template <class T> void collect(std::set<std::string>& names, T* first)
{
    for (T* object = first; object; object = object->GetNext())
        if (object->GetName())
            names.insert(object->GetName());
}

// Every name of the database, with and without each postfix the steps give or take.
std::set<std::string> probesOf(LINdbDatabase& db)
{
    std::set<std::string> names;
    for (symblk* record = Access::nodeRecords(db); record; record = record->next)
        names.insert(text(record->name));
    collect(names, Access::signals(db));
    collect(names, Access::frames(db));
    collect(names, Access::eventTriggeredFrames(db));
    collect(names, Access::sporadicFrames(db));
    collect(names, Access::groups(db));
    collect(names, Access::tables(db));
    collect(names, Access::encodings(db));
    collect(names, Access::configurations(db));
    std::set<std::string> probes;
    for (const std::string& name : names) {
        for (const char* postfix : { "", "_C2", "_C2_C2", "_LIN1", "_LIN1_LIN1" }) {
            probes.insert(name + postfix);
            for (const char* end : { "_C2", "_LIN1" }) {
                const std::string tail(end);
                // The name must be longer than the tail, so a name that is just the postfix is not
                // cut to nothing. Alpha_C2 has 8 characters; from position 5 the last 3 match, and
                // Alpha is probed with each of the five endings.
                if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                    probes.insert(name.substr(0, name.size() - tail.size()) + postfix);
            }
        }
    }
    return probes;
}

// Which kinds take the postfix at once (nothing is renamed when one does not).
std::string kindsInBulk(LINdbDatabase& db)
{
    // A kind that is taken is really renamed, so the database passed in is changed afterwards and
    // cannot serve for a comparison. The kinds are asked in a fixed order and joined by single
    // spaces, which is the form the inBulk texts must have.
    LINdbUniqData& index = zorov_lin::DatabaseAccess::index(db);
    const std::string postfix = "_C2";
    std::string kinds;
    auto note = [&kinds](bool taken, const char* kind) {
        if (taken)
            kinds += kinds.empty() ? kind : std::string(" ") + kind;
    };
    note(zorov_lin::appendPostfixInBulk(index, postfix, Access::signals(db)), "signals");
    // The three frame kinds go into one call and share one answer, so a meeting or a list out of
    // step in one of them keeps all three from being renamed at once.
    note(zorov_lin::appendPostfixInBulk(
             index, postfix, Access::frames(db), Access::eventTriggeredFrames(db), Access::sporadicFrames(db)),
        "frames");
    note(zorov_lin::appendPostfixInBulk(index, postfix, Access::groups(db)), "groups");
    note(zorov_lin::appendPostfixInBulk(index, postfix, Access::tables(db)), "tables");
    note(zorov_lin::appendPostfixInBulk(index, postfix, Access::encodings(db)), "encodings");
    return kinds;
}

// One of each kind, signals in frames, one of them in two frames.
void everyKind(LINdbDatabase& db)
{
    Access::node(db, "Mst")->SetMaster(true);
    Access::node(db, "Sl1");
    I_lin_db_sig_t_ext* speed = Access::signal(db, "Speed");
    I_lin_db_sig_t_ext* load = Access::signal(db, "Load");
    Access::signal(db, "Idle");
    I_lin_db_uncond_frame_t* first = Access::frame(db, "Zeta", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Qwil", 2);
    first->AddSignal(speed, 0);
    first->AddSignal(load, 1);
    second->AddSignal(speed, 0);
    Access::eventTriggered(db, "Trig", 3);
    Access::sporadic(db, "Spor");
    Access::group(db, "Grp");
    Access::table(db, "Tab")->AddUncFrameSlot(10, first, 0);
    Access::encoding(db, "Enc")->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    Access::configuration(db, "Conf");
}

const char* const kAllKinds = "signals frames groups tables encodings";

// build runs once on each of three databases, so it must give the same objects every time and keep
// no pointer between runs. A kind without objects counts as taken at once, which is why inBulk
// also names kinds a row does not create.
struct Case
{
    const char* label;
    std::function<void(LINdbDatabase&)> build;
    const char* inBulk; // kinds that take the postfix at once
    std::vector<std::string> signalsAfter; // the signals' names once the postfix is on; empty: not checked
    std::function<void(LINdbDatabase&)> tidy = {}; // before the database goes
};

// Objects a case takes out of a list, per database, for its tidy step to put back.
std::map<LINdbDatabase*, I_lin_db_signal_encoding_type*>& unlinked()
{
    // Keyed by the address of the database because the same build step runs on several databases
    // before the first tidy step. The map lives as long as the process; a later build on the same
    // address overwrites the entry.
    static std::map<LINdbDatabase*, I_lin_db_signal_encoding_type*> objects;
    return objects;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        { "empty database", [](LINdbDatabase&) {}, kAllKinds, {} },
        { "one of every kind", everyKind, kAllKinds, { "Speed_C2", "Load_C2", "Idle_C2" } },
        { "a signal meets a later signal's name",
            [](LINdbDatabase& db) {
                // Alpha would become Alpha_C2, which the second signal still holds at that moment,
                // so Alpha stays as it is. Alpha_C2 then moves on to Alpha_C2_C2 and Beta becomes
                // Beta_C2. The signals cannot go at once, since one of them must be left out.
                Access::signal(db, "Alpha");
                Access::signal(db, "Alpha_C2");
                Access::signal(db, "Beta");
            },
            "frames groups tables encodings", { "Alpha", "Alpha_C2_C2", "Beta_C2" } },
        { "a signal takes an earlier signal's old name",
            [](LINdbDatabase& db) {
                // The reverse order frees the name in time: Alpha_C2 becomes Alpha_C2_C2 first,
                // then Alpha takes Alpha_C2. Both signals get the postfix, yet the kind is still
                // expected to go one at a time, because the result depends on that order.
                Access::signal(db, "Alpha_C2");
                Access::signal(db, "Alpha");
            },
            "frames groups tables encodings", { "Alpha_C2_C2", "Alpha_C2" } },
        { "a name ending in the postfix meets nothing",
            [](LINdbDatabase& db) {
                // Gamma_C2_C2 is free, yet signals are not expected at once: a name that already
                // ends in the postfix is enough to refuse its kind here. Just the frames, which
                // have no objects in this row, are left in inBulk.
                Access::signal(db, "Gamma_C2");
                Access::encoding(db, "Enc_C2");
                Access::encoding(db, "Enc");
                Access::table(db, "Tab_C2");
                Access::table(db, "Tab");
                Access::group(db, "Grp_C2");
                Access::group(db, "Grp");
            },
            "frames", { "Gamma_C2_C2" } },
        { "an unconditional frame meets a sporadic frame's name",
            [](LINdbDatabase& db) {
                // Names meet across the frame kinds: Zeta plus _C2 is the name of the sporadic
                // frame, so the whole frame call is refused, Trig included.
                Access::frame(db, "Zeta", 1);
                Access::sporadic(db, "Zeta_C2");
                Access::eventTriggered(db, "Trig", 3);
            },
            "signals groups tables encodings", {} },
        { "a triggered frame meets an unconditional frame's name",
            [](LINdbDatabase& db) {
                Access::eventTriggered(db, "Trig", 3);
                Access::frame(db, "Trig_C2", 1);
            },
            "signals groups tables encodings", {} },
        { "a signal placed in a frame meets a placed signal's name",
            [](LINdbDatabase& db) {
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "Zeta", 1);
                I_lin_db_uncond_frame_t* other = Access::frame(db, "Qwil", 2);
                I_lin_db_sig_t_ext* shared = Access::signal(db, "Kappa");
                // Kappa is in both frames and cannot become Kappa_C2, since that name is held by
                // another signal. Its old name must therefore stay for the listed signal and for
                // both placements, while Lam gets its postfix.
                frame->AddSignal(shared, 0);
                other->AddSignal(shared, 0);
                frame->AddSignal(Access::signal(db, "Kappa_C2"), 1);
                other->AddSignal(Access::signal(db, "Lam"), 1);
            },
            "frames groups tables encodings", { "Kappa", "Kappa_C2_C2", "Lam_C2" } },
        { "objects inserted before others are out of step with their index",
            [](LINdbDatabase& db) {
                Access::signal(db, "Mu");
                Access::signal(db, "Nu");
                // The last argument is the place in the list, counted from 0. The list reads Mu,
                // Xi, Nu, while the signals were created as Mu, Nu, Xi, so the entry at a position
                // and the object at that place no longer belong together.
                Access::signal(db, "Xi", 1);
                Access::encoding(db, "E1");
                Access::encoding(db, "E2");
                Access::encoding(db, "E0", 1);
                Access::frame(db, "F1", 1);
                Access::frame(db, "F2", 2);
                Access::frame(db, "F0", 3, 1);
            },
            "groups tables", { "Mu_C2", "Xi_C2", "Nu_C2" } },
        { "a triggered frame out of step takes the unconditional frames' names back",
            [](LINdbDatabase& db) {
                Access::frame(db, "F1", 1);
                Access::frame(db, "F2", 2);
                Access::eventTriggered(db, "T1", 3);
                Access::eventTriggered(db, "T2", 4);
                // F1 and F2 are in step and T0 is not, and the refusal covers all three frame
                // kinds. Any postfix already given to F1 and F2 has to be taken back first;
                // otherwise the renaming one at a time would start from changed names and the
                // dumps would differ.
                Access::eventTriggered(db, "T0", 5, 1);
            },
            "signals groups tables encodings", {} },
        { "a sporadic frame out of step takes the other frames' names back",
            [](LINdbDatabase& db) {
                Access::frame(db, "F1", 1);
                Access::eventTriggered(db, "T1", 3);
                Access::sporadic(db, "S1");
                Access::sporadic(db, "S2");
                Access::sporadic(db, "S0", 1);
            },
            "signals groups tables encodings", {} },
        { "signals placed in two frames before a signal out of step",
            [](LINdbDatabase& db) {
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "Zeta", 1);
                I_lin_db_uncond_frame_t* other = Access::frame(db, "Qwil", 2);
                for (const char* name : { "Sh1", "Plain", "Sh2" }) {
                    I_lin_db_sig_t_ext* signal = Access::signal(db, name);
                    frame->AddSignal(signal, 0);
                    if (name[0] == 'S')
                        other->AddSignal(signal, 0);
                }
                Access::signal(db, "Last");
                Access::signal(db, "Early", 2);
            },
            "frames groups tables encodings", { "Sh1_C2", "Plain_C2", "Early_C2", "Sh2_C2", "Last_C2" } },
        { "records renamed beside the index, each under the other's entry",
            [](LINdbDatabase& db) {
                I_lin_db_sig_t_ext* gone = Access::signal(db, "Aa");
                I_lin_db_sig_t_ext* first = Access::signal(db, "Bb");
                I_lin_db_sig_t_ext* second = Access::signal(db, "Cc");
                // Removing the first of three moves the last entry into its place. After the two
                // writes the names match place by place, Cc and Bb, but each entry leads to the
                // other object, so comparing names alone would wrongly find them in step.
                Access::remove(db, gone);
                // The entries are Cc, Bb now; the records take the names of those places.
                SigbaseWriteManager::SetName(static_cast<sigblk&>(*first), "Cc");
                SigbaseWriteManager::SetName(static_cast<sigblk&>(*second), "Bb");
            },
            "frames groups tables encodings", { "Cc_C2", "Bb_C2" } },
        { "an object linked into the list beside the index",
            [](LINdbDatabase& db) {
                // SetNext puts the new signal into the list without an entry in the index, so the
                // list is longer than its index. Signals and encodings both have to be refused,
                // while Extra still gets its postfix.
                Access::signal(db, "Aa")->SetNext(new V_lin_db_sig_t_ext("Extra", &db));
                Access::encoding(db, "E1")->SetNext(new V_lin_db_signal_encoding_type("E2", &db));
            },
            "frames groups tables", { "Aa_C2", "Extra_C2" } },
        { "a record renamed beside the index in its own place",
            [](LINdbDatabase& db) {
                SigbaseWriteManager::SetName(static_cast<sigblk&>(*Access::signal(db, "Aa")), "Zz");
                Access::signal(db, "Bb");
            },
            "frames groups tables encodings", { "Zz_C2", "Bb_C2" } },
        { "a frame's entry under another signal's name",
            [](LINdbDatabase& db) {
                Access::signal(db, "Kk");
                I_lin_db_sig_t_ext* placed = Access::signal(db, "Xx");
                // Placed while its record had the other signal's name, then named as its entry again.
                SigbaseWriteManager::SetName(static_cast<sigblk&>(*placed), "Kk");
                // The frame files the placed signal under the name its record has at this moment,
                // Kk. When the record reads Xx again, the signal list and its index agree, so the
                // signals still go at once.
                Access::frame(db, "Zeta", 1)->AddSignal(placed, 0);
                SigbaseWriteManager::SetName(static_cast<sigblk&>(*placed), "Xx");
            },
            kAllKinds, { "Kk_C2", "Xx_C2" } },
        { "an entry after the objects of its list",
            [](LINdbDatabase& db) {
                I_lin_db_signal_encoding_type* first = Access::encoding(db, "E1");
                unlinked()[&db] = Access::encoding(db, "E2");
                // E2 leaves the list but keeps its entry, so the index is one longer than the
                // list. That does not refuse the kind, unlike a list that is longer than its
                // index. The tidy step links E2 back in.
                first->SetNext(nullptr);
            },
            kAllKinds, {},
            [](LINdbDatabase& db) { Access::encodings(db)->SetNext(unlinked()[&db]); } },
        { "a removed object leaves the others out of step",
            [](LINdbDatabase& db) {
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "Zeta", 1);
                I_lin_db_sig_t_ext* gone = Access::signal(db, "Gone");
                frame->AddSignal(gone, 0);
                frame->AddSignal(Access::signal(db, "Stay"), 1);
                Access::signal(db, "Last");
                // Gone was the first of Gone, Stay, Last. The last entry moves into its place, so
                // the index reads Last, Stay against a list of Stay, Last; the tables are in the
                // same state after T0 is removed.
                Access::remove(db, gone);
                I_lin_db_sched_t* first = Access::table(db, "T0");
                Access::table(db, "T1");
                Access::table(db, "T2");
                Access::remove(db, first);
            },
            "frames groups encodings", { "Stay_C2", "Last_C2" } },
        { "a signal taken out of its frame keeps its name's entry",
            [](LINdbDatabase& db) {
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "Zeta", 1);
                I_lin_db_uncond_frame_t* other = Access::frame(db, "Qwil", 2);
                I_lin_db_sig_t_ext* shared = Access::signal(db, "Rho");
                frame->AddSignal(shared, 0);
                other->AddSignal(shared, 0);
                // The object to remove is taken from the frame's own records, since a frame may
                // hold another object than the one passed to AddSignal. A frame without records
                // passes null.
                other->RemoveSignal(other->signals ? static_cast<I_lin_db_sig_t_ext*>(other->signals) : nullptr);
            },
            kAllKinds, { "Rho_C2" } },
        { "a renamed signal keeps its place",
            [](LINdbDatabase& db) {
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "Zeta", 1);
                I_lin_db_sig_t_ext* renamed = Access::signal(db, "Sig");
                frame->AddSignal(renamed, 0);
                Access::signal(db, "Tau");
                // SetName on the object renames the entry as well and leaves it at its position,
                // so the index stays in step; writing the record's name through
                // SigbaseWriteManager does not do that.
                renamed->SetName("Ups");
            },
            kAllKinds, { "Ups_C2", "Tau_C2" } },
    };
    return table;
}

std::vector<std::string> signalNames(LINdbDatabase& db)
{
    std::vector<std::string> names;
    for (I_lin_db_sig_t_ext* signal = Access::signals(db); signal; signal = signal->GetNext())
        names.push_back(text(signal->GetName()));
    return names;
}

// Each row is built three times: bulk may rename whole kinds, single goes object by object, and
// probe just tells which kinds go at once. After each step the dumps of bulk and single must be
// the same text.
TEST(ChannelPostfix, AtOnceGivesWhatOneAtATimeGives)
{
    platform::ui::ScriptedUi ui;
    for (const Case& row : cases()) {
        SCOPED_TRACE(row.label);
        LINdbDatabase bulk(nullptr);
        LINdbDatabase single(nullptr);
        LINdbDatabase probe(nullptr);
        Access::postfixOneAtATime(single);
        for (LINdbDatabase* db : { &bulk, &single, &probe })
            row.build(*db);
        EXPECT_EQ(kindsInBulk(probe), row.inBulk);
        const std::set<std::string> probes = probesOf(bulk);
        EXPECT_EQ(dump(bulk, probes), dump(single, probes)) << "as built";
        I_lin_db_global_t* globals[] = { Access::global(bulk, "2.1", "2.1", 19.2),
            Access::global(single, "2.1", "2.1", 19.2) };
        const std::pair<const char*, std::function<void(I_lin_db_global_t&)>> steps[] = {
            { "channel C2", [](I_lin_db_global_t& global) { global.SetChannelName("C2"); } },
            { "postfix off", [](I_lin_db_global_t& global) { global.SetChannelPostfix(false); } },
            { "postfix on again", [](I_lin_db_global_t& global) { global.SetChannelPostfix(true); } },
            { "channel LIN1", [](I_lin_db_global_t& global) { global.SetChannelName("LIN1"); } },
        };
        // The steps run on the same two databases one after another, each from the state the one
        // before left. Speed goes to Speed_C2, back to Speed, to Speed_C2 again and then to
        // Speed_LIN1.
        for (const auto& [step, apply] : steps) {
            SCOPED_TRACE(step);
            apply(*globals[0]);
            apply(*globals[1]);
            EXPECT_EQ(dump(bulk, probes), dump(single, probes));
            if (std::string(step) == "channel C2" && !row.signalsAfter.empty()) {
                EXPECT_EQ(signalNames(bulk), row.signalsAfter);
            }
        }
        if (row.tidy) {
            for (LINdbDatabase* db : { &bulk, &single, &probe })
                row.tidy(*db);
        }
    }
}

// The file with a channel name after its speed, unless it has one.
std::string withChannel(std::string text)
{
    if (text.find("Channel_name") != std::string::npos)
        return text;
    const std::size_t speed = text.find("LIN_speed");
    // A missing LIN_speed passes its npos on to end, so one test covers both a missing keyword and
    // a missing semicolon. Otherwise the new entry goes right behind the semicolon that closes the
    // speed entry.
    const std::size_t end = speed == std::string::npos ? speed : text.find(';', speed);
    if (end == std::string::npos)
        return text;
    return text.insert(end + 1, "\nChannel_name = \"Qwil\";");
}

std::string written(LINdbDatabase& db, const fs::path& path)
{
    const SigbaseError result = Access::write(db, path.string().c_str());
    return std::to_string(result) + "\n" + (fs::exists(path) ? qor::testing::readFile(path) : std::string());
}

TEST(ChannelPostfix, EveryLdfFileReadsAndWritesTheSameAtOnceAsOneAtATime)
{
    platform::ui::ScriptedUi ui;
    std::vector<fs::path> files;
    for (const fs::path& root : { fs::path(QOR_SHARED_TESTDATA) / "ldf", fs::path(QOR_TEST_DATA) / "ldf" }) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ldf")
                files.push_back(entry.path());
        }
    }
    ASSERT_GE(files.size(), 14u);
    const fs::path folder = qor::testing::scratchFolder();
    int withPostfix = 0;
    for (const fs::path& file : files) {
        for (const bool channel : { false, true }) {
            SCOPED_TRACE(file.string() + (channel ? " with a channel name" : ""));
            const std::string original = qor::testing::readFile(file);
            const fs::path input = folder / "input.ldf";
            {
                // The inner block closes the stream before the databases read the file; without it
                // the tail could still be in the buffer. Binary mode keeps the line ends as they
                // were.
                std::ofstream out(input, std::ios::binary);
                out << (channel ? withChannel(original) : original);
            }
            LINdbDatabase bulk(nullptr);
            LINdbDatabase single(nullptr);
            Access::postfixOneAtATime(single);
            Access::read(bulk, input.string().c_str());
            Access::read(single, input.string().c_str());
            ASSERT_EQ(bulk.GetDbStatus(), single.GetDbStatus());
            const std::set<std::string> probes = probesOf(bulk);
            EXPECT_EQ(dump(bulk, probes), dump(single, probes)) << "as read";
            I_lin_db_global_t* global = bulk.GetLINGlobal();
            if (!global || !global->HasChannelPostfix())
                continue;
            // Counts runs, not files: a file that names a channel can count twice, once per value
            // of channel.
            ++withPostfix;
            std::map<std::string, std::string> texts[2];
            int side = 0;
            for (LINdbDatabase* db : { &bulk, &single }) {
                const fs::path out = folder / (side == 0 ? "bulk" : "single");
                fs::create_directories(out);
                texts[side]["dbc"] = written(*db, out / "converted.dbc");
                Access::setWriteMode(*db, false);
                texts[side]["ldf"] = written(*db, out / "whole.ldf");
                texts[side]["after the writes"] = dump(*db, probes);
                db->GetLINGlobal()->SetChannelPostfix(false);
                texts[side]["postfix off"] = dump(*db, probes);
                // written reads whatever file exists at its path, so a leftover from the run
                // before could pass for the output of a failed write.
                fs::remove_all(out);
                ++side;
            }
            EXPECT_EQ(texts[0], texts[1]);
        }
    }
    // Files of the language versions that know a channel name, and the files that name one.
    EXPECT_GE(withPostfix, 10);
}

} // namespace postfix_at_once
