// The library model over a source: rows and texts, the batching of change notifications, source
// changes, and duplicate pages told apart by their image.
#include "trelliq/screens/library/library_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/bitmap.h>

#include "trelliq/screens/library/tag_filter.h"

namespace {

// The length comes from strlen, so text must be a non-null, zero-terminated string.
vork::String S(const char* text)
{
    return vork::String::fromUtf8(text, std::strlen(text));
}

// The image hash decides whether the item offers a thumbnail, and it is what the duplicate tests
// vary. An empty hash means no image.
class ListItem final : public ScreenLibraryItem
{
public:
    ListItem(const char* name, const char* image)
    {
        data_.name = S(name);
        data_.image_hash = image;
    }
    std::uint16_t pageId() const override { return data_.page; }
    const vork::String& name() const override { return data_.name; }
    const vork::String& path() const override { return path_; }
    vork::String tooltip() const override { return S("tip ") + data_.name; }
    std::uint64_t modified() const override { return 0; }
    const ScreenLibraryPageData& pageData() const override { return data_; }
    /// Only an item with an image has a thumbnail.
    bool getThumbnail(wxBitmap&, const wxSize&) override { return !data_.image_hash.empty(); }
    void assignTo(ScreenPage&) override { }

private:
    ScreenLibraryPageData data_;
    vork::String path_;
};

// A source whose list the test sets.
class ListSource final : public ScreenLibrarySource
{
public:
    ListSource() : ScreenLibrarySource(nullptr) { }
    // Nothing reloads here: the list changes only when a test edits items.
    void refresh() override { }
    std::size_t count() const override { return items.size(); }
    // Any row outside the list gives a null pointer: with four items, both -1 and 4 do.
    ScreenLibraryItemPtr getItem(int row) const override
    {
        return row >= 0 && static_cast<std::size_t>(row) < items.size() ? items[static_cast<std::size_t>(row)] : nullptr;
    }
    // Items are compared by address, not by name or hash, so two items with equal data keep
    // separate rows. An item no longer in the list gives -1.
    int rowOf(const ScreenLibraryItem* item) const override
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }
    int rowFromPageId(std::uint16_t) const override { return -1; }
    std::uint16_t pageIdFromRow(int) const override { return 0; }
    void collectTags(TagFilterModel& tags) const override
    {
        for (const auto& item : items)
            tags.addPage(item->pageData());
    }
    // Editing this vector emits nothing. A test that changes it must emit itemsChanged itself for
    // the model to hear of it.
    std::vector<ScreenLibraryItemPtr> items;
};

// Logs what the model announces. The handlers capture this, so the recorder must stay at its
// address while the model can emit.
struct Recorder
{
    explicit Recorder(vork::Model& model)
    {
        model.modelReset.connect(nullptr, [this] { ++resets; });
        // Only the first cell of a notification is kept, so one covering several rows would add a
        // single entry. An empty selection adds none.
        model.dataChanged.connect(nullptr, [this](const vork::ModelSelection& cells, const vork::Model*) {
            if (!cells.isEmpty())
                rows.push_back(cells.at(0).row());
        });
    }
    int resets = 0;
    std::vector<int> rows;
};

// The test framework builds a new fixture for each test, so edits to the list don't carry over to
// the next one.
class LibraryModel : public ::testing::Test
{
protected:
    LibraryModel()
    {
        // Rows 0 and 2 share the hash h1, row 1 has its own and row 3 has none, which covers the
        // cases isDuplicate must tell apart.
        source->items = { std::make_shared<ListItem>("a", "h1"), std::make_shared<ListItem>("b", "h2"),
            std::make_shared<ListItem>("c", "h1"), std::make_shared<ListItem>("d", "") };
        // The list is filled before the model gets the source, so no itemsChanged is needed for
        // the first four rows.
        model->setSource(source);
    }
    vork::RefCountedGuardedPtr<ScreenLibraryModel> model { new ScreenLibraryModel };
    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
};

