// The tag filter: counting pages into tag rows, the rows' order, the matching rule in both modes,
// the summary text, the stored form and the check summary.
#include "trelliq/screens/library/tag_filter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "trelliq/screens/library/library_records.h"
#include "vork/xml/archive_xml.h"

namespace {

// Takes a NUL-terminated UTF-8 literal. The length comes from strlen, so the text must not be null
// and ends at its first NUL.
vork::String S(const char* text)
{
    return vork::String::fromUtf8(text, std::strlen(text));
}

// Only the tag string and the favourite flag are set; the other fields keep what the record's own
// construction gives them.
ScreenLibraryPageData page(const char* tags, bool favourite = false)
{
    ScreenLibraryPageData p;
    p.tags = S(tags);
    p.favourite = favourite;
    return p;
}

// Flattens the model to "name:count" in row order, so one comparison checks names, counts and
// order together. Ticks are not part of the text and need their own checks.
std::vector<std::string> rows(const TagFilterModel& model)
{
    std::vector<std::string> out;
    for (int r = 0; r < model.size(); ++r)
        out.push_back(vork::toUtf8(model.at(r)->name) + ":" + std::to_string(model.at(r)->count));
    return out;
}

using V = std::vector<std::string>;

// Untagged:2 comes from the plain "" page and the ";" page, whose pieces are all empty. The
// favourite page with no tags counts under Favourites alone. Door:2 comes from ";;Door;" and
// "Door;a".
TEST(TagFilterModel, CountsPagesIntoRowsInFoldedOrder)
{
    TagFilterModel model;
    model.addPage(page(";;Door;"));
    model.addPage(page("Door;a"));
    model.addPage(page("", true));
    model.addPage(page(""));
    model.addPage(page(";"));
    model.addPage(page(" a"));
    model.addPage(page("door"));
    EXPECT_EQ(rows(model), (V { "Untagged:2", "Favourites:1", " a:1", "a:1", "door:1", "Door:2" }))
        << "empty pieces count nothing, a blank starts a tag of its own, a case variant stands before";
    model.addPage(page("Door"));
    EXPECT_EQ(model.findTag(S("Door"))->count, 3u) << "the exact row is found even after its case variant";
    // Six rows are the two fixed ones plus " a", "a", "door" and "Door".
    EXPECT_EQ(model.size(), 6) << "no second Door row";
}

TEST(TagFilterModel, MergeKeepsTicksAndRowsOfTheOtherModelsTags)
{
    TagFilterModel shown;
    shown.addPage(page("Old"));
    TagFilterState state;
    state.tags = { S("Old"), S("Ghost") };
    // Ghost has no page, so it is this call that gives it a row; the Old row exists already and is
    // ticked in place.
    shown.applyState(state);
    TagFilterModel fresh;
    // A tag named twice on one page counts twice, which is where New:2 below comes from.
    fresh.addPage(page("New;New"));
    fresh.addPage(page("", true));
    shown.mergeCounts(fresh);
    // Applying the same state again must not duplicate the Ghost or Old row. Old drops to 0
    // because the merged model has no page with it, yet the row remains.
    shown.applyState(state);
    EXPECT_EQ(rows(shown), (V { "Untagged:0", "Favourites:1", "Ghost:0", "New:2", "Old:0" }));
    EXPECT_TRUE(shown.findTag(S("Ghost"))->ticked) << "a stored tag that no page has stays as a ticked row";
    EXPECT_FALSE(shown.findTag(S("New"))->ticked);
}

// Merged counts reach every tag row, the first one too, and the two fixed rows.
TEST(TagFilterModel, MergeTakesTheCountOfEveryRow)
{
    TagFilterModel shown;
    shown.addPage(page("Beta"));
    TagFilterModel fresh;
    fresh.addPage(page("Alpha;Beta"));
    fresh.addPage(page("Alpha", true));
    fresh.addPage(page(""));
    // Merging replaces counts and does not add them: Beta is 1 in both models and must end as 1,
    // not 2. Alpha exists only in the other model and gets a new row ahead of Beta.
    shown.mergeCounts(fresh);
    EXPECT_EQ(rows(shown), (V { "Untagged:1", "Favourites:1", "Alpha:2", "Beta:1" }));
}

// The summary has three values: 0 for no row ticked, 1 for every row, 2 for a mixture. The fixed
// rows take part as well, so "a;b" makes four rows to tick.
TEST(TagFilterModel, CheckSummaryFollowsTheTicks)
{
    TagFilterModel model;
    model.addPage(page("a;b"));
    model.setAllChecked(false);
    EXPECT_EQ(model.checkSummary(), 0);
    // Ticks are written straight into the rows, with no model call in between, so the summary has
    // to reflect the rows as they stand.
    for (int r = 0; r < model.size() - 1; ++r)
        model.at(r)->ticked = true;
    EXPECT_EQ(model.checkSummary(), 2);
    model.at(model.size() - 1)->ticked = true;
    EXPECT_EQ(model.checkSummary(), 1) << "ticking the last unticked row ticks All Tags";
}

TEST(TagFilterModel, RowsShowTheirTicksAndIconsAndTheStateReadsBack)
{
    TagFilterModel model;
    model.addPage(page("Door;Race"));
    model.addPage(page("", true));
    TagFilterState wanted;
    wanted.enabled = true;
    wanted.mode = TagFilterMode::All;
    wanted.untagged = false;
    wanted.favourites = true;
    wanted.tags = { S("Race") };
    model.applyState(wanted);
    // The rest of the test addresses rows by number (0 Untagged, 1 Favourites, 2 Door, 3 Race), so
    // a different order stops it here.
    ASSERT_EQ(rows(model), (V { "Untagged:0", "Favourites:1", "Door:1", "Race:1" }));

    const TagFilterState back = model.state();
    // The enabled flag and the mode belong to no row, yet the model must hand them back along with
    // the ticks.
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.mode, TagFilterMode::All);
    EXPECT_FALSE(back.untagged);
    EXPECT_TRUE(back.favourites);
    EXPECT_EQ(back.tags.size(), 1u);
    EXPECT_EQ(back.tags.count(S("Race")), 1u);

