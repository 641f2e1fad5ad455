// The sources over real files and a real preview cache: the setup source and its items, the file
// source's pipeline (first preview, cached list, moved, changed, touched files, missing images),
// thumbnails, items that outlive their source, and the folder source's scans and watch.
#include "trelliq/screens/library/file_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/internal/bitmaps.h"
#include "trelliq/screens/library/library_model.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/screens/library/tag_filter.h"
#include "trelliq/screens/library/tests/source_fixture.h"
#include "trelliq/setup/screen.h"
#include "vork/files/paths.h"
#include "vork/thread/async_service.h"
#include "vork/xml/archive_xml.h"

namespace fs = std::filesystem;
using namespace library_testing;
using qor::testing::pumpUntil;

namespace {

// Runs the setup, file and folder sources against real files, the worker services and the event
// loop. A refresh or prefetch only starts work, and its results arrive while the loop runs, so
// tests call pumpUntil with a time limit, or answered when they must show that nothing more will
// come. The first source to look at a file fills the fixture's cache for the next one, and counted
// log lines tell whether a preview was built or a record reused. The last tests cover handing work
// to the GUI thread and scaling bitmaps.
std::vector<std::string> names(const ScreenLibrarySource& source)
{
    std::vector<std::string> out;
    for (std::size_t row = 0; row < source.count(); ++row)
        out.push_back(vork::toUtf8(source.getItem(static_cast<int>(row))->name()));
    return out;
}

/// Counts the loads it is asked for and passes them on.
class CountingContext : public CacheContextDefault
{
public:
    using CacheContextDefault::CacheContextDefault;
    void loadBitmapAsync(const AsyncDiskCacheRequest& request) override
    {
        // Counted before the request is passed on, so the number is right even if the load
        // finishes at once.
        ++loads;
        CacheContextDefault::loadBitmapAsync(request);
    }
    std::atomic<int> loads { 0 };
};

// --- the setup source

class SetupSource : public CacheFixture
{
protected:
    // The leading :: reaches the document class. Inside a fixture a plain Setup would find the
    // member of that name which Google Test declares to catch a misspelt SetUp.
    std::shared_ptr<::Setup> setup = makeSetup({ { "Main", "Door;Race", "first", true }, { "Laps", "", "", false } });
    // Declared after setup because its initialiser uses it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<ScreenLibrarySourceSetup> source = std::make_shared<ScreenLibrarySourceSetup>(context.get(), setup);
};

TEST_F(SetupSource, ItemsReadThePagesOfTheDocument)
{
    // Ends the test if there are fewer than two rows, since rows 0 and 1 are both dereferenced
    // below.
    ASSERT_GE(source->count(), 2u);
    ScreenLibraryItemPtr first = source->getItem(0);
    EXPECT_EQ(first->name(), S("Main"));
    EXPECT_EQ(first->pageData().tags, S("Door;Race"));
    EXPECT_EQ(first->pageData().comment, S("first"));
    EXPECT_TRUE(first->pageData().favourite);
    EXPECT_TRUE(first->pageData().enabled) << "no VID_ENABLED reads enabled";
    EXPECT_TRUE(first->pageData().used) << "no VID_ITEM_IN_USE reads used";
    EXPECT_TRUE(first->pageData().image_hash.empty());
    // A page of an open setup has no file time and answers 0, while an item of a file source
    // answers with a time as long as its source lives.
    EXPECT_EQ(first->modified(), 0u);
    // The tooltip has the name, the tags and the comment on lines of their own, and "Door;Race" is
    // shown as "Door, Race". Without tags the line says "none", and the line break before the
    // comment stays even when the comment is empty.
    EXPECT_EQ(first->tooltip(), S("Main\nTags: Door, Race\nfirst"));
    EXPECT_EQ(source->getItem(1)->tooltip(), S("Laps\nTags: none\n"));
    EXPECT_EQ(source->rowFromPageId(first->pageId()), 0);
    EXPECT_EQ(source->rowFromPageId(60000), -1) << "a page the setup does not hold";
    EXPECT_EQ(source->pageIdFromRow(0), first->pageId());
    for (int row = 0; row < static_cast<int>(source->count()); ++row)
        EXPECT_EQ(source->rowOf(source->getItem(row).get()), row) << row;
    EXPECT_EQ(source->rowOf(nullptr), -1);
    // This item is row 0 in its own source, so a lookup by position alone would wrongly find it
    // here.
    auto stranger = std::make_shared<ScreenLibrarySourceSetup>(context.get(), makeSetup({ { "Other", "", "", false } }));
    EXPECT_EQ(source->rowOf(stranger->getItem(0).get()), -1) << "an item of another source";
    TagFilterModel tags;
    source->collectTags(tags);
    // Only the first page carries the tag Door, hence a count of 1.
    EXPECT_EQ(tags.findTag(S("Door"))->count, 1u);
}

TEST_F(SetupSource, AFullImageIsNotCachedAndAThumbnailIs)
{
    ScreenLibraryItemPtr first = source->getItem(0);
    wxBitmap full;
    // The full image is drawn at the setup's display size. It must not enter the memory cache,
    // where the thumbnail requested next becomes the only entry.
    ASSERT_TRUE(first->getImage(full));
    const auto [width, height] = setup->screen().displaySize();
    EXPECT_EQ(full.GetWidth(), width);
    EXPECT_EQ(full.GetHeight(), height);
    EXPECT_EQ(context->memoryEntries(), 0u) << "0 x 0 leaves the memory cache alone";
    wxBitmap thumb;
    // A width of -1 leaves the width to follow from the 60 pixels of height.
    ASSERT_TRUE(first->getThumbnail(thumb, wxSize(-1, 60)));
    EXPECT_EQ(thumb.GetHeight(), 60);
    EXPECT_EQ(context->memoryEntries(), 1u);
}

TEST_F(SetupSource, WithoutACacheAThumbnailIsStillMade)
{
    // A null cache context is allowed: the thumbnail is then drawn without being stored.
    auto uncached = std::make_shared<ScreenLibrarySourceSetup>(nullptr, setup);
    ASSERT_GT(uncached->count(), 0u);
    wxBitmap thumb;
    ASSERT_TRUE(uncached->getItem(0)->getThumbnail(thumb, wxSize(-1, 60)));
    EXPECT_EQ(thumb.GetHeight(), 60);
    EXPECT_EQ(context->memoryEntries(), 0u) << "the other source's cache is left alone";
}

TEST_F(SetupSource, APageChangeIsToldWithItsRowAndMakesNewKeys)
{
    // The cast is needed because page() and thumbnailKey() belong to the setup item, not to the
    // common item interface.
    auto* item = dynamic_cast<ScreenLibraryItemSetup*>(source->getItem(1).get());
    ASSERT_NE(item, nullptr);
    // Taken before the rename, to show that the key depends on the page's content. An unchanged
    // key would find the old picture in the cache.
    const std::string before = item->thumbnailKey(60);
    std::vector<int> rows;
    source->itemChanged.connect(nullptr, [&rows](int row) { rows.push_back(row); });
    item->page().setName(S("Renamed"));
    item->page().notifyChanged();
    // The rename and the notification together must give one row, not two.
    EXPECT_EQ(rows, (std::vector<int> { 1 }));
    EXPECT_EQ(item->name(), S("Renamed"));
    EXPECT_NE(item->thumbnailKey(60), before);
    auto* first = dynamic_cast<ScreenLibraryItemSetup*>(source->getItem(0).get());
    ASSERT_NE(first, nullptr);
    first->page().setName(S("Front"));
    first->page().notifyChanged();
    EXPECT_EQ(rows, (std::vector<int> { 1, 0 })) << "the first row as well";
    EXPECT_EQ(first->name(), S("Front"));
    // Looks up a page's name straight from the document. A page the setup lacks and a null setup
    // both give an empty name.
    EXPECT_EQ(libraryPageName(setup.get(), item->pageId()), S("Renamed"));
    EXPECT_EQ(libraryPageName(setup.get(), 60000), vork::String());
    EXPECT_EQ(libraryPageName(nullptr, item->pageId()), vork::String());
}

TEST_F(SetupSource, OnlyATemporarySourceClosesItsDocument)
{
    LogLines log;
    // Drops the fixture's source, while the fixture still holds the document and can look into it
    // afterwards.
    source.reset();
    EXPECT_EQ(log.count("close temporary"), 0);
    EXPECT_FALSE(setup->screen().numbers().empty()) << "the open setup stays open";
    auto temporary = std::make_shared<ScreenLibrarySourceSetup>(context.get(), makeSetup({}));
    // Closing is opt-in: a source without this mark leaves its document alone, as the first half
    // of the test shows.
    temporary->setTemporary(true);
    // This is the last hold on the source, so its destructor, and the closing with it, has run
    // before the log is counted.
    temporary.reset();
    EXPECT_EQ(log.count("ScreenLibrarySourceSetup: close temporary: "), 1);
}

// --- the file source

class FileSource : public CacheFixture
{
protected:
    fs::path file = folder / "files" / "race.qorvx7";
    // Each test starts with a file that its cache has never seen, because the cache folder and the
    // file are both new.
    FileSource() { writeSetup(file, { { "Main", "Door", "", false }, { "Laps", "", "", false } }); }

