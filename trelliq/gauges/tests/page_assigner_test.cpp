// Assigning a page of a screen to a page of the open setup: new identities with references that
// follow them, the target's own identity, one undo step, a failure half way, bitmaps from another
// setup.
#include "trelliq/gauges/page_assigner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "setupvocab/vocabulary.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/sys/uuid.h"
#include "vork/undo/command_history.h"

namespace {

// The result starts empty, so a value that getString does not fill in reads as an empty string.
std::string text(SetupItem& item, std::uint16_t vid)
{
    std::string out;
    item.getString(vid, out);
    return out;
}

// Page 1 is the source and page 2 the target of the fixture's setup. The constructor fills both
// inside one undo step, and the tests then run the assigner and read the stored items back. Page 1
// holds group G and member M, with one reference that points inside the page and one that points
// outside; page 2 holds the gauge Old and a fixed identity. Tests that need a foreign source build
// a second setup with its own history and assign from there.
class Assign : public ::testing::Test
{
protected:
    Assign()
    {
        // Connected before the preparation, so the preparation is a step in the history too. Tests
        // therefore compare with a count taken beforehand and not with zero.
        setup->setUndoHandler(&history);
        SetupUndoScope macro(*setup, vork::String("prepare"));
        // the source page: a group and a member that refers to it, and a reference to elsewhere
        SetupItemPtr source = page(1).item();
        source->clearChildren();
        group = page(1).createGroupNode(vork::String("G"));
        // Position -1 puts the new item after the existing gauges, so M follows G; the tests rely
        // on that order when they fetch children by index.
        SetupItemPtr member = source->insertChild(TID_GAUGE, -1);
        member->insertUtf16(VID_NAME, vork::String("M"));
        SetupItemPtr inside = member->appendChild(TID_REFERENCE);
        inside->insertValueT<std::uint16_t>(VID_RID, 95);
        // Holds the same UUID text as G's item. The assigner has to notice this match to make the
        // copy of M point to the copy of G.
        inside->insertUtf8(VID_UUID_STR, text(*group, VID_UUID_STR).c_str());
        SetupItemPtr outside = member->appendChild(TID_REFERENCE);
        outside->insertValueT<std::uint16_t>(VID_RID, 96);
        // No item of the page is given this identity, so there is nothing to map it to.
        outside->insertUtf8(VID_UUID_STR, "00112233445566778899AABBCCDDEEFF");
        // the target page: its own identity and one gauge
        SetupItemPtr target = page(2).item();
        target->clearChildren();
        target->insertUtf8(VID_UUID_STR, "FEDCBA9876543210FEDCBA9876543210");
        SetupItemPtr old = target->insertChild(TID_GAUGE, -1);
        old->insertUtf16(VID_NAME, vork::String("Old"));
        // Kept because the target's number, like its UUID, must outlast the replacement of its
        // content.
        targetIdnum = target->getValueT<std::uint32_t>(VID_IDNUM, 0);
    }
    // The history is declared after the setup and is destroyed first, so the setup must forget it
    // here or it would be left with a dangling handler.
    ~Assign() override { setup->setUndoHandler(nullptr); }

    // Dereferences the result, so only numbers of existing pages may be passed.
    ScreenPage& page(std::uint16_t n) { return *setup->screen().page(n); }
    // Lists the stored items in their stored order, which lets one comparison check both the set
    // of gauges and their sequence.
    std::vector<std::string> gaugeNames(std::uint16_t n)
    {
        std::vector<std::string> out;
        SetupItemPtr item = page(n).item();
        for (int i = 0, c = item->childCount(TID_GAUGE); i < c; ++i)
            out.push_back(vork::toUtf8(item->childItem(TID_GAUGE, i)->name()));
        return out;
    }
    // The last of n commands is in row n, not n - 1: with one command the row asked for is 1. An
    // empty history gives an empty string.
    std::string lastStep()
    {
        const int n = history.commandCount();
        return n == 0 ? std::string() : vork::toUtf8(history.text(vork::ModelIndex(n, 0), vork::RoleDisplay));
    }