    // Indexed by row, like the ticks below. Door is unticked and Race ticked, yet both show the
    // same label icon.
    const char* const icons[] = { "radio-unchecked.png", "star-filled.png", "label.png", "label.png" };
    const int ticks[] = { 0, 1, 0, 1 };
    for (int r = 0; r < model.size(); ++r) {
        SCOPED_TRACE(r);
        const vork::ModelIndex at = model.index(r, 0);
        EXPECT_EQ(vork::toUtf8(model.data(at, vork::RoleIcon).toString()), icons[r]);
        EXPECT_EQ(model.data(at, vork::RoleCheckState).toInt(), ticks[r]);
    }
    EXPECT_EQ(vork::toUtf8(model.text(model.index(2, 0), vork::RoleDisplay)), "Door");

    // Ticking through the model is what the state then holds.
    EXPECT_TRUE(model.setData(model.index(2, 0), vork::RoleCheckState, vork::Variant(std::int32_t(1))));
    EXPECT_TRUE(model.setData(model.index(3, 0), vork::RoleCheckState, vork::Variant(std::int32_t(0))));
    // A row holds just ticked or unticked, so the value 2, which the check summary uses for a
    // mixture, is stored as a plain tick.
    EXPECT_TRUE(model.setData(model.index(0, 0), vork::RoleCheckState, vork::Variant(std::int32_t(2))));
    const TagFilterState ticked = model.state();
    EXPECT_TRUE(ticked.untagged) << "any non-zero state ticks";
    EXPECT_EQ(ticked.tags.size(), 1u);
    EXPECT_EQ(ticked.tags.count(S("Door")), 1u);

    // Clearing zeroes the counts but keeps the rows, tag rows included.
    model.clearCounts();
    EXPECT_EQ(rows(model), (V { "Untagged:0", "Favourites:0", "Door:0", "Race:0" }));
}