    // The source comes back before any result has been delivered, so its list is still empty.
    // Callers have to pump until it is filled.
    std::shared_ptr<ScreenLibrarySourceFile> open(const fs::path& path)
    {
        auto source = std::make_shared<ScreenLibrarySourceFile>(*context, S(path));
        source->refresh();
        return source;
    }
    static bool filled(const ScreenLibrarySourceFile& source) { return source.count() > 0; }
};

TEST_F(FileSource, AFileNeverSeenIsPreviewedOnceAndThenListedFromTheCache)
{
    LogLines log;
    auto source = open(file);
    // The row lookups must cope with the empty list too: a null item and page number 0, not a
    // failure.
    EXPECT_EQ(source->count(), 0u) << "nothing before the pipeline delivers";
    EXPECT_EQ(source->getItem(0), nullptr);
    EXPECT_EQ(source->pageIdFromRow(0), 0);
    ASSERT_TRUE(pumpUntil([&] { return filled(*source); }, 20000));
    EXPECT_EQ(names(*source)[0], "Main");
    EXPECT_EQ(source->rowFromPageId(source->getItem(1)->pageId()), 1);
    EXPECT_EQ(source->rowFromPageId(60000), -1) << "a page the file does not hold";
    EXPECT_EQ(source->rowOf(source->getItem(1).get()), 1);
    EXPECT_EQ(source->rowOf(nullptr), -1) << "an item the file does not hold";
    EXPECT_EQ(log.count("Screen Library: preview setup: "), 1);
    EXPECT_EQ(log.count("Screen Library: done preview: "), 1);
    ASSERT_TRUE(source->record());
    EXPECT_EQ(source->record()->path, S(file));
    // The record keeps the file's write time at the moment of the preview. The test of touched
    // files shows what happens when the file becomes newer than this.
    EXPECT_EQ(source->record()->modified, vork::fileWriteTime(S(file)));
    EXPECT_EQ(source->record()->hash, ScreenLibrarySourceFile::contentKey(S(file)));
    EXPECT_EQ(source->record()->pages[0].image_hash.size(), 40u);

    // the record is stored as its own object, found under both keys
    const std::string object = context->getValue(ScreenLibrarySourceFile::pathKey(S(file)));
    // One key is made from the path and the other from the content. Both must lead to the same
    // object, so a file can be found again by either.
    EXPECT_EQ(object, context->getValue(ScreenLibrarySourceFile::contentKey(S(file))));
    const std::string text = qor::testing::readFile(vork::nativePath(context->objectPath(object)));
    // Both searches must end at the same position, which means that path directly follows the
    // element name as its first attribute.
    EXPECT_EQ(text.find("<TrelSetupCacheData path="), text.find("<TrelSetupCacheData")) << text;
    EXPECT_NE(text.find("<pages length="), std::string::npos);

    // a second source over the file lists it from the record without drawing again
    auto again = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*again); }, 20000));
    EXPECT_EQ(names(*again), names(*source));
    // Gives an unwanted second preview time to start and be logged. Counting at once could pass
    // merely because it had not begun yet.
    qor::testing::pumpFor(300);
    EXPECT_EQ(log.count("Screen Library: preview setup: "), 1);
}

