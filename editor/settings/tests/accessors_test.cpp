// The accessors over the installed settings, the consistency-check filter, the DLC question and the
// fixed answers.
#include "editor/settings/accessors.h"

#include "editor/globals/editor_context.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include "platform/registry/registry.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <functional>

namespace editor {
namespace {

// Installs a settings object with defaults for one test.
class Installed : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for every test, so mApp starts with a default record
    // each time. The accessors take no settings argument and work on whichever object is installed
    // here, so a change made through settings() is what they read next.
    void SetUp() override { SetEditorAppSettings(&mApp); }
    // Runs before mApp is destroyed, so the installed pointer does not outlive the object. It also
    // leaves nothing installed, which WithoutTheApplicationTheCheckFails depends on in whatever
    // order the tests run.
    void TearDown() override { SetEditorAppSettings(nullptr); }
    VSgbEditorSettings& settings() { return mApp.Settings(); }
    VSgbAppSettings mApp;
};

// A plain TEST rather than a fixture test, because it needs the state in which no settings object
// is installed. A getter and a setter are both tried, since each must fail before it touches a
// record.
TEST(Accessors, WithoutTheApplicationTheCheckFails)
{
    // Has to exist before the failing calls, since it records the message box that each failed
    // check opens.
    platform::ui::ScriptedUi ui;
    EXPECT_THROW(GetCaptionFormat(), VSgbAssertException);
    EXPECT_THROW(SetConfirmDeletion(true), VSgbAssertException);
    // Two failing calls give two boxes. ASSERT stops the test here on a wrong count, so that
    // boxes()[0] below is not read from an empty list.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(
        ui.boxes()[0].text.find("\n\nExpression: (AfxGetApp())->IsKindOf((VSgbEditorApp::GetThisClass()))\n"),
        std::string::npos);
}

TEST_F(Installed, AccessorsReadTheirFields)
{
    // One row for each accessor. The change is made directly in the record, so a row tests the
    // getter alone and not a setter.
    struct Case
    {
        const char* name;
        std::function<void(VSgbEditorSettings&)> change;
        // Returns int so that getters giving bool and getters giving int fit the same table; true
        // compares as 1 and false as 0.
        std::function<int()> read;
        int before;
        int after;
    };
    // Each row needs an after value that differs from the default, otherwise a getter that reads
    // another field would pass. The "radio" row runs the other way round from its neighbours: the
    // field goes from true to false and the answer from 0 to 1.
    const Case cases[] = {
        { "caption", [](auto& s) { s.captionFormat = 1; }, GetCaptionFormat, 3, 1 },
        { "sorting", [](auto& s) { s.signalSorting = 2; }, GetSignalSorting, 0, 2 },
        { "int attrib", [](auto& s) { s.intAttribDisplayFormat = false; }, GetIntAttribDisplayFormat, 1, 0 },
        { "hex attrib", [](auto& s) { s.hexAttribDisplayFormat = false; }, GetHexAttribDisplayFormat, 1, 0 },
        { "motorola", [](auto& s) { s.motSigDisplayFormat = 4; }, GetMotSigDisplayFormat, 0, 4 },
        { "intel", [](auto& s) { s.intelSigDisplayFormat = 5; }, GetIntelSigDisplayFormat, 0, 5 },
        { "inverted", [](auto& s) { s.useInvertedLayoutIndexing = true; }, GetUseInvertedLayoutIndexing, 0,
            1 },
        { "compare", [](auto& s) { s.compareMessages = 0; }, GetCompareMessages, 1, 0 },
        { "layout", [](auto& s) { s.layoutSettingSeparately = true; }, GetLayoutSettingSeparately, 0, 1 },
        { "message len",
            [](auto& s) {
                s.consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateMessageLen] = false;
            },
            GetValidateMessageLen, 1, 0 },
        { "signal len",
            [](auto& s) {
                s.consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateSignalLen] = false;
            },
            GetValidateSignalLen, 1, 0 },
        { "dlc", [](auto& s) { s.automaticDlcAdaption = false; }, GetAutomaticDlcAdaption, 1, 0 },
        { "min max", [](auto& s) { s.automaticMinMaxCalc = false; }, GetAutomaticMinMaxCalc, 1, 0 },
        { "byte order mix", [](auto& s) { s.checkMessageByteOrderMix = false; }, GetCheckMessageByteOrderMix,
            1, 0 },
        { "large", [](auto& s) { s.checkLargeSignalsByteBorder = false; }, GetCheckLargeSignalsByteBorder, 1,
            0 },
        { "small", [](auto& s) { s.checkSmallSignalsByteBorder = false; }, GetCheckSmallSignalsByteBorder, 1,
            0 },
        { "copy move", [](auto& s) { s.noConfirmForCopyMoveObjects = false; }, GetConfirmCopyMove, 1, 0 },
        { "deletion", [](auto& s) { s.noConfirmForObjectsDeletion = false; }, GetConfirmDeletion, 1, 0 },
        { "radio", [](auto& s) { s.radioCopyMoveConfirm = false; }, IsRadioCopyMoveConfirmOff, 0, 1 },
        { "asterisk", [](auto& s) { s.displayAsterisk = false; }, GetDisplayAsterisk, 1, 0 },
        { "ext mux", [](auto& s) { s.enableExtMultiplexing = false; }, GetEnableExtMultiplexing, 1, 0 },
        { "ext mux zod", [](auto& s) { s.enableExtMultiplexingZOD = false; }, GetEnableExtMultiplexingZOD, 1,
            0 },
        { "network name", [](auto& s) { s.ignoreNetworkNameForDBC = false; }, GetIgnoreNetworkNameForDBC, 1,
            0 },
        { "env var len", [](auto& s) { s.environmentVariableLen = 64; }, GetEnvVarNameLen, 32, 64 },
        { "value desc len", [](auto& s) { s.valueDescriptionLen = 255; }, GetValueDescriptionLen, 32, 255 },
        { "signal len", [](auto& s) { s.signalNameLen = 40; }, GetSignalNameLen, 32, 40 },
        { "message len", [](auto& s) { s.messageNameLen = 41; }, GetMessageNameLen, 32, 41 },
        { "node len", [](auto& s) { s.nodeNameLen = 42; }, GetNodeNameLen, 32, 42 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the whole record back to its defaults, so a change from an earlier row cannot
        // satisfy a later one. The before value is therefore the field's default as the getter
        // reports it.
        settings() = VSgbEditorSettings {};
        EXPECT_EQ(c.read(), c.before);
        c.change(settings());
        EXPECT_EQ(c.read(), c.after);
    }
}