TEST_F(LibraryModel, RowsAreTheSourcesItems)
{
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->columnTitle(0), S("Screen"));
    EXPECT_EQ(model->text(model->index(1, 0), vork::RoleDisplay), S("b"));
    EXPECT_EQ(model->text(model->index(1, 0), vork::RoleAltText), S("tip b"));
    EXPECT_EQ(model->text(model->index(9, 0), vork::RoleDisplay), vork::String());
    // Row 4 is one past the end and row -1 lies before the start; both must give an empty answer
    // instead of reading outside the list.
    EXPECT_EQ(model->item(4), nullptr);
    EXPECT_EQ(model->pageData(-1).page, 0);
    EXPECT_FALSE(model->setData(model->index(0, 0), vork::RoleDisplay, vork::Variant(S("x"))));
    wxBitmap thumbnail;
    EXPECT_TRUE(model->getThumbnail(0, thumbnail, wxSize(40, 30)));
    EXPECT_FALSE(model->getThumbnail(3, thumbnail, wxSize(40, 30))) << "the item has no image";
    EXPECT_FALSE(model->getThumbnail(9, thumbnail, wxSize(40, 30))) << "no such row";
}

TEST_F(LibraryModel, AnEmptySourceLeavesANullSource)
{
    // Passing null must still leave a usable source object, so that source() can be called through
    // without a check.
    model->setSource(nullptr);
    ASSERT_NE(model->source(), nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->isValidRow(0));
}

TEST_F(LibraryModel, ABatchGathersRowChangesAndResets)
{
    // Connected after the fixture has set the source, so a reset caused by that is not counted.
    Recorder seen(*model);
    model->batchBegin();
    // Row 2 is reported ten times and before row 0, yet the pending rows must come out as 0, 2:
    // each once, and sorted.
    for (int i = 0; i < 10; ++i)
        source->itemChanged.emit(2);
    source->itemChanged.emit(0);
    EXPECT_TRUE(seen.rows.empty()) << "nothing while batching";
    EXPECT_EQ(model->pendingRows(), (std::vector<int> { 0, 2 }));
    model->batchEnd();
    EXPECT_EQ(seen.rows, (std::vector<int> { 0, 2 })) << "one notification per row, ascending";

    // Only the rows are cleared. The reset count runs on, so the 1 expected below also shows that
    // the first batch caused no reset.
    seen.rows.clear();
    model->batchBegin();
    source->itemChanged.emit(1);
    source->itemsChanged.emit();
    source->itemsChanged.emit();
    model->batchEnd();
    EXPECT_EQ(seen.resets, 1) << "one reset for the batch";
    EXPECT_TRUE(seen.rows.empty()) << "no row notifications beside the reset";
}

TEST_F(LibraryModel, OutsideABatchChangesAreToldAtOnce)
{
    Recorder seen(*model);
    source->itemChanged.emit(3);
    source->itemChanged.emit(-1);
    source->itemsChanged.emit();
    EXPECT_EQ(seen.rows, (std::vector<int> { 3 })) << "row -1 stands for an item that left the list";
    EXPECT_EQ(seen.resets, 1);
}

TEST_F(LibraryModel, TheFirstItemWithAnImageIsNoDuplicate)
{
    EXPECT_FALSE(model->isDuplicate(*source->items[0]));
    EXPECT_FALSE(model->isDuplicate(*source->items[1]));
    EXPECT_TRUE(model->isDuplicate(*source->items[2]));
    EXPECT_FALSE(model->isDuplicate(*source->items[3])) << "no image, no duplicate";

    // a new list: once the first item is gone, the next one with that image takes its place
    source->items.erase(source->items.begin());
    // The erase moved "c" from index 2 to index 1. This signal is what tells the model that its
    // earlier findings about duplicates no longer hold.
    source->itemsChanged.emit();
    EXPECT_FALSE(model->isDuplicate(*source->items[1]));
}

TEST_F(LibraryModel, DuplicatesAreCountedInRowOrderAfterABatch)
{
    model->batchBegin();
    model->batchEnd();
    // asked for the later row first, the earlier one still counts as the first
    EXPECT_TRUE(model->isDuplicate(*source->items[2]));
    // If the first item asked about were taken as the original, "c" would have claimed h1 and "a"
    // would now be reported as the duplicate.
    EXPECT_FALSE(model->isDuplicate(*source->items[0]));
}

} // namespace
