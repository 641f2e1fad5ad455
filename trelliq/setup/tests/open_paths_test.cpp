// Opening a saved setup through the quick paths and through the long ones they replace gives the same
// document: the same store, the same rows and members, the same LEDs, the same bytes when saved again.
#include "trelliq/document/setup_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testing/testsupport.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"

namespace open_paths_test {

namespace fs = std::filesystem;
namespace qt = qor::testing;
using setuptest::Document;

vork::String S(const fs::path& p)
{
    const std::string s = p.string();
    return vork::String::fromUtf8(s.data(), s.size());
}

std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Binary mode keeps line-end translation from changing the bytes. A file that can't be opened
// gives an empty string, which the test rejects by requiring saved bytes that are not empty.
std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty slot prints as "-", so it still takes its place in the line.
std::string nameOf(SetupChannel* channel)
{
    return channel ? U(channel->getName()) : "-";
}

/// What a user can see of an opened setup, one line per fact.
std::string describe(SetupModel& setup)
{
    std::ostringstream out;
    UnifiedChannelModel& rows = setup.channelModel();
    for (int r = 0; r < rows.size(); ++r) {
        UnifiedChannel* row = rows.at(r);
        out << r << ' ' << U(row->getName()) << " | " << U(row->getDisplayName()) << " | " << row->getFlags()
            << " | " << U(row->getLabel()) << " |";
        // All four slots are printed, empty ones too, so the position tells which member it is: a
        // row with a channel in slot 1 alone ends in "- name - -".
        for (int slot = 0; slot < 4; ++slot)
            out << ' ' << nameOf(row->member(static_cast<UnifiedChannel::Member>(slot)));
        out << '\n';
    }
    ShiftLightSetup& lights = setup.shiftLightSetup();
    // A setup without the gauge adds no binding lines, and the description goes on with the LEDs.
    if (SetupItemPtr gauge = lights.shiftLightGauge())
        for (int i = 0; i < gauge->childCount(TID_REFERENCE); ++i) {
            SetupItemPtr entry = gauge->childAt(TID_REFERENCE, i);
            const auto key = entry->getValueT<std::uint16_t>(VID_RID, 0);
            // The key comes from the entry, but the target is looked up through the gauge, so a
            // binding that leads nowhere still gets its line, such as "gauge binding 9 -".
            SetupItemPtr target = gauge->getReference(key);
            out << "gauge binding " << key << ' ' << (target ? U(target->name()) : "-") << '\n';
        }
    // Side 0 is the left LED and side 1 the right one; their bindings on the gauge have keys 9 and
    // 10.
    for (int side = 0; side < 2; ++side) {
        SetupItemPtr led = lights.rememberedAlarmLed(side);
        out << "led " << side << ' ' << (led ? U(led->name()) : "-") << '\n';
    }
    SetupCheckModel& checks = setup.setupCheckModel();
    for (int r = 0; r < checks.size(); ++r)
        out << "check " << U(checks.at(r)->message) << '\n';
    // last, so that a difference above names itself first
    out << "tree " << CBX_getTreeHash(setup.storeRoot()) << " modified " << setup.isModified() << '\n';
    return out.str();
}

/// The first line where two descriptions differ, or "" when they agree.
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string l, r;
    for (int n = 1;; ++n) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreOther = static_cast<bool>(std::getline(y, r));
        if (!more && !moreOther)
            return "";
        if (more != moreOther || l != r)
            return "line " + std::to_string(n) + ": " + (more ? l : "<end>") + " / " + (moreOther ? r : "<end>");
    }
}

struct Opened
{
    std::string facts;
    std::string saved;
};

// The facts are taken before the copy is saved, so they show what opening alone produced. The
// setup is released on return, so two calls in a row never hold the same file open in two models.
Opened openAndSave(const fs::path& file, const fs::path& copy)
{
    std::shared_ptr<SetupModel> setup = SetupModel::openForEditing(S(file));
    Opened o;
    o.facts = describe(*setup);
    EXPECT_TRUE(setup->saveCopyTo(S(copy)));
    o.saved = bytesOf(copy);
    return o;
}