// The question keys hold 1 while their question is asked; the radio choice is stored negated.
TEST_F(Installed, SettersStoreWhatTheKeysMean)
{
    SetConfirmDeletion(true);
    EXPECT_TRUE(GetConfirmDeletion());
    // Field and answer carry the same value despite the field's name: true means that the question
    // is asked.
    EXPECT_TRUE(settings().noConfirmForObjectsDeletion);
    SetConfirmCopyMove(false);
    EXPECT_FALSE(GetConfirmCopyMove());
    EXPECT_FALSE(settings().noConfirmForCopyMoveObjects);
    SetRadioCopyMoveConfirmOff(true);
    EXPECT_TRUE(IsRadioCopyMoveConfirmOff());
    // Turning the confirmation off by passing true stores false, the negation that the getter
    // undoes on reading.
    EXPECT_FALSE(settings().radioCopyMoveConfirm);

    // Only the save writes them to the profile.
    namespace reg = platform::registry;
    // The fixture does not clear the profile, so anything stored earlier has to go before the test
    // can show that the setters write nothing.
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
    // The fallback -1 can only mean an absent value here, as flags are written as 0 or 1.
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "NoConfirmForObjectsDeletion", -1), -1);
    mApp.SaveSettings();
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "NoConfirmForObjectsDeletion", -1), 1);
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "NoConfirmForCopyMoveObjects", -1), 0);
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "RadioCopyMoveConfirm", -1), 0);
    // The opposite values are now stored over the first ones, which shows that a save replaces
    // existing entries and does not merely create missing ones.
    SetConfirmDeletion(false);
    SetConfirmCopyMove(true);
    EXPECT_FALSE(GetConfirmDeletion());
    EXPECT_TRUE(GetConfirmCopyMove());
    mApp.SaveSettings();
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "NoConfirmForObjectsDeletion", -1), 0);
    EXPECT_EQ(GetAppProfileInt("GuiBehaviour", "NoConfirmForCopyMoveObjects", -1), 1);
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
}

TEST(ConsistencyFilter, ObjectTypesFallUnderTheirFlag)
{
    using F = ConsistencyCheckViewOptions;
    // One row for each group of object type codes that share a flag. The -1 in the type list of
    // the Others row is an object type code and has nothing to do with the -1 that the flag column
    // uses as a marker.
    struct Case
    {
        std::vector<int> types;
        int flag; // -1: true whatever the flags, -2: false whatever the flags
    };
    const Case cases[] = {
        { { 0, 1, 2 }, F::Networks },
        { { 3, 4, 5, 6, 13 }, F::Nodes },
        { { 8, 35 }, F::Messages },
        { { 7, 9, 10, 17, 18, 19, 28, 33, 34 }, F::Signals },
        { { -1, 11, 12, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 36, 37, 38 }, F::Others },
        { { 41 }, -2 },
        { { 39, 40, 42, 43, 44, -2, 1000 }, -1 },
    };
    F all;
    F none;
    none.flags.fill(false);
    for (const Case& c : cases) {
        for (int type : c.types) {
            SCOPED_TRACE(type);
            // The markers are handled before the flag is used as an array index, because a
            // negative value cast to std::size_t would index far outside the flags.
            if (c.flag == -1) {
                EXPECT_TRUE(all.ShowsObjectType(type));
                EXPECT_TRUE(none.ShowsObjectType(type));
                continue;
            }
            if (c.flag == -2) {
                EXPECT_FALSE(all.ShowsObjectType(type));
                EXPECT_FALSE(none.ShowsObjectType(type));
                continue;
            }
            // Three checks pin a type to exactly one flag. Type 3, for example, is shown with
            // every flag on, still shown with Nodes alone on, and hidden with Nodes alone off, so
            // none of the other 18 flags has a say.
            EXPECT_TRUE(all.ShowsObjectType(type));
            F only = none;
            only.flags[static_cast<std::size_t>(c.flag)] = true;
            EXPECT_TRUE(only.ShowsObjectType(type));
            F allBut = all;
            allBut.flags[static_cast<std::size_t>(c.flag)] = false;
            EXPECT_FALSE(allBut.ShowsObjectType(type));
        }
    }
}

