// The alarm LEDs' trigger lists and the shift light check of an opened setup.
#include "trelliq/setup/shift_light_setup.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "trelliq/setup/channel.h"
#include "setupvocab/vocabulary.h"

namespace {

using alarmtest::AlarmDocument;

// The result doubles as an existence check: an empty pointer tells the tests that the setup holds
// no output of that name.
SetupItemPtr outputNamed(Setup& setup, const char* name)
{
    return setup.setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, name);
}

TEST(AlarmLeds, TriggersAreAddedOnceAndTheLastRemovalDeletesTheLed)
{
    AlarmDocument doc;
    ShiftLightSetup& lights = doc.setup().shiftLightSetup();
    vork::GuardedPtr<Channel> oil(&doc.alarm("Oil"));
    vork::GuardedPtr<Channel> water(&doc.alarm("Water"));
    ASSERT_FALSE(outputNamed(doc.setup(), "Alarm LED Left"));
    EXPECT_FALSE(lights.isLedTrigger(0, oil));

    lights.editLedTrigger(0, oil, true);
    EXPECT_EQ(doc.lastStep(), "Edit LED Triggers");
    // Enabling the same alarm again must add no second entry: with oil given twice and water once,
    // the group count below is 2, not 3.
    lights.editLedTrigger(0, oil, true);
    lights.editLedTrigger(0, water, true);
    // This pointer is kept across the first removal, so the later check of reference 1 looks at
    // the same LED item and not at one made anew.
    SetupItemPtr left = outputNamed(doc.setup(), "Alarm LED Left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->getReference(65)->childCount(TID_GROUP), 2);
    EXPECT_TRUE(lights.isLedTrigger(0, oil));
    EXPECT_FALSE(lights.isLedTrigger(1, oil));
    EXPECT_EQ(lights.ledGauge()->getReference(9), left);

    lights.editLedTrigger(0, oil, false);
    EXPECT_TRUE(outputNamed(doc.setup(), "Alarm LED Left"));
    // With one trigger left the LED refers to that alarm's own item through reference 1, where two
    // triggers were counted as groups below reference 65.
    EXPECT_EQ(left->getReference(1), AlarmDocument::itemOf(*water));
    lights.editLedTrigger(0, water, false);
    EXPECT_FALSE(outputNamed(doc.setup(), "Alarm LED Left"));
    EXPECT_FALSE(lights.isLedTrigger(0, water));

    // disabling what is no trigger leaves no LED channel behind and no undo step
    const int before = doc.steps();
    lights.editLedTrigger(1, oil, false);
    EXPECT_FALSE(outputNamed(doc.setup(), "Alarm LED Right"));
    EXPECT_EQ(doc.steps(), before);
}

TEST(AlarmLeds, WithoutShiftLightsNothingHappens)
{
    AlarmDocument doc(10);
    ShiftLightSetup& lights = doc.setup().shiftLightSetup();
    vork::GuardedPtr<Channel> oil(&doc.alarm("Oil"));
    // Confirms the precondition of the test: this document has no LED gauge, so the edit that
    // follows has nothing to act on.
    EXPECT_FALSE(lights.ledGauge());
    const int before = doc.steps();
    lights.editLedTrigger(0, oil, true);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_FALSE(lights.isLedTrigger(0, oil));
    EXPECT_FALSE(outputNamed(doc.setup(), "Alarm LED Left"));
}

TEST(AlarmLeds, AMissingShiftLightGaugeIsAddedInOneStep)
{
    AlarmDocument doc;
    SetupItemPtr page = doc.setup().pageItem(0);
    // The gauge goes in an edit of its own before the steps are counted, so the one extra step
    // below belongs to validate() alone.
    alarmtest::edit(doc.setup(), [&] { page->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED")->remove(); });
    ASSERT_FALSE(page->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED"));
    const int before = doc.steps();
    // Built after the removal, so that validate() meets a setup whose gauge is already missing.
    ShiftLightSetup opened(doc.setup());
    opened.validate();
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Validate Shift Lights Setup");
    SetupItemPtr gauge = page->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->getValueT<std::uint16_t>(VID_GAUGE, 0), 33);
}

} // namespace