TEST_F(FileSource, AListBuiltBeforeThePrefetchedOneIsShownKeepsItsPlace)
{
    // a file never seen: the prefetch finds no cached record, and the check builds one
    auto source = std::make_shared<ScreenLibrarySourceFile>(*context, S(file));
    source->prefetch();
    ASSERT_TRUE(pumpUntil([&] { return filled(*source); }, 20000));
    ASSERT_EQ(names(*source)[0], "Main");
    // Noted before the late prefetch result is applied. If that empty result replaced the list,
    // the count would fall to 0.
    const std::size_t built = source->count();
    // the empty prefetched list arriving late is stale
    source->applyPrefetched();
    EXPECT_EQ(source->count(), built);
    ASSERT_TRUE(source->record());
}

TEST_F(FileSource, MovedChangedAndTouchedFiles)
{
    auto first = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*first); }, 20000));
    // Created after the first preview is done, so the counts below cover only the moved, changed
    // and touched files. They run on from step to step: 1, then 2, then still 2.
    LogLines log;

    // moved without change: the content is known, the path is not: built again for the new path
    const fs::path moved = folder / "files" / "moved.qorvx7";
    fs::rename(file, moved);
    auto atNewPath = open(moved);
    // A filled list is not enough to wait for, because a record found by its content could still
    // carry the old path. The wait ends when the record names the new one.
    ASSERT_TRUE(pumpUntil([&] { return filled(*atNewPath) && atNewPath->record()->path == S(moved); }, 20000));
    EXPECT_EQ(log.count("preview setup: " + moved.string()), 1);

    // changed: a new content key, built again although the path leads to the old record
    writeSetup(moved, { { "Changed", "", "", false } });
    auto changed = open(moved);
    // The old record can be listed first, as the path still leads to it, so the wait asks for the
    // new page name and not just for any rows.
    ASSERT_TRUE(pumpUntil([&] { return filled(*changed) && names(*changed)[0] == "Changed"; }, 20000));
    EXPECT_EQ(log.count("preview setup: " + moved.string()), 2);

    // touched: newer than its record, same content: the record of the content is shown, not rebuilt
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The pause above keeps the new write time apart from the one in the record, even where file
    // times are coarse.
    vork::touchFile(S(moved));
    auto touched = open(moved);
    ASSERT_TRUE(pumpUntil([&] { return filled(*touched); }, 20000));
    EXPECT_EQ(names(*touched)[0], "Changed");
    // The record shown carries the file's new time, although the content was not previewed again.
    EXPECT_EQ(touched->record()->modified, vork::fileWriteTime(S(moved)));
    EXPECT_EQ(log.count("preview setup: " + moved.string()), 2);
}

