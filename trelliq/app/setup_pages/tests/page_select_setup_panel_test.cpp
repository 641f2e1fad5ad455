// The page select page: a pick goes to references 4 and 1 of "EVENT MGR", an empty pick clears
// both, and without that item nothing is written.
#include "trelliq/app/setup_pages/page_select_setup_panel.h"

#include <gtest/gtest.h>

#include "panel_frame.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel.h"

namespace {

using alarmtest::AlarmDocument;
using PageSelectFrame = setupgui::PanelFrame<PageSelectSetupPanel>;

using setupgui::eventManagerOf;
using setupgui::findEventManager;

TEST(PageSelectSetupPanel, APickSetsBothKeysAndAnEmptyPickClearsThem)
{
    PageSelectFrame f;
    // May add the item through an edit of its own, so it runs before open() and before any steps
    // are counted.
    SetupItemPtr manager = eventManagerOf(*f.doc);
    UnifiedChannel& page = f.doc->output("Page channel");
    UnifiedChannel& other = f.doc->output("Other");
    f.open();
    EXPECT_FALSE(f.panel->channelPicker()->channel());

    // key1Before is what reference 1 holds before the pick, null for nothing; a null pick stands
    // for clearing the picker.
    struct Step
    {
        const char* name;
        SetupItemPtr key1Before;
        UnifiedChannel* pick;
    };
    const Step steps[] = {
        { "pick", nullptr, &page },
        { "key 1 elsewhere is replaced", AlarmDocument::itemOf(other), &page },
        { "empty pick clears both", AlarmDocument::itemOf(other), nullptr },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Sets the start of each round so that the pick is a real change: reference 4 is empty
        // before a pick and holds page before the empty pick. In the last round 4 holds page and 1
        // holds other, and both must end up null.
        alarmtest::edit(f.doc->setup(), [&] {
            manager->setReference(4, s.pick ? nullptr : AlarmDocument::itemOf(page).get());
            manager->setReference(1, s.key1Before.get());
        });
        // Lets the picker follow the edit; otherwise it would still show page from the first round
        // when the second one picks page again.
        f.cycle();
        const int before = f.doc->steps();
        if (s.pick)
            f.panel->channelPicker()->setChannel(vork::GuardedPtr<Channel>(s.pick));
        else
            f.panel->channelPicker()->clearChannel();
        // Two references change but only one step is added, so they are undone together.
        EXPECT_EQ(f.doc->steps(), before + 1);
        EXPECT_EQ(f.doc->lastStep(), "Change page select setup");
        SetupItemPtr expected = s.pick ? AlarmDocument::itemOf(*s.pick) : SetupItemPtr();
        EXPECT_EQ(manager->getReference(4), expected);
        EXPECT_EQ(manager->getReference(1), expected);
    }
}

TEST(PageSelectSetupPanel, ShowsKey4AndFollowsChangesFromElsewhere)
{
    PageSelectFrame f;
    SetupItemPtr manager = eventManagerOf(*f.doc);
    UnifiedChannel& page = f.doc->output("Page channel");
    // Only reference 4 is set, so a page that read reference 1 would show an empty picker.
    alarmtest::edit(f.doc->setup(), [&] { manager->setReference(4, AlarmDocument::itemOf(page).get()); });
    f.open();
    ASSERT_TRUE(f.panel->channelPicker()->channel());
    EXPECT_EQ(AlarmDocument::itemOf(*f.panel->channelPicker()->channel()), AlarmDocument::itemOf(page));
    const int before = f.doc->steps();
    // Takes back the edit above, which is still the latest step because opening the page writes
    // nothing. With n steps before, n - 1 must remain after the cycle.
    f.doc->history().undo();
    f.cycle();
    EXPECT_FALSE(f.panel->channelPicker()->channel());
    EXPECT_EQ(f.doc->steps(), before - 1); // the refresh wrote nothing back
}

TEST(PageSelectSetupPanel, WithoutAnEventManagerNothingIsWritten)
{
    PageSelectFrame f;
    // A new setup may come with the item, so it is removed first and the assertion confirms that
    // it is gone.
    setupgui::removeEventManager(*f.doc);
    ASSERT_FALSE(findEventManager(f.doc->setup()));
    UnifiedChannel& page = f.doc->output("Page channel");
    f.open();
    EXPECT_FALSE(f.panel->eventManagerItem());
    const int before = f.doc->steps();
    f.panel->channelPicker()->setChannel(vork::GuardedPtr<Channel>(&page));
    EXPECT_EQ(f.doc->steps(), before);
}

} // namespace