    std::shared_ptr<SetupModel> setup = SetupModel::createNew(2);
    vork::CommandHistory history;
    SetupItemPtr group;
    std::uint32_t targetIdnum = 0;
};

TEST_F(Assign, TheCopyGetsNewIdentitiesAndTheTargetKeepsItsOwn)
{
    LibraryPageAssigner(page(1), page(2)).run();
    EXPECT_EQ(lastStep(), "Assign page from library");
    SetupItemPtr target = page(2).item();
    EXPECT_EQ(gaugeNames(2), (std::vector<std::string> { "G", "M" }));
    EXPECT_EQ(text(*target, VID_UUID_STR), "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(target->getValueT<std::uint32_t>(VID_IDNUM, 0), targetIdnum);
    // The copies keep the source's order, so index 0 is the group and index 1 the member.
    SetupItemPtr copiedGroup = target->childItem(TID_GAUGE, 0);
    SetupItemPtr copiedMember = target->childItem(TID_GAUGE, 1);
    const std::string newUuid = text(*copiedGroup, VID_UUID_STR);
    EXPECT_EQ(newUuid.size(), 32u);
    // Two items with one UUID in the same setup would make references ambiguous, so the copied
    // group must differ from its source.
    EXPECT_NE(newUuid, text(*group, VID_UUID_STR));
    // If the old value were kept, the copied member would still refer to the group on page 1.
    EXPECT_EQ(text(*copiedMember->findReferenceEntry(95), VID_UUID_STR), newUuid) << "the inner reference follows";
    EXPECT_EQ(text(*copiedMember->findReferenceEntry(96), VID_UUID_STR), "00112233445566778899AABBCCDDEEFF")
        << "a reference outside the page keeps its value";
    EXPECT_EQ(gaugeNames(1), (std::vector<std::string> { "G", "M" })) << "the source is untouched";

    // A single undo has to bring back the old gauge, which shows that emptying and filling the
    // page belong to one step.
    history.undo();
    EXPECT_EQ(gaugeNames(2), (std::vector<std::string> { "Old" }));
    EXPECT_EQ(text(*page(2).item(), VID_UUID_STR), "FEDCBA9876543210FEDCBA9876543210");
}

TEST_F(Assign, IdentitiesStoredAsPlainTextAreRenewedOneByOne)
{
    std::string first;
    {
        SetupUndoScope macro(*setup, vork::String("more"));
        SetupItemPtr source = page(1).item();
        for (const char* name : { "P", "Q" }) {
            SetupItemPtr g = source->insertChild(TID_GAUGE, -1);
            g->insertUtf16(VID_NAME, vork::String(name));
            g->setUuid(vork::Uuid(true)); // the plain form, as the program writes identities
            // Set on the first pass only, so it stays the identity of P.
            if (first.empty())
                first = text(*g, VID_UUID_STR);
        }
        // R refers to P although Q lies between them, so a mapping that simply took the latest new
        // identity would be caught.
        SetupItemPtr pointer = source->insertChild(TID_GAUGE, -1);
        pointer->insertUtf16(VID_NAME, vork::String("R"));
        SetupItemPtr reference = pointer->appendChild(TID_REFERENCE);
        reference->insertValueT<std::uint16_t>(VID_RID, 97);
        // Writes the raw bytes: 32 characters and the closing zero.
        reference->insertValue(VID_UUID_STR, first.c_str(), 33);
    }
    // The length of 33 used above is right only for a text of 32 characters.
    ASSERT_EQ(first.size(), 32u);
    LibraryPageAssigner(page(1), page(2)).run();
    ASSERT_EQ(gaugeNames(2), (std::vector<std::string> { "G", "M", "P", "Q", "R" }));
    SetupItemPtr target = page(2).item();
    const std::string p = text(*target->childItem(TID_GAUGE, 2), VID_UUID_STR);
    const std::string q = text(*target->childItem(TID_GAUGE, 3), VID_UUID_STR);
    EXPECT_EQ(p.size(), 32u);
    EXPECT_NE(p, first);
    // Catches one new UUID being made once and handed to every item.
    EXPECT_NE(p, q) << "each identity gets one of its own";
    EXPECT_EQ(text(*target->childItem(TID_GAUGE, 4)->findReferenceEntry(97), VID_UUID_STR), p)
        << "the reference follows its own target";
}

TEST_F(Assign, AFailureHalfWayClosesTheStepAndOneUndoRestores)
{
    const int before = history.commandCount();
    LibraryPageAssigner assigner(page(1), page(2));
    // The hook is called with the number of each step, and throwing from it stands in for a
    // failure of the store at that point.
    assigner.setStepHook([](int step) {
        // At step 8 the target has been emptied but not yet filled, the point where the most would
        // be lost without an undo.
        if (step == 8)
            throw std::runtime_error("store failure");
    });
    EXPECT_THROW(assigner.run(), std::runtime_error);
    // An undo step left open would swallow the user's next edits.
    EXPECT_FALSE(history.isMacroOpen());
    // The interrupted run had already changed the target, so its step is kept; without it there
    // would be nothing to undo.
    ASSERT_EQ(history.commandCount(), before + 1);
    EXPECT_EQ(lastStep(), "Assign page from library");
    EXPECT_TRUE(gaugeNames(2).empty()) << "the target was emptied before the failure";
    history.undo();
    EXPECT_EQ(gaugeNames(2), (std::vector<std::string> { "Old" }));
}

// A failure at any step reaches the caller: before the target is touched nothing changes (an empty
// step is not kept); once it is being changed, the step closes and one undo restores it.
TEST_F(Assign, AFailureAtEachStepLeavesTheTargetAsItWasOrOneUndoAway)
{
    const std::vector<std::string> old { "Old" };
    for (int failing : { 1, 2, 5, 6, 7, 8, 9, 10, 11, 12 }) {
        SCOPED_TRACE(failing);
        // Read anew in each round, because earlier rounds leave their own steps and undos in the
        // same history.
        const int before = history.position();
        LibraryPageAssigner assigner(page(1), page(2));
        assigner.setStepHook([failing](int step) {
            if (step == failing)
                throw std::runtime_error("store failure");
        });
        EXPECT_THROW(assigner.run(), std::runtime_error);
        EXPECT_FALSE(history.isMacroOpen());
        // Up to step 5 the target is untouched, so the empty step is dropped and the history stays
        // where it was.
        if (failing <= 5) {
            EXPECT_EQ(history.position(), before);
            EXPECT_EQ(gaugeNames(2), old);
            // Skips the undo below, which would otherwise take back the fixture's own preparation.
            continue;
        }
        // Ends the test on a mismatch, because the undo that follows would then hit the wrong
        // step.
        ASSERT_EQ(history.position(), before + 1);
        EXPECT_EQ(lastStep(), "Assign page from library");
        // From step 9 on the gauges have been copied. For steps 6 to 8 only the step and its undo
        // are checked.
        if (failing >= 9)
            EXPECT_EQ(gaugeNames(2), (std::vector<std::string> { "G", "M" })) << "copied before the failure";
        history.undo();
        EXPECT_EQ(gaugeNames(2), old);
        EXPECT_EQ(text(*page(2).item(), VID_UUID_STR), "FEDCBA9876543210FEDCBA9876543210");
    }
}

TEST_F(Assign, BitmapsComeAlongFromAnotherSetupOnce)
{
    auto other = SetupModel::createNew(2);
    // A history of its own, so that preparing the source adds no steps to the target's.
    vork::CommandHistory otherHistory;
    other->setUndoHandler(&otherHistory);
    {
        SetupUndoScope macro(*other, vork::String("prepare"));
        SetupItemPtr bitmap = other->rootItem()->appendChild(TID_BITMAP);
        bitmap->insertUtf16(VID_FILE_NAME, vork::String("logo.png"));
        bitmap->insertUtf16(VID_NAME, vork::String("logo"));
        SetupItemPtr bitmap2 = other->rootItem()->appendChild(TID_BITMAP);
        // Has a file name but no name, so a match with the target's bitmap can only be made by
        // file.
        bitmap2->insertUtf16(VID_FILE_NAME, vork::String("shared.png"));
        SetupItemPtr page = other->screen().page(1)->item();
        page->clearChildren();
        for (const char* file : { "logo.png", "shared.png" }) {
            SetupItemPtr gauge = page->insertChild(TID_GAUGE, -1);
            gauge->insertUtf16(VID_NAME, vork::String(file));
            SetupItemPtr entry = gauge->appendChild(TID_REFERENCE);
            // Entry 69 refers to its bitmap by file name, not by UUID, so it resolves in any setup
            // that has a bitmap of that file.
            entry->insertValueT<std::uint16_t>(VID_RID, 69);
            entry->insertUtf16(VID_FILE_NAME, vork::String(file));
        }
    }
    {
        SetupUndoScope macro(*setup, vork::String("a bitmap of the same name"));
        // Puts shared.png in the target beforehand. A copy made without looking would raise its
        // count to 2.
        setup->rootItem()->appendChild(TID_BITMAP)->insertUtf16(VID_FILE_NAME, vork::String("shared.png"));
    }
    auto bitmapsNamed = [&](const char* file) {
        int n = 0;
        SetupItemPtr root = setup->rootItem();
        // Each comparison adds 0 or 1, so the sum is the number of bitmaps with exactly this file
        // name.
        for (int i = 0, c = root->childCount(TID_BITMAP); i < c; ++i)
            n += vork::toUtf8(root->childItem(TID_BITMAP, i)->getString(VID_FILE_NAME)) == file;
        return n;
    };
    LibraryPageAssigner(*other->screen().page(1), page(2)).run();
    EXPECT_EQ(gaugeNames(2), (std::vector<std::string> { "logo.png", "shared.png" }));
    EXPECT_EQ(bitmapsNamed("logo.png"), 1);
    EXPECT_EQ(bitmapsNamed("shared.png"), 1) << "the target's own bitmap is used";
    // Local objects are destroyed in reverse order, the history before the setup, so the handler
    // is removed first.
    other->setUndoHandler(nullptr);
}

TEST_F(Assign, GraphicSelectorsComeAlongFromAnotherSetupOnce)
{
    auto other = SetupModel::createNew(2);
    vork::CommandHistory otherHistory;
    other->setUndoHandler(&otherHistory);
    {
        SetupUndoScope macro(*other, vork::String("prepare"));
        SetupItemPtr root = other->rootItem();
        SetupItemPtr selector = root->appendChild(TID_BITMAP_SEL);
        selector->insertUtf16(VID_NAME, vork::String("Lights"));
        SetupItemPtr bitmap = root->appendChild(TID_BITMAP);
        bitmap->insertUtf16(VID_FILE_NAME, vork::String("lamp.png"));
        bitmap->insertUtf16(VID_NAME, vork::String("lamp"));
        SetupItemPtr output = root->appendChild(TID_OUTPUT);
        output->insertUtf16(VID_NAME, vork::String("Lamp state"));
        // The gauge leads to the output through reference 10, and the output to the selector
        // through 65. The bitmap hangs one level deeper, on a child of the output, so the assigner
        // must follow the output's children as well as its own references.
        output->createReference(65, VID_NAME, selector.get());
        SetupItemPtr state = output->appendChild(TID_GROUP);
        state->createReference(7, VID_NAME, bitmap.get());
        SetupItemPtr page = other->screen().page(1)->item();
        page->clearChildren();
        SetupItemPtr gauge = page->insertChild(TID_GAUGE, -1);
        gauge->insertUtf16(VID_NAME, vork::String("Lamp"));
        gauge->createReference(10, VID_NAME, output.get());
        // a second output shows a bitmap the target has already, and one without a file
        SetupItemPtr known = root->appendChild(TID_BITMAP);
        known->insertUtf16(VID_FILE_NAME, vork::String("known.png"));
        known->insertUtf16(VID_NAME, vork::String("known"));
        SetupItemPtr unnamed = root->appendChild(TID_BITMAP);
        unnamed->insertUtf16(VID_NAME, vork::String("no file"));
        // From here to the end of the block this name means the output item and hides the setup
        // declared outside.
        SetupItemPtr other = root->appendChild(TID_OUTPUT);
        other->insertUtf16(VID_NAME, vork::String("Known state"));
        other->createReference(65, VID_NAME, selector.get());
        SetupItemPtr otherState = other->appendChild(TID_GROUP);
        otherState->createReference(7, VID_NAME, known.get());
        // The bitmap without a file is referenced too, but must not be brought along; the count
        // after the run allows for lamp.png only.
        otherState->createReference(8, VID_NAME, unnamed.get());
        SetupItemPtr second = page->insertChild(TID_GAUGE, -1);
        second->insertUtf16(VID_NAME, vork::String("Known"));
        second->createReference(10, VID_NAME, other.get());
    }
    {
        SetupUndoScope macro(*setup, vork::String("the target's own bitmap"));
        setup->rootItem()->appendChild(TID_BITMAP)->insertUtf16(VID_FILE_NAME, vork::String("known.png"));
    }
    // Taken after known.png was added, so the target's own bitmap is already in the number.
    const int bitmapsBefore = setup->rootItem()->childCount(TID_BITMAP);
    auto countNamed = [&](std::uint16_t tid, std::uint16_t vid, const char* name) {
        int n = 0;
        SetupItemPtr root = setup->rootItem();
        for (int i = 0, c = root->childCount(tid); i < c; ++i)
            n += vork::toUtf8(root->childItem(tid, i)->getString(vid)) == name;
        return n;
    };
    // The second round assigns the same page again. All that the first round brought is now found
    // by name, so every count must stay the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first assignment" : "again: everything resolves already");
        LibraryPageAssigner(*other->screen().page(1), page(2)).run();
        EXPECT_EQ(countNamed(TID_BITMAP_SEL, VID_NAME, "Lights"), 1);
        EXPECT_EQ(countNamed(TID_OUTPUT, VID_NAME, "Lamp state"), 1);
        EXPECT_EQ(countNamed(TID_BITMAP, VID_FILE_NAME, "lamp.png"), 1) << "the bitmap the output shows";
        EXPECT_EQ(countNamed(TID_BITMAP, VID_FILE_NAME, "known.png"), 1) << "the target's own is used";
        EXPECT_EQ(setup->rootItem()->childCount(TID_BITMAP), bitmapsBefore + 1) << "only lamp.png came";
        SetupItemPtr gauge = page(2).item()->childItem(TID_GAUGE, 0);
        ASSERT_TRUE(gauge);
        // Resolves in the target's setup, so a result shows that the output itself arrived and not
        // just the reference to it.
        SetupItemPtr output = gauge->getReference(10);
        ASSERT_TRUE(output) << "the gauge's reference resolves in the target";
        EXPECT_EQ(vork::toUtf8(output->getString(VID_NAME)), "Lamp state");
        SetupItemPtr selector = output->getReference(65);
        ASSERT_TRUE(selector);
        EXPECT_EQ(vork::toUtf8(selector->getString(VID_NAME)), "Lights");
    }
    // Takes back only the second assignment; the output remains because the first one brought it.
    // The next undo then removes it together with the selector.
    history.undo();
    EXPECT_EQ(countNamed(TID_OUTPUT, VID_NAME, "Lamp state"), 1) << "the second step added nothing";
    history.undo();
    EXPECT_EQ(countNamed(TID_OUTPUT, VID_NAME, "Lamp state"), 0) << "one undo removes what the first step brought";
    EXPECT_EQ(countNamed(TID_BITMAP_SEL, VID_NAME, "Lights"), 0);
    other->setUndoHandler(nullptr);
}

TEST_F(Assign, ModifierChainsAreCopiedForTheGaugeInTheirOrder)
{
    auto other = SetupModel::createNew(2);
    vork::CommandHistory otherHistory;
    other->setUndoHandler(&otherHistory);
    {
        SetupUndoScope macro(*other, vork::String("prepare"));
        SetupItemPtr root = other->rootItem();
        SetupItemPtr speed = root->appendChild(TID_OUTPUT);
        speed->insertUtf16(VID_NAME, vork::String("Speed"));
        // Makes an output marked as a modifier of the given kind, which reads its input through
        // reference 1. The input must exist already, so a chain is built from its source end.
        auto modifier = [&](const char* name, std::uint8_t kind, SetupItem* input) {
            SetupItemPtr item = root->appendChild(TID_OUTPUT);
            item->insertUtf16(VID_NAME, vork::String(name));
            item->insertValueT<std::uint8_t>(VID_AUTO, 1);
            item->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, kind);
            item->createReference(1, VID_NAME, input);
            return item;
        };
        // The items are stored in the order Modifier.2, Modifier.1, while the chain runs Dial,
        // Modifier.1, Modifier.2, Speed. Copying by storage order instead of by reference would
        // therefore show up.
        SetupItemPtr second = modifier("Dial:Modifier.2", 1, speed.get());
        SetupItemPtr first = modifier("Dial:Modifier.1", 3, second.get());
        SetupItemPtr page = other->screen().page(1)->item();
        page->clearChildren();
        SetupItemPtr dial = page->insertChild(TID_GAUGE, -1);
        dial->insertUtf16(VID_NAME, vork::String("Dial"));
        dial->createReference(1, VID_NAME, first.get());
        SetupItemPtr plain = page->insertChild(TID_GAUGE, -1);
        plain->insertUtf16(VID_NAME, vork::String("Plain"));
        // Uses the channel without a modifier, so nothing should be copied for this gauge.
        plain->createReference(1, VID_NAME, speed.get());
    }
    {
        SetupUndoScope macro(*setup, vork::String("the source channel"));
        // The target has the source channel already, so only the two modifiers may raise its
        // number of outputs.
        setup->rootItem()->appendChild(TID_OUTPUT)->insertUtf16(VID_NAME, vork::String("Speed"));
    }
    const int outputs = setup->rootItem()->childCount(TID_OUTPUT);
    LibraryPageAssigner(*other->screen().page(1), page(2)).run();
    EXPECT_EQ(setup->rootItem()->childCount(TID_OUTPUT), outputs + 2) << "one copy per modifier";
    SetupItemPtr dial = page(2).item()->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String("Dial"));
    ASSERT_TRUE(dial);
    std::vector<std::string> chain;
    std::vector<int> kinds;
    SetupItemPtr item = dial->getReference(1);
    // Follows reference 1 from item to item. The limit of five ends the walk if a wrong copy
    // refers back to itself; the expected length is 3.
    for (int guard = 0; item && guard < 5; ++guard, item = item->getReference(1)) {
        chain.push_back(vork::toUtf8(item->name()));
        // The channel has no modifier kind and reads as the default 0, which is the last entry of
        // the expected list.
        kinds.push_back(item->getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0));
    }
    ASSERT_EQ(chain.size(), 3u) << "two modifiers, then the source channel";
    EXPECT_NE(chain[0], chain[1]) << "each copy its own name";
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test: the copy is named after its gauge.
    EXPECT_EQ(chain[0].rfind("Dial", 0), 0u) << chain[0];
    EXPECT_EQ(chain[2], "Speed");
    EXPECT_EQ(kinds, (std::vector<int> { 3, 1, 0 })) << "the source's order";
    // Compares the items and not their names, so the chain must end at the target's own channel
    // and not at a second one called Speed.
    EXPECT_EQ(dial->getReference(1)->getReference(1)->getReference(1).get(),
        setup->rootItem()->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Speed")).get());
    SetupItemPtr plain = page(2).item()->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String("Plain"));
    // Both are needed before the name is read through the reference below.
    ASSERT_TRUE(plain && plain->getReference(1));
    EXPECT_EQ(vork::toUtf8(plain->getReference(1)->name()), "Speed") << "a direct input keeps its reference";
    history.undo();
    EXPECT_EQ(setup->rootItem()->childCount(TID_OUTPUT), outputs) << "one undo removes the copies";
    other->setUndoHandler(nullptr);
}