TEST_F(FileSource, AMissingImageRebuildsTheWholeRecord)
{
    auto first = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*first); }, 20000));
    const std::string image = first->record()->pages[1].image_hash;
    // The key and the stored file are both removed, so the image can be found neither by lookup
    // nor on the disk.
    context->removeValue(image);
    std::error_code ignored;
    // The error code overload keeps the test going if removing the key has already taken the file
    // away.
    fs::remove(vork::nativePath(context->objectPath(image)), ignored);
    LogLines log;
    auto again = open(file);
    // The list may be filled from the cached record before the missing image is noticed, so the
    // wait asks for the finished preview as well.
    ASSERT_TRUE(pumpUntil([&] { return log.count("done preview") == 1 && filled(*again); }, 20000));
    EXPECT_EQ(again->count(), first->count());
}

TEST_F(FileSource, AThumbnailIsLoadedOnceAndReportedAsTheItemsRow)
{
    {
        // Builds the record and its images, then lets the source go at the end of the block,
        // before the context it was built on is destroyed.
        auto warm = open(file);
        ASSERT_TRUE(pumpUntil([&] { return filled(*warm); }, 20000));
    }
    // The fixture's context is closed before the counting one opens the same folder. The images
    // are then on disk but not yet in the new context's memory.
    context.reset();
    auto counting = std::make_unique<CountingContext>(vork::fromNativePath(folder / "cache"));
    auto source = std::make_shared<ScreenLibrarySourceFile>(*counting, S(file));
    source->refresh();
    ASSERT_TRUE(pumpUntil([&] { return filled(*source); }, 20000));
    std::vector<int> rows;
    source->itemChanged.connect(nullptr, [&rows](int row) { rows.push_back(row); });
    ScreenLibraryItemPtr item = source->getItem(1);
    wxBitmap bitmap;
    // Nothing is in memory yet, so the first request answers false and starts a load. The picture
    // is announced later through itemChanged.
    EXPECT_FALSE(item->getThumbnail(bitmap, wxSize(100, -1)));
    // The load may already have finished on its thread: the second answer depends on that.
    item->getThumbnail(bitmap, wxSize(100, -1));
    EXPECT_EQ(counting->loads, 1) << "a second ask while the first waits queues nothing";
    ASSERT_TRUE(pumpUntil([&] { return !rows.empty(); }, 10000));
    EXPECT_EQ(rows, (std::vector<int> { 1 }));
    ASSERT_TRUE(item->getThumbnail(bitmap, wxSize(100, -1)));
    // The loaded picture has the height that thumbnailHeight gives for the same request and the
    // record's screen size.
    EXPECT_EQ(bitmap.GetHeight(), thumbnailHeight(wxSize(100, -1), source->screenSize()));
    // The source and the item go before the context, since the source was built on a reference to
    // it.
    source.reset();
    item.reset();
    counting.reset();
}

TEST_F(FileSource, AnItemWhoseSourceDiedAnswersEmpty)
{
    auto source = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*source); }, 20000));
    ScreenLibraryItemPtr item = source->getItem(0);
    EXPECT_EQ(item->path(), S(file));
    EXPECT_NE(item->modified(), 0u);
    EXPECT_EQ(item->tooltip(), S("Main\n") + S(file) + S("\nTags: Door\n"));
    // Drops the only hold on the source while an item is still held. The item must not keep its
    // source alive, or the empty answers below would never appear.
    source.reset();
    EXPECT_EQ(item->path(), vork::String());
    EXPECT_EQ(item->modified(), 0u);
    wxBitmap bitmap;
    EXPECT_FALSE(item->getThumbnail(bitmap, wxSize(100, -1)));
    std::shared_ptr<::Setup> target = makeSetup({ { "Target", "", "", false } });
    ScreenPage& page = *target->screen().page(target->screen().numbers()[0]);
    // Without its source the item has no file to copy from, so the call must leave the target page
    // as it was.
    item->assignTo(page);
    EXPECT_EQ(page.name(), S("Target")) << "nothing assigned";
    EXPECT_EQ(item->name(), S("Main")) << "the item keeps its page copy";
}