TEST_F(Installed, DlcQuestionIsAskedOncePerRun)
{
    constexpr int yes = platform::ui::IDYES;
    constexpr int no = platform::ui::IDNO;
    // One call of the question within a run: the argument passed and the answer expected back.
    struct Call
    {
        bool quiet;
        bool result;
    };
    struct Case
    {
        const char* name;
        int answer;
        std::vector<Call> calls;
        std::size_t boxes;
        bool settingAfter;
    };
    // The result of a call is not the setting. In "no turns it off" the first call asks, returns
    // false and clears the setting, yet the following calls return true without asking. A quiet
    // first call uses up the question for the whole run, so the calls after it open no box even
    // though they are not quiet.
    const Case cases[] = {
        { "yes keeps the setting", yes, { { false, true }, { false, true }, { true, true } }, 1, true },
        { "no turns it off", no, { { false, false }, { false, true }, { false, true } }, 1, false },
        { "quiet first call: never asked", no, { { true, true }, { false, true }, { false, true } }, 0,
            true },
        { "quiet later call", no, { { false, false }, { true, true }, { false, true } }, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mApp.Settings() = VSgbEditorSettings {};
        // Installing the object again is what makes the question due once more, even though it is
        // the same object. Without it, only the first row could ever see a box.
        SetEditorAppSettings(&mApp); // a new run
        platform::ui::ScriptedUi ui;
        // Queues the button for the box. In the row that expects no box the answer stays unused,
        // and the count below proves that nothing asked for it.
        ui.answer(c.answer);
        for (const Call& call : c.calls)
            EXPECT_EQ(ConfirmAutomaticDlcAdaption(call.quiet), call.result);
        ASSERT_EQ(ui.boxes().size(), c.boxes);
        EXPECT_EQ(GetAutomaticDlcAdaption(), c.settingAfter);
        if (c.boxes) {
            const platform::ui::MessageBoxRequest& box = ui.boxes()[0];
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // prefix test.
            EXPECT_EQ(
                box.text.rfind("The setting for automatic adjustment of the DLC is activated.\n", 0), 0u);
            EXPECT_NE(
                box.text.find("without any query). \nNote: You can change the setting"), std::string::npos);
            EXPECT_TRUE(box.text.ends_with("Do you want to keep the setting and adjust the DLC?"));
            // The low four bits of a message box style select the set of buttons; the remaining
            // bits carry the icon, the default button and other options, so they are masked out.
            EXPECT_EQ(box.style & 0xFu, platform::ui::MB_YESNO);
            // The second button of a Yes/No box is No, so pressing Enter without reading declines
            // the adjustment.
            EXPECT_TRUE(box.style & platform::ui::MB_DEFBUTTON2);
        }
    }
}

TEST_F(Installed, FixedAnswersAndContext)
{
    EXPECT_EQ(GetMaxEnvVarNameLen(), 0);
    EXPECT_EQ(GetMaxMessageNameLen(), 0);
    EXPECT_EQ(GetMaxNodeNameLen(), 0);
    EXPECT_EQ(GetMaxSignalNameLen(), 0);
    EXPECT_TRUE(AreControlUnitsAvailable());
    EXPECT_TRUE(AreNodeGroupsAvailable());
    EXPECT_TRUE(AreEnvVarsAvailable(true));
    EXPECT_FALSE(AreEnvVarsAvailable(false));
    EXPECT_FALSE(IsVersionControlAvailable());
    EXPECT_FALSE(IsMessageDiffExportAvailable());
    EXPECT_FALSE(IsAttrValueExtraCheckOn());
    EXPECT_EQ(GetDefaultSignalValueType(), 0);
    EXPECT_TRUE(AttrDefsUnrestricted());

    EXPECT_FALSE(AreSheetExtensionsOn());
    GetEditorContext().SetSheetExtensionsOn(true);
    EXPECT_TRUE(AreSheetExtensionsOn());
    // The fixture renews only mApp, so the switch in the editor context is turned off again by
    // hand.
    GetEditorContext().SetSheetExtensionsOn(false);
    SetDefaultMessageType(8);
    EXPECT_EQ(GetDefaultMessageTypeSetting(), 8);
    SetDefaultMessageType(0);
}

} // namespace
} // namespace editor