// A modifier's sensor comes along as an item of the target of its own, named for the modifier's copy,
// even where the target has an item of the sensor's name already (that one stays as it was).
TEST_F(Assign, AModifiersSensorIsCopiedForItsCopy)
{
    // The cases differ only in whether the target has a sensor called Gain; the expected number of
    // copies is the same for both.
    const struct
    {
        const char* name;
        bool targetHasTheName;
    } cases[] = {
        { "a name the target does not have", false },
        { "a name the target has already", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = SetupModel::createNew(2);
        vork::CommandHistory otherHistory;
        other->setUndoHandler(&otherHistory);
        {
            SetupUndoScope macro(*other, vork::String("prepare"));
            SetupItemPtr root = other->rootItem();
            SetupItemPtr speed = root->appendChild(TID_OUTPUT);
            speed->insertUtf16(VID_NAME, vork::String("Speed"));
            SetupItemPtr gain = root->appendChild(TID_SCALAR);
            gain->insertUtf16(VID_NAME, vork::String("Gain"));
            // The comment tells the two sensors apart, since both may be called Gain.
            gain->insertUtf16(VID_COMMENT, vork::String("the source's"));
            SetupItemPtr modifier = root->appendChild(TID_OUTPUT);
            modifier->insertUtf16(VID_NAME, vork::String("Dial:Modifier.1"));
            modifier->insertValueT<std::uint8_t>(VID_AUTO, 1);
            modifier->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, 3);
            modifier->createReference(1, VID_NAME, speed.get());
            modifier->createReference(65, VID_NAME, gain.get());
            SetupItemPtr page = other->screen().page(1)->item();
            page->clearChildren();
            SetupItemPtr dial = page->insertChild(TID_GAUGE, -1);
            dial->insertUtf16(VID_NAME, vork::String("Dial"));
            dial->createReference(1, VID_NAME, modifier.get());
        }
        // Uses a new target for each case instead of the fixture's setup, so nothing from the
        // first case can satisfy the second.
        auto target = SetupModel::createNew(2);
        vork::CommandHistory targetHistory;
        target->setUndoHandler(&targetHistory);
        {
            SetupUndoScope macro(*target, vork::String("prepare"));
            SetupItemPtr root = target->rootItem();
            root->appendChild(TID_OUTPUT)->insertUtf16(VID_NAME, vork::String("Speed"));
            if (c.targetHasTheName) {
                SetupItemPtr own = root->appendChild(TID_SCALAR);
                own->insertUtf16(VID_NAME, vork::String("Gain"));
                own->insertUtf16(VID_COMMENT, vork::String("the target's"));
            }
        }
        SetupItemPtr root = target->rootItem();
        // Counted after the preparation, so the target's own Gain is included where there is one.
        const int scalars = root->childCount(TID_SCALAR);
        LibraryPageAssigner(*other->screen().page(1), *target->screen().page(2)).run();

        // One more in both cases: an existing name does not make the assigner reuse that sensor,
        // unlike bitmaps, which are shared by file name.
        EXPECT_EQ(root->childCount(TID_SCALAR), scalars + 1) << "one copy of the sensor";
        SetupItemPtr dial = target->screen().page(2)->item()->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String("Dial"));
        ASSERT_TRUE(dial);
        SetupItemPtr copy = dial->getReference(1);
        ASSERT_TRUE(copy);
        SetupItemPtr sensor = copy->getReference(65);
        ASSERT_TRUE(sensor);
        EXPECT_EQ(sensor->tid(), TID_SCALAR);
        // Taking the name of the modifier's copy keeps the new sensor from clashing with the Gain
        // of the target.
        EXPECT_EQ(vork::toUtf8(sensor->name()), vork::toUtf8(copy->name())) << "named for the modifier's copy";
        EXPECT_EQ(text(*sensor, VID_COMMENT), "the source's");
        if (c.targetHasTheName) {
            SetupItemPtr own = root->findShallowUtf16(TID_SCALAR, VID_NAME, vork::String("Gain"));
            ASSERT_TRUE(own);
            // Together with the comment below, this shows that the existing sensor was neither
            // used nor overwritten.
            EXPECT_NE(own.get(), sensor.get());
            EXPECT_EQ(text(*own, VID_COMMENT), "the target's");
        }
        // Both histories end with this round and before their setups, so both handlers are removed
        // here.
        target->setUndoHandler(nullptr);
        other->setUndoHandler(nullptr);
    }
}