TEST_F(FileSource, AZeroScreenSizeReadsAsTheDefault)
{
    auto source = std::make_shared<ScreenLibrarySourceFile>(*context, S(file));
    EXPECT_EQ(source->screenSize(), wxSize(640, 480)) << "no record";
    auto record = std::make_shared<ScreenLibraryCacheData>();
    // One zero is enough: the pair is replaced as a whole by 640 x 480, and the valid width of 800
    // is not kept.
    record->screen_size = { 800, 0 };
    // One new page without an image hash, so there is a row to show but no picture to load.
    record->pages.resize(1);
    // The record is applied directly, without a refresh, so no worker result can interfere with
    // these checks.
    source->applyRecord(record);
    EXPECT_EQ(source->screenSize(), wxSize(640, 480));
    EXPECT_EQ(source->count(), 1u);
    wxBitmap bitmap;
    EXPECT_FALSE(source->getItem(0)->getThumbnail(bitmap, wxSize(100, -1))) << "no image hash, no request";
    source->applyRecord(nullptr);
    EXPECT_EQ(source->count(), 0u) << "an empty record clears the list";
}

TEST_F(FileSource, AFileThatIsNoSetupLogsTheFailureAndListsNothing)
{
    const fs::path junk = folder / "files" / "junk.vxscreen";
    // The ending is that of a screen file, so the file is refused because of its content and not
    // because of its name.
    qor::testing::writeFile(junk, "not a setup");
    LogLines log;
    auto source = open(junk);
    ASSERT_TRUE(pumpUntil([&] { return log.count("Screen Library: fail preview: ") == 1; }, 20000));
    // Leaves time for a list that might still arrive after the logged failure, so the zero below
    // is a settled result.
    qor::testing::pumpFor(200);
    EXPECT_EQ(source->count(), 0u);
}

TEST_F(FileSource, AssigningAPageCopiesItAsOneStep)
{
    auto source = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*source); }, 20000));
    std::shared_ptr<::Setup> target = makeSetup({ { "Target", "", "", false } });
    ScreenPage& page = *target->screen().page(target->screen().numbers()[0]);
    source->getItem(0)->assignTo(page);
    // Checked without pumping the event loop: the copy is complete when assignTo returns.
    EXPECT_EQ(page.name(), S("Main"));
}

// --- the folder source

/// Runs the event loop until the service has run every job taken before the call and its result
/// has been handed over: a job posted once the workers are idle answers after all of them.
bool answered(vork::AsyncService& service)
{
    struct Marker : vork::GuardedObject
    {
    } marker;
    // Waiting for idle comes first. With several workers the marker's job could otherwise finish
    // before an older one that is still running. A return of false means that time ran out, so
    // callers assert on it.
    if (!pumpUntil([&service] { return service.isIdle(); }, 60000))
        return false;
    bool done = false;
    // The job itself does nothing. What counts is its answer, which is handed over after the
    // results already waiting.
    service.post(&marker, [] {}, [&done](Marker&) { done = true; });
    return pumpUntil([&done] { return done; }, 60000);
}

// Each refresh or prefetch starts a new round: a result of an earlier round is dropped even when
// a prefetch came between the refreshes.
TEST_F(FileSource, OnlyTheLastRoundOfRefreshesAndPrefetchesIsApplied)
{
    auto first = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*first); }, 20000));
    // The services are waited for in the order in which work passes between them: a file check,
    // then a preview, then the storing of its results. Without this, late work of the first source
    // could disturb the count below.
    ASSERT_TRUE(answered(*context->ioService()) && answered(*context->renderService()) && answered(*context->ioService()));
    auto source = std::make_shared<ScreenLibrarySourceFile>(*context, S(file));
    int listings = 0;
    source->itemsChanged.connect(nullptr, [&listings] { ++listings; });
    // The three calls follow each other without running the event loop, so no result can be
    // delivered in between and all three rounds are really open at once.
    source->refresh();
    source->prefetch();
    source->refresh();
    ASSERT_TRUE(answered(*context->ioService()) && answered(*context->renderService()) && answered(*context->ioService()));
    // Two or three listings would mean that a result of an older round was applied as well.
    EXPECT_EQ(listings, 1) << "the cached list of the last refresh only";
    EXPECT_EQ(names(*source), names(*first));
}