UnifiedChannel* row(Document& doc, const char* name)
{
    return doc.setup->channelModel().findByName(vork::String(name));
}

// Names count from 1, so a count of 3 gives "Out 1" to "Out 3", the names the cases pass to
// trigger. A failed assertion leaves only this helper; the test itself checks for that after
// making the setup.
void addOutputs(Document& doc, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(doc.setup->addChannelUndoable(6, vork::String(("Out " + std::to_string(i + 1)).c_str())));
}

// The channel must already have a row under this name, so cases add their outputs first.
void trigger(Document& doc, int side, const char* name)
{
    UnifiedChannel* channel = row(doc, name);
    ASSERT_TRUE(channel) << name;
    doc.setup->shiftLightSetup().editLedTrigger(side, vork::GuardedPtr<Channel>(channel), true);
}

// For setups that have a shift light gauge; describe also copes with one that has none.
SetupItem& gauge(Document& doc)
{
    return *doc.setup->shiftLightSetup().shiftLightGauge();
}

/// Replaces the gauge's binding `key` by one written value by value, naming the key's LED.
void bindRaw(Document& doc, std::uint16_t key, std::uint16_t tid, bool utf8, bool extra)
{
    SetupUndoScope scope(*doc.setup, vork::String("bind"));
    // The old binding is cleared first, so that the entry appended below is the one left for this
    // key.
    gauge(doc).setReference(key, nullptr);
    SetupItemPtr entry = gauge(doc).appendChild(TID_REFERENCE);
    entry->insertValueT<std::uint16_t>(VID_RID, key);
    entry->insertValueT<std::uint16_t>(VID_REF, tid);
    // Key 9 gives side 0 and key 10 side 1. The name is always the LED's own, even where the type
    // written above is another, and that mismatch is what one of the cases is about.
    const vork::String name = ShiftLightSetup::alarmLedName(key - 9);
    if (utf8)
        entry->insertString(VID_NAME, vork::toUtf8(name).c_str());
    else
        entry->insertUtf16(VID_NAME, name);
    if (extra)
        entry->insertValueT<std::uint8_t>(VID_COMPARATOR, 1);
}

// Where lines is empty, a case relies on the comparison of the two openings alone.
struct Case
{
    const char* name;
    std::function<void(Document&)> make;
    std::vector<std::string> lines; // facts the opened setup must show, whichever way
};