TEST_F(Assign, APageOfTheSameSetupSharesItsBitmaps)
{
    {
        SetupUndoScope macro(*setup, vork::String("bitmap"));
        SetupItemPtr bitmap = setup->rootItem()->appendChild(TID_BITMAP);
        bitmap->insertUtf16(VID_FILE_NAME, vork::String("logo.png"));
        // Index 1 is M, the second gauge the fixture put on the page.
        SetupItemPtr gauge = page(1).item()->childItem(TID_GAUGE, 1);
        SetupItemPtr entry = gauge->appendChild(TID_REFERENCE);
        entry->insertValueT<std::uint16_t>(VID_RID, 69);
        entry->insertUtf16(VID_FILE_NAME, vork::String("logo.png"));
    }
    // Counted after the bitmap was added. Source and target are one setup, so the file is found
    // there and the number must not change.
    const int bitmaps = setup->rootItem()->childCount(TID_BITMAP);
    LibraryPageAssigner(page(1), page(2)).run();
    EXPECT_EQ(setup->rootItem()->childCount(TID_BITMAP), bitmaps);
}

TEST(AssignToKind8, ThePageGetsTheStandardButtonEventsOfItsNumber)
{
    struct Event
    {
        int type, idnum, count;
        // The comparison of two vectors of events needs this; it compares type, number and count
        // in turn.
        bool operator==(const Event&) const = default;
    };
    // For kind 8, pages 1, 3 and 4 get one event whose count is the page number plus one, except
    // that page 4 gives 1; pages 5 and 6 get two events. The rows of kind 2 expect none, so the
    // events depend on the kind of the setup and not just on the page.
    const struct
    {
        int kind;
        std::uint16_t page;
        std::vector<Event> events;
    } cases[] = {
        { 8, 1, { { 6, 0, 2 } } },
        { 8, 3, { { 6, 0, 4 } } },
        { 8, 4, { { 6, 0, 1 } } },
        { 8, 5, { { 29, 0, 0 }, { 6, 2, 1 } } },
        { 8, 6, { { 29, 0, 0 }, { 6, 2, 1 } } },
        { 2, 3, {} },
        { 2, 5, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", page " << c.page);
        auto setup = SetupModel::createNew(static_cast<std::int16_t>(c.kind));
        vork::CommandHistory history;
        setup->setUndoHandler(&history);
        // Page 2 is the source in every case and so does not appear among the targets in the
        // table.
        ScreenPage* source = setup->screen().page(2);
        ScreenPage* target = setup->screen().page(c.page);
        ASSERT_TRUE(source && target);
        // Confirms that the page's stored number is the one the table is keyed by.
        ASSERT_EQ(target->item()->getValueT<std::uint16_t>(VID_IDNUM, 0), c.page);
        {
            SetupUndoScope macro(*setup, vork::String("prepare"));
            // Leaves the source with one gauge and no key events, so events found on the target
            // later cannot have been copied from it.
            source->item()->clearChildren();
            source->item()->insertChild(TID_GAUGE, -1)->insertUtf16(VID_NAME, vork::String("Copied"));
            // Removes the events the target may have had, so those counted below come from the
            // assignment and the undo must lead back to none.
            target->item()->clearChildren();
        }
        const int steps = history.commandCount();
        LibraryPageAssigner(*source, *target).run();
        std::vector<Event> events;
        SetupItemPtr item = target->item();
        for (int i = 0, n = item->childCount(TID_KEYPAD_EVENT); i < n; ++i) {
            SetupItemPtr e = item->childAt(TID_KEYPAD_EVENT, i);
            EXPECT_EQ(e->getValueT<std::uint8_t>(VID_KEY_ID, 0), 5);
            // The fallback of 99 differs from the expected 0, so a priority that was never written
            // fails the check.
            EXPECT_EQ(e->getValueT<std::uint16_t>(VID_PRIORITY, 99), 0);
            // The number also falls back to 99, so a missing one cannot pass for 0.
            events.push_back({ e->getValueT<std::uint8_t>(VID_EVENT_TYPE, 0), e->getValueT<std::uint16_t>(VID_IDNUM, 99),
                e->getValueT<std::uint16_t>(VID_COUNT, 0) });
        }
        // Compares the whole list, order included; the message adds how many events were found.
        EXPECT_TRUE(events == c.events) << events.size() << " events";
        EXPECT_EQ(item->childCount(TID_GAUGE), 1) << "the page's content came along";
        EXPECT_EQ(history.commandCount(), steps + 1) << "the fix-up is part of the one step";
        history.undo();
        EXPECT_EQ(item->childCount(TID_KEYPAD_EVENT), 0);
        // The history dies before the setup at the end of the round, so the setup must not keep it
        // as its handler.
        setup->setUndoHandler(nullptr);
    }
}

} // namespace