// A folder where the cached record should be is no record: the cached list does not read it, the
// check reports it once and previews the file again.
TEST_F(FileSource, AFolderInPlaceOfTheCachedRecordIsReportedOnceAndPreviewedAgain)
{
    auto first = open(file);
    ASSERT_TRUE(pumpUntil([&] { return filled(*first); }, 20000));
    ASSERT_TRUE(answered(*context->ioService()) && answered(*context->renderService()) && answered(*context->ioService()));
    const std::string object = context->getValue(ScreenLibrarySourceFile::pathKey(S(file)));
    ASSERT_FALSE(object.empty());
    const fs::path record = vork::nativePath(context->objectPath(object));
    // The file is replaced by a folder of the same name, so the path still exists but cannot be
    // read as a record.
    fs::remove(record);
    fs::create_directories(record);
    // Created after the first preview, so the counts below belong to the second source alone.
    LogLines log;
    auto again = open(file);
    ASSERT_TRUE(answered(*context->ioService()) && answered(*context->renderService()) && answered(*context->ioService()));
    EXPECT_EQ(log.count("cached record not read"), 1) << "reported once, by the check, not by the cached list";
    EXPECT_EQ(log.count("preview setup: "), 1) << "previewed again";
}

class FolderSource : public CacheFixture
{
protected:
    /// The scans, the file checks they start and the previews those start have all answered.
    bool settled()
    {
        // The first wait delivers the scan, which queues file checks on the same service, and the
        // second wait covers those. Previews then run on the render service, and what they store
        // goes through the first service again.
        return answered(*context->ioService()) && answered(*context->ioService())
            && answered(*context->renderService()) && answered(*context->ioService());
    }
    fs::path dir = folder / "library";
    std::shared_ptr<ScreenLibrarySourceDir> open(bool recursive = false)
    {
        auto source = std::make_shared<ScreenLibrarySourceDir>(context.get(), S(dir), recursive ? 1 : 0);
        source->refresh();
        return source;
    }
    // File names without their folder, in the order of the entries and not sorted.
    static std::vector<std::string> files(const ScreenLibrarySourceDir& source)
    {
        std::vector<std::string> out;
        for (const ScreenLibraryDirEntry& entry : source.entries())
            out.push_back(fs::path(vork::toUtf8(entry.path)).filename().string());
        return out;
    }
};

TEST_F(FolderSource, ListsScreenFilesFirstAndAppendsNewFilesAtTheEnd)
{
    writeSetup(dir / "a.vxscreen", { { "A1", "", "", false } });
    writeSetup(dir / "B.qorvx7", { { "B1", "", "", false } });
    writeSetup(dir / "c.vxscreen", { { "C1", "", "", false } });
    // A file with another ending must not become an entry: the wait below asks for exactly three.
    qor::testing::writeFile(dir / "notes.txt", "x");
    auto source = open();
    std::vector<std::string> listed;
    // the listing arrives sorted; entries follow in the order their checks come back
    ASSERT_TRUE(pumpUntil([&] { return source->entries().size() == 3 && source->count() >= 3; }, 30000));
    std::vector<vork::String> paths;
    for (const ScreenLibraryDirEntry& entry : source->entries())
        paths.push_back(entry.path);
    // The entries stand in the order their checks came back, which can differ from run to run, so
    // the test sorts the paths itself before comparing.
    ScreenLibrarySourceDir::sortScreenFiles(paths);
    EXPECT_EQ(fs::path(vork::toUtf8(paths[0])).filename(), "a.vxscreen");
    EXPECT_EQ(fs::path(vork::toUtf8(paths[2])).filename(), "B.qorvx7");

    // a new file in the watched folder: a rescan, and the new file at the end
    writeSetup(dir / "0.vxscreen", { { "Zero", "", "", false } });
    // No refresh is called here: the fourth entry can only come from the source's own watch on the
    // folder.
    ASSERT_TRUE(pumpUntil([&] { return source->entries().size() == 4; }, 30000));
    // By name this file would sort first. Finding it last shows that existing entries keep their
    // places and new ones are appended.
    EXPECT_EQ(files(*source).back(), "0.vxscreen");

    // a deleted file goes at the next scan
    fs::remove(dir / "B.qorvx7");
    source->refresh();
    ASSERT_TRUE(pumpUntil([&] { return source->entries().size() == 3; }, 30000));
    for (const std::string& name : files(*source))
        EXPECT_NE(name, "B.qorvx7");
}