TEST(TagFilterState, MatchesInBothModes)
{
    struct Case
    {
        const char* name;
        bool untagged;
        bool favourites;
        TagFilterMode mode;
        std::vector<const char*> tags;
        ScreenLibraryPageData page;
        bool passes;
    };
    const TagFilterMode Any = TagFilterMode::Any;
    const TagFilterMode All = TagFilterMode::All;
    // With nothing ticked, Any has nothing to satisfy and fails, while All has nothing to violate
    // and passes. Untagged here needs an empty tag string and no favourite flag, so ";" is tagged
    // for matching although the model counts it as untagged. Empty pieces also take part: "a;;b"
    // matches a ticked "". For "a;a" with "a" ticked, comparing the number of matching pieces (2)
    // with the number of ticked tags (1) would wrongly fail.
    const Case cases[] = {
        { "any, nothing ticked", false, false, Any, {}, page("a"), false },
        { "all, nothing ticked", false, false, All, {}, page("a"), true },
        { "any, untagged page", true, false, Any, {}, page(""), true },
        { "any, lone ; is tagged", true, false, Any, {}, page(";"), false },
        { "any, favourites only: favourite", false, true, Any, {}, page("x", true), true },
        { "any, favourites only: other", false, true, Any, {}, page("x"), false },
        { "any, one tag", false, false, Any, { "Door" }, page("a;Door"), true },
        { "any, tags compare exactly", false, false, Any, { "Door" }, page("door"), false },
        { "all, favourite with the tag", false, true, All, { "Door" }, page("Door", true), true },
        { "all, favourite without the tag", false, true, All, { "Door" }, page("Race", true), false },
        { "all, untagged and a tag", true, false, All, { "Door" }, page("Door"), false },
        { "all, untagged and a tag, untagged page", true, false, All, { "Door" }, page(""), false },
        { "all, untagged and favourites", true, true, All, {}, page("", true), false },
        { "all, two tags", false, false, All, { "a", "b" }, page("b;c;a"), true },
        { "all, one of two tags", false, false, All, { "a", "b" }, page("a"), false },
        { "all, a tag named twice", false, false, All, { "a" }, page("a;a"), true },
        { "any, empty piece ticked", false, false, Any, { "" }, page("a;;b"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagFilterState state;
        state.enabled = true;
        // Both flags start out true in a new state. Left unset, "all, nothing ticked" would demand
        // an untagged favourite and fail.
        state.untagged = c.untagged;
        state.favourites = c.favourites;
        state.mode = c.mode;
        for (const char* tag : c.tags)
            state.tags.insert(S(tag));
        EXPECT_EQ(state.matches(c.page), c.passes);
    }
}

// The first check shows that a new state is disabled; the second, that both fixed entries are on
// by default and are listed ahead of the tags.
TEST(TagFilterState, SummaryText)
{
    TagFilterState state;
    EXPECT_EQ(state.summary(), S("(None)"));
    state.enabled = true;
    state.tags = { S("Door") };
    EXPECT_EQ(state.summary(), S("Any Of: Untagged, Favourites, Door"));
    state.untagged = state.favourites = false;
    state.tags.clear();
    EXPECT_EQ(state.summary(), vork::String()) << "enabled with nothing ticked";
    state.mode = TagFilterMode::All;
    state.tags = { S("b"), S("A") };
    // The tags were given as b, A, so the listing follows the set's order and not the order of
    // insertion.
    EXPECT_EQ(state.summary(), S("All Of: A, b"));
}

TEST(TagFilterState, StoredFormReadsBackAndUnknownModesAreAny)
{
    TagFilterState state;
    state.enabled = true;
    state.untagged = false;
    state.mode = TagFilterMode::All;
    // Two tags differing only in case must both survive the round trip.
    state.tags = { S("door"), S("Door") };
    vork::ArchiveXml out(0);
    out.beginGroup(L"filter");
    // The same serialize call writes here and reads below; the archive it is given decides the
    // direction.
    state.serialize(out);
    out.endGroup();
    const vork::String text = out.toString(false);
    EXPECT_NE(text.find(S("mode=\"All\"")), vork::String::npos) << text;

    vork::ArchiveXml in(vork::ArchiveLoad);
    in.fromString(text);
    // Starts from defaults that differ from the saved values in every field, so equality below
    // proves each one was read.
    TagFilterState back;
    ASSERT_TRUE(in.beginGroup(L"filter"));
    back.serialize(in);
    in.endGroup();
    EXPECT_TRUE(back == state);

    vork::ArchiveXml odd(vork::ArchiveLoad);
    odd.fromString(S("<filter mode=\"Sideways\"/>"));
    TagFilterState unknown;
    // Starts as All so that ending as Any shows the unknown word was actively mapped, not skipped.
    unknown.mode = TagFilterMode::All;
    unknown.tags = { S("kept") };
    ASSERT_TRUE(odd.beginGroup(L"filter"));
    unknown.serialize(odd);
    odd.endGroup();
    EXPECT_EQ(unknown.mode, TagFilterMode::Any);
    EXPECT_EQ(unknown.tags.size(), 1u) << "without a tags element the set stays";
}

} // namespace