const Case kCases[] = {
    { "new setup", [](Document&) {}, { "gauge binding 9 -", "gauge binding 10 -", "led 0 -", "led 1 -" } },
    { "outputs", [](Document& d) { addOutputs(d, 40); } },
    { "left LED with a trigger",
        [](Document& d) {
            addOutputs(d, 3);
            trigger(d, 0, "Out 2");
        },
        { "gauge binding 9 Alarm LED Left", "led 0 Alarm LED Left", "led 1 -" } },
    { "both LEDs with triggers",
        [](Document& d) {
            addOutputs(d, 3);
            trigger(d, 0, "Out 1");
            trigger(d, 1, "Out 3");
            // The right LED is edited a second time, so this case also covers a change to an LED
            // that already has a trigger.
            trigger(d, 1, "Out 2");
        },
        { "led 0 Alarm LED Left", "led 1 Alarm LED Right", "gauge binding 10 Alarm LED Right" } },
    { "a user's channel with the LED's name",
        [](Document& d) { ASSERT_TRUE(d.setup->addChannelUndoable(6, vork::String("Alarm LED Left"))); } },
    { "an old binding on the gauge",
        [](Document& d) {
            SetupItemPtr alarm = d.setup->addChannelUndoable(8, vork::String("Oil alarm"));
            ASSERT_TRUE(alarm);
            SetupUndoScope scope(*d.setup, vork::String("bind"));
            // Key 10 now leads to an ordinary channel instead of the LED. The expected lines have
            // the right LED present after opening all the same, while the untouched left one stays
            // absent.
            d.setup->shiftLightSetup().shiftLightGauge()->setReference(10, alarm.get());
        },
        { "led 0 -", "led 1 Alarm LED Right" } },
    { "a binding to a removed channel",
        [](Document& d) {
            SetupItemPtr alarm = d.setup->addChannelUndoable(8, vork::String("Gone"));
            ASSERT_TRUE(alarm);
            {
                // The inner block closes this scope before the removal opens its own, so binding
                // and removing are separate steps.
                SetupUndoScope scope(*d.setup, vork::String("bind"));
                d.setup->shiftLightSetup().shiftLightGauge()->setReference(9, alarm.get());
            }
            SetupUndoScope scope(*d.setup, vork::String("remove"));
            alarm->remove();
        } },
    { "no bindings on the gauge",
        [](Document& d) {
            SetupUndoScope scope(*d.setup, vork::String("unbind"));
            // With both keys cleared, opening meets a gauge that has no entry for either LED.
            gauge(d).setReference(9, nullptr);
            gauge(d).setReference(10, nullptr);
        } },
    { "a binding by the LED's name to another type", [](Document& d) { bindRaw(d, 9, TID_ALARM, false, false); } },
    { "a binding by the LED's name in UTF-8", [](Document& d) { bindRaw(d, 9, TID_OUTPUT, true, false); } },
    { "a binding by the LED's name with a value more", [](Document& d) { bindRaw(d, 10, TID_OUTPUT, false, true); } },
    { "a left LED whose trigger went",
        [](Document& d) {
            addOutputs(d, 2);
            trigger(d, 0, "Out 1");
            SetupUndoScope scope(*d.setup, vork::String("remove"));
            // The trigger is set before its channel is removed, so the saved setup has a left LED
            // that was made for a channel no longer there.
            row(d, "Out 1")->remove();
        } },
};

class OpenPaths : public ::testing::Test
{
protected:
    // The switch is static and outlives the test. Resetting it here also covers an assertion that
    // leaves the test early, so later tests don't inherit the long way.
    ~OpenPaths() override { ShiftLightSetup::setMakeUnusedLeds(false); }
    fs::path dir = qt::scratchFolder();
};

TEST_F(OpenPaths, QuickAndLongOpeningsGiveTheSameDocument)
{
    // the setups made by either path
    for (const bool madeTheLongWay : { false, true })
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(madeTheLongWay ? "made the long way" : "made the quick way");
        const fs::path file = dir / "setup.qorvx7";
        {
            // Set before the document is constructed, so that it applies to the making of the
            // setup as well as to the edits.
            ShiftLightSetup::setMakeUnusedLeds(madeTheLongWay);
            Document doc;
            c.make(doc);
            // A fatal assertion inside make returns from that function only, so without this check
            // a half-made setup would be saved and compared.
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_TRUE(doc.setup->saveCopyTo(S(file)));
        }
        // The same file is opened both ways, and only this switch differs between the two
        // openings.
        ShiftLightSetup::setMakeUnusedLeds(true);
        const Opened slow = openAndSave(file, dir / "slow.qorvx7");
        ShiftLightSetup::setMakeUnusedLeds(false);
        const Opened quick = openAndSave(file, dir / "quick.qorvx7");
        EXPECT_EQ(firstDifference(quick.facts, slow.facts), "");
        // The line end is part of the search, so "led 0 -" can't match the start of a longer line.
        // Checking the quick facts is enough, since the slow ones were just compared with them.
        for (const std::string& line : c.lines)
            EXPECT_NE(quick.facts.find(line + '\n'), std::string::npos) << line;
        // Two failed reads would both be empty and count as equal below.
        EXPECT_FALSE(quick.saved.empty());
        // Compared as a plain condition, so a failure prints the short message and not the
        // contents of two files.
        EXPECT_TRUE(quick.saved == slow.saved) << "saved bytes differ";
    }
}

} // namespace open_paths_test