TEST_F(FolderSource, RowsRunFileAfterFileAndATouchedFileGetsANewSource)
{
    writeSetup(dir / "a.vxscreen", {});
    writeSetup(dir / "b.vxscreen", {});
    auto source = open();
    // Both entries must have a source with rows, because the row arithmetic below needs the final
    // count of the first file.
    auto filled = [&] {
        if (source->entries().size() != 2)
            return false;
        for (const ScreenLibraryDirEntry& entry : source->entries())
            if (!entry.source || entry.source->count() == 0)
                return false;
        return true;
    };
    ASSERT_TRUE(pumpUntil(filled, 30000));
    // entries stand in the order their checks came back
    const ScreenLibrarySourceFile* first = source->entries()[0].source.get();
    const ScreenLibrarySourceFile* second = source->entries()[1].source.get();
    const std::size_t firstCount = first->count();
    EXPECT_EQ(source->count(), firstCount + second->count());
    // The folder source hands out the file source's own item, not a copy: the pointers are equal.
    EXPECT_EQ(source->getItem(static_cast<int>(firstCount)), second->getItem(0));
    EXPECT_EQ(source->rowOf(second->getItem(1).get()), static_cast<int>(firstCount) + 1);
    EXPECT_EQ(source->getItem(static_cast<int>(source->count())), nullptr);
    // A page number alone does not tell which file is meant, so a folder source refuses both
    // translations with an exception.
    EXPECT_THROW(source->rowFromPageId(1), vork::InternalException);
    EXPECT_THROW(source->pageIdFromRow(0), vork::InternalException);

    // The slot shares ownership of the list, so the list lives as long as the connection does.
    auto rows = std::make_shared<std::vector<int>>();
    source->itemChanged.connect(nullptr, [rows](int row) { rows->push_back(row); });
    // A file source tells its own row and the folder source adds the rows before that file. With
    // 10 rows in the first file, row 1 of the second is passed on as 11. The value -1 means no row
    // and is passed on without the addition.
    source->entries()[1].source->itemChanged.emit(1);
    source->entries()[0].source->itemChanged.emit(1);
    source->entries()[0].source->itemChanged.emit(0);
    source->entries()[1].source->itemChanged.emit(-1);
    EXPECT_EQ(*rows, (std::vector<int> { static_cast<int>(firstCount) + 1, 1, 0, -1 }))
        << "rows of the second file come after the first file's; the first file's stay; no row stays none";

    // unchanged files keep their sources; a touched one gets a new source
    auto sourceOf = [&](const char* name) -> const ScreenLibrarySourceFile* {
        // Looks an entry up by file name, since its position depends on when its check came back.
        for (const ScreenLibraryDirEntry& entry : source->entries())
            if (fs::path(vork::toUtf8(entry.path)).filename() == name)
                return entry.source.get();
        return nullptr;
    };
    // These pointers serve only to compare addresses. After the rescan the old source of the
    // touched file may be gone, so they must not be dereferenced.
    const ScreenLibrarySourceFile* keptA = sourceOf("a.vxscreen");
    const ScreenLibrarySourceFile* oldB = sourceOf("b.vxscreen");
    // Keeps the new write time apart from the old one, so the touch is sure to be seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    vork::touchFile(S(dir / "b.vxscreen"));
    source->refresh();
    ASSERT_TRUE(pumpUntil([&] { return sourceOf("b.vxscreen") && sourceOf("b.vxscreen") != oldB; }, 30000));
    // The touched file may be answered first. Waiting for the rest gives the unchanged file's
    // check its chance to replace a source that should have been kept.
    ASSERT_TRUE(settled()) << "every check of the scan answered";
    EXPECT_EQ(sourceOf("a.vxscreen"), keptA);
    // the other way round, so that the unchanged file is the first entry in one of the two scans
    const ScreenLibrarySourceFile* keptB = sourceOf("b.vxscreen");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    vork::touchFile(S(dir / "a.vxscreen"));
    source->refresh();
    ASSERT_TRUE(pumpUntil([&] { return sourceOf("a.vxscreen") && sourceOf("a.vxscreen") != keptA; }, 30000));
    ASSERT_TRUE(settled()) << "every check of the scan answered";
    EXPECT_EQ(sourceOf("b.vxscreen"), keptB);
}

TEST_F(FolderSource, OnlyTheLastOfTwoQuickScansIsApplied)
{
    // an empty folder: each applied listing tells its (empty) list once
    fs::create_directories(dir);
    // Built here and not through open, because the counter has to be connected before the first
    // refresh.
    auto source = std::make_shared<ScreenLibrarySourceDir>(context.get(), S(dir), 0);
    int listings = 0;
    source->itemsChanged.connect(nullptr, [&listings] { ++listings; });
    source->refresh();
    source->refresh();
    ASSERT_TRUE(pumpUntil([&] { return listings > 0; }, 10000));
    // The first listing ends the wait above, so the other scan must be given time to answer before
    // the count means anything.
    ASSERT_TRUE(settled()) << "both scans answered";
    EXPECT_EQ(listings, 1);
}

TEST_F(FolderSource, DestroyedWhileScanningDeliversNothing)
{
    for (int i = 0; i < 20; ++i)
        qor::testing::writeFile(dir / ("x" + std::to_string(i) + ".txt"), "x");
    writeSetup(dir / "a.vxscreen", {});
    LogLines log;
    {
        // The source dies at the end of this block, before the event loop has run, so the scan's
        // result finds no receiver.
        auto source = open();
        source->itemsChanged.connect(nullptr, [] { ADD_FAILURE() << "told after its end"; });
    }
    ASSERT_TRUE(settled()) << "the scan answered";
    // File checks start only from a delivered listing, so a preview in the log would show that the
    // result was still used.
    EXPECT_EQ(log.count("Screen Library: preview setup: "), 0) << "the listing reached no one: no file was looked at";
}

TEST_F(FolderSource, AnEmptyFolderGivesNoEntriesAndStillTells)
{
    fs::create_directories(dir);
    auto source = open();
    bool told = false;
    source->itemsChanged.connect(nullptr, [&told] { told = true; });
    // The signal is waited for, not the count, which is 0 both before and after the scan of an
    // empty folder.
    ASSERT_TRUE(pumpUntil([&] { return told; }, 10000));
    EXPECT_EQ(source->count(), 0u);
    EXPECT_TRUE(source->entries().empty());
}

// A worker hands a job to the GUI thread and waits for it; a stop asked only once the job has run
// abandons nothing, and a worker without a stop check waits as well.
TEST(GuiThreadJobs, AWorkerGetsItsJobDoneWithOrWithoutAStopCheck)
{
    for (bool withCheck : { false, true }) {
        SCOPED_TRACE(withCheck ? "with a stop check" : "without one");
        std::atomic<bool> ran { false }, done { false };
        // Left empty in the first round, which is the case of a worker without a stop check.
        std::function<bool()> stopping;
        if (withCheck)
            stopping = [&ran] { return ran.load(); };
        bool answer = false;
        std::string failure;
        std::thread worker([&] {
            // An exception that left the thread's function would end the whole program, so its
            // text is kept and checked on the main thread.
            try {
                answer = runOnGuiThread([&ran] { ran = true; }, stopping);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            done = true;
        });
        // The worker waits for this thread to run its job, so the event loop has to run before the
        // join. Joining first would leave each waiting for the other.
        const bool finished = pumpUntil([&done] { return done.load(); }, 30000);
        // Joined before the assertion that may leave the test: destroying a thread that is still
        // joinable ends the program.
        worker.join();
        ASSERT_TRUE(finished);
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(ran);
        // True means that the job was run and not abandoned.
        EXPECT_TRUE(answer);
    }
    bool here = false;
    // Called on the GUI thread itself, so the job runs inside the call and no event loop is
    // needed.
    EXPECT_TRUE(runOnGuiThread([&here] { here = true; }, {})) << "on the GUI thread at once";
    EXPECT_TRUE(here);
}

// On the GUI thread the last hold goes at once; from a worker it goes on the GUI thread later.
TEST(GuiThreadJobs, AHoldIsLetGoOnTheGuiThread)
{
    auto held = std::make_shared<int>(1);
    // Watches the object without holding it, so it expires exactly when the last owner lets go.
    std::weak_ptr<int> watch = held;
    releaseOnGuiThread(std::move(held));
    EXPECT_TRUE(watch.expired()) << "on the GUI thread at once";

    auto fromWorker = std::make_shared<int>(2);
    watch = fromWorker;
    // The lambda is mutable so that the captured pointer can be moved out. A copy left in the
    // thread would be one more hold, released on the wrong thread.
    std::thread worker([keep = std::move(fromWorker)]() mutable { releaseOnGuiThread(std::move(keep)); });
    worker.join();
    // The worker has already ended here, yet the object may still be alive: its release waits
    // until the event loop runs.
    EXPECT_TRUE(pumpUntil([&watch] { return watch.expired(); }, 30000)) << "let go when the GUI thread runs";
}

TEST(LibraryBitmaps, ScaledToAHeightKeepTheirShapeAndAtLeastOnePixelOfWidth)
{
    struct Case
    {
        wxSize from;
        int height;
        wxSize expected;
    };
    // The width follows the height: 200 x 100 at height 10 gives 200 * 10 / 100 = 20. For 1 x 100
    // the result would be 0.1 pixel, which is raised to 1 because a bitmap cannot have a width of
    // 0.
    const Case cases[] = {
        { { 200, 100 }, 10, { 20, 10 } },
        { { 30, 60 }, 20, { 10, 20 } },
        { { 1, 100 }, 10, { 1, 10 } }, // a tenth of a pixel wide
        { { 8, 10 }, 10, { 8, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "x" << c.from.y << " to " << c.height);
        const wxBitmap scaled = scaledToHeight(wxBitmap(c.from.x, c.from.y, 24), c.height);
        ASSERT_TRUE(scaled.IsOk());
        EXPECT_EQ(scaled.GetSize(), c.expected);
    }
    // An invalid bitmap and a height of 0 both give an invalid bitmap, so callers have to test the
    // result with IsOk.
    EXPECT_FALSE(scaledToHeight(wxBitmap(), 10).IsOk());
    EXPECT_FALSE(scaledToHeight(wxBitmap(4, 4, 24), 0).IsOk());
}

} // namespace
