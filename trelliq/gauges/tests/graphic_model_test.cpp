// The setup's picture models and graphic sources: rows and caches, rescaled copies and their names,
// change announcements, selectors choosing a picture by channel value, and gauge references.
#include "trelliq/gauges/graphic_model.h"

#include <gtest/gtest.h>

#include <wx/imagpng.h>

#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/display/display_model.h"
#include "trelliq/gauges/graphic_file_load.h"
#include "trelliq/gauges/graphic_rescale.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

namespace {

// Converts to UTF-8 so that the checks compare plain strings and print readable text when they
// fail.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

// The image is created with clearing turned off, so its pixels start out undefined. Filling the
// whole rectangle is what gives every pixel a known colour.
wxImage filled(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// Gives each test a new, empty setup with its own undo history. Edits made through the helpers or
// a SetupUndoScope go to that history, so a test can also count undo steps.
class Pictures : public ::testing::Test
{
protected:
    Pictures() { setup->setUndoHandler(&history); }
    // Members are destroyed in reverse order, so the history goes before the setup. Detaching it
    // here keeps the setup from holding a pointer to a history that no longer exists.
    ~Pictures() override { setup->setUndoHandler(nullptr); }

    // The pixels come from the image and the path is only a label, so no such file has to exist.
    // The returned pointer is guarded: it reads as null once the picture's item is removed from
    // the setup.
    vork::GuardedPtr<GraphicSource> add(const char* path, const wxImage& image)
    {
        return graphics().addTemporary(Graphic::temporaryFromBitmap(vork::String(path), image));
    }
    GraphicModel& graphics() { return setup->graphicModel(); }
    /// A selector output with a sensor item holding entries of these channel values.
    std::unique_ptr<GraphicSourceInput> selector(const std::vector<double>& values)
    {
        // Stays open until the function returns, so the inserts and the reference below share one
        // scope. A caller opens its own scope for later edits.
        SetupUndoScope scope(*setup, vork::String("selector"));
        SetupItemPtr output = setup->setupItem()->insertChild(TID_OUTPUT, -1);
        output->insertUtf16(VID_NAME, vork::String("Gear picture"));
        SetupItemPtr sensor = setup->setupItem()->insertChild(TID_BITMAP_SEL, -1);
        sensor->insertUtf16(VID_NAME, vork::String("Gear sensor"));
        // Entries are appended in the order given, so the index of a value here is also the entry
        // index that the selector reports.
        for (double v : values)
            sensor->insertChild(TID_GROUP, -1)->insertValueT<double>(VID_DOUBLE, v);
        // Reference 65 is the link from an output to its sensor. The selector finds its entries
        // through it, so the sensor must exist before the reference is made.
        output->createReference(65, VID_NAME, sensor.get());
        return std::make_unique<GraphicSourceInput>(output);
    }

    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::CommandHistory history;
};

TEST_F(Pictures, AFileIsTooBigOnlyWhenItIsWiderOrHigherThanTheScreen)
{
    // The handler list is shared by the whole process, so PNG is registered only if nothing has
    // done so already.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const int w = setup->displayModel().width;
    const int h = setup->displayModel().height;
    // One case uses a picture one pixel smaller each way, so both sides must be at least 2 for
    // that picture to have a size.
    ASSERT_GT(w, 1);
    ASSERT_GT(h, 1);
    struct Case
    {
        const char* name;
        int width, height;
        bool tooBig;
    };
    // The limit is inclusive: a picture of exactly w by h still fits. One extra pixel in a single
    // direction is enough to make it too big, even when the other side fits.
    const Case cases[] = { { "the screen's size", w, h, false }, { "smaller", w - 1, h - 1, false },
        { "one wider", w + 1, h, true }, { "one higher", w, h + 1, true } };
    const auto folder = qor::testing::scratchFolder();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case its own file, so no case can read the picture saved
        // by the one before.
        const auto file = folder / ("picture" + std::to_string(n++) + ".png");
        ASSERT_TRUE(filled(c.width, c.height, 10, 20, 30).SaveFile(file.string(), wxBITMAP_TYPE_PNG));
        const GraphicFileLoad load = prepareGraphicFile(*setup, vork::String(file.string()));
        // A file the setup does not hold yet comes back as a temporary picture, not as an existing
        // source. It is delivered even when it is too big; the flag only reports the fact.
        EXPECT_FALSE(load.existing);
        ASSERT_TRUE(load.temporary);
        EXPECT_EQ(load.tooBig, c.tooBig);
        EXPECT_EQ(load.screenWidth, w);
        EXPECT_EQ(load.screenHeight, h);
    }
}

TEST_F(Pictures, RescaleSettingsAreStoredAsOnOffFlagsAndReadBack)
{
    struct Case
    {
        bool autoSize, keepShape, transparent;
    };
    // Each flag is on in one case and off in the other, so a flag that is stuck at one value
    // fails.
    const Case cases[] = { { true, false, true }, { false, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoSize << c.keepShape << c.transparent);
        GraphicRescaleSettings settings;
        settings.autoSize = c.autoSize;
        settings.keepShape = c.keepShape;
        settings.transparent = c.transparent;
        settings.background = 0x00123456;
        settings.width = 100;
        settings.height = 50;
        settings.scaleX = 0.5;
        SetupUndoScope scope(*setup, vork::String("settings"));
        SetupItemPtr item = setup->setupItem()->insertChild(TID_GROUP, -1);
        settings.write(*item);
        // The fallback 9 is neither 0 nor 1, so a flag that was never written fails the check
        // instead of passing as off.
        EXPECT_EQ(item->getValueT<std::uint8_t>(VID_AUTO, 9), c.autoSize ? 1 : 0);
        EXPECT_EQ(item->getValueT<std::uint8_t>(VID_SHAPE, 9), c.keepShape ? 1 : 0);
        EXPECT_EQ(item->getValueT<std::uint8_t>(VID_TRANSPARENT, 9), c.transparent ? 1 : 0);
        EXPECT_EQ(item->getValueT<std::uint32_t>(VID_BK_RGB, 0), 0x00123456u);
        EXPECT_EQ(item->getValueT<std::uint16_t>(VID_SIZEX, 0), 100);
        EXPECT_EQ(item->getValueT<std::uint16_t>(VID_SIZEY, 0), 50);
        const GraphicRescaleSettings back = GraphicRescaleSettings::read(*item);
        EXPECT_EQ(back.autoSize, c.autoSize);
        EXPECT_EQ(back.keepShape, c.keepShape);
        EXPECT_EQ(back.transparent, c.transparent);
        EXPECT_DOUBLE_EQ(back.scaleX, 0.5);
    }
}

TEST_F(Pictures, RowsSourcesAndTheirCache)
{
    EXPECT_EQ(graphics().rowCount(), 0);
    vork::GuardedPtr<GraphicSource> logo = add("/pictures/logo.png", filled(8, 4, 255, 0, 0));
    vork::GuardedPtr<GraphicSource> dial = add("/pictures/dial.png", filled(4, 4, 0, 0, 255));
    ASSERT_EQ(graphics().rowCount(), 2);
    // The model is a flat list: a row has no rows beneath it.
    EXPECT_EQ(graphics().rowCount(graphics().index(0, 0)), 0);
    EXPECT_EQ(U(graphics().nameAt(1)), "/pictures/dial.png");
    // Rows 0 and 1 exist, so 2 is the first row past the end. It answers with an empty name and no
    // source.
    EXPECT_EQ(U(graphics().nameAt(2)), "");
    EXPECT_FALSE(graphics().sourceAt(2));
    EXPECT_EQ(graphics().sourceAt(0).get(), logo.get());
    EXPECT_EQ(graphics().findByName(vork::String("/pictures/dial.png")).get(), dial.get());
    // Names are matched with regard to case.
    EXPECT_FALSE(graphics().findByName(vork::String("/pictures/DIAL.png")));
    EXPECT_EQ(graphics().indexOfSource(dial).row(), 1);
    // Kind 5 is the file name without its folder, while nameAt gives the full path.
    EXPECT_EQ(U(graphics().text(graphics().index(0, 0), 5)), "logo.png");
    EXPECT_EQ(U(logo->name()), "logo.png");
    // The thumbnail keeps the picture's shape within the box: 8x4 into 4x4 is limited by the
    // width, 4/8 = 0.5, which gives 4x2.
    EXPECT_EQ(graphics().thumbnailAt(0, 4, 4).GetSize(), wxSize(4, 2));

    // the input model: the pictures, then the selector channels
    GraphicInputModel& inputs = setup->graphicInputModel();
    EXPECT_EQ(inputs.sourceAt(1).get(), dial.get());
    EXPECT_FALSE(inputs.isInputRow(1));
    // Two pictures take rows 0 and 1, so row 2 already counts as an input row although no selector
    // exists yet. The answer depends on the position, not on whether a channel is there.
    EXPECT_TRUE(inputs.isInputRow(2));
    EXPECT_FALSE(inputs.sourceForItem(setup->setupItem()));
    EXPECT_EQ(graphics().columnCount(), 1);
    EXPECT_EQ(graphics().indexOfName(vork::String("/pictures/dial.png")).row(), 1);
    EXPECT_FALSE(graphics().indexOfName(vork::String("/pictures/Dial.png")).isValid());
    EXPECT_FALSE(graphics().indexOfName(vork::String()).isValid()) << "no row has an empty name";
    EXPECT_EQ(inputs.columnCount(), 1);
    EXPECT_EQ(inputs.rowCount(inputs.index(0, 0)), 0);
    EXPECT_EQ(inputs.flags(inputs.index(1, 0)), 5u) << "enabled and selectable, not editable";
    EXPECT_EQ(U(inputs.nameAt(0)), "/pictures/logo.png");
    EXPECT_EQ(U(inputs.nameAt(1)), "/pictures/dial.png");
    EXPECT_EQ(inputs.indexOfName(vork::String("/pictures/dial.png")).row(), 1);
    EXPECT_FALSE(inputs.indexOfName(vork::String("/pictures/none.png")).isValid());
    EXPECT_FALSE(inputs.indexOfName(vork::String()).isValid());
    EXPECT_EQ(inputs.indexOfSource(dial).row(), 1);
    EXPECT_EQ(inputs.indexOfSource(logo).row(), 0);
    EXPECT_FALSE(inputs.indexOfSource(vork::GuardedPtr<GraphicSource>()).isValid());
    {
        auto gear = selector({ 0, 1 });
        // Delivers the pending item events, so that the check sees the input model after it has
        // heard of the new channel.
        setup->flushNodeEvents();
        ASSERT_EQ(inputs.rowCount(), 3) << "the pictures, then the selector channel";
        EXPECT_EQ(inputs.itemAt(2), gear->setupItem());
        EXPECT_FALSE(inputs.itemAt(3));
        EXPECT_FALSE(inputs.itemAt(-1));
        EXPECT_EQ(inputs.indexOfSource(inputs.sourceAt(2)).row(), 2);
    }

    // removing an element drops its source: guarded pointers read as null
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        logo->setupItem()->remove();
    }
    EXPECT_FALSE(logo);
    EXPECT_TRUE(dial);
    EXPECT_EQ(graphics().rowCount(), 1);
}

TEST_F(Pictures, RescaledCopiesAreNamedBySizeAndRememberTheirSource)
{
    // A copy is named from the part before the first dot, then the size, then the last extension:
    // "logo.old.png" becomes "logo-100x50.png". A source without an extension gives a copy without
    // one. If the name is taken, -1, -2 and so on go before the extension. The source's folder is
    // dropped.
    struct Case
    {
        const char* source;
        std::vector<std::string> names;
    } cases[] = {
        { "/pictures/logo.png", { "logo-100x50.png", "logo-100x50-1.png", "logo-100x50-2.png" } },
        { "/pictures/logo", { "logo-100x50" } },
        { "/pictures/logo.old.png", { "logo-100x50.png" } },
    };
    GraphicRescaleSettings settings;
    settings.width = 100;
    settings.height = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Each case needs its own setup. In a shared one, the third case would find
        // "logo-100x50.png" already taken by the first and get a numbered name.
        std::shared_ptr<SetupModel> fresh = SetupModel::createNew(8);
        // 200x100 and the wanted 100x50 have the same 2:1 shape, so keeping the shape or not leads
        // to the same size.
        vork::GuardedPtr<GraphicSource> source = fresh->graphicModel().addTemporary(
            Graphic::temporaryFromBitmap(vork::String(c.source), filled(200, 100, 10, 200, 10)));
        for (const std::string& name : c.names) {
            vork::GuardedPtr<GraphicSource> copy = fresh->graphicModel().addRescaled(settings, source->graphicAt(0));
            ASSERT_TRUE(copy);
            EXPECT_EQ(U(copy->fullName()), name);
            vork::GuardedPtr<Graphic> picture = copy->graphicAt(0);
            EXPECT_EQ(picture->width(), 100);
            EXPECT_EQ(picture->height(), 50);
            // The copy has a new name, but its picture still reports the path it was made from.
            EXPECT_EQ(U(picture->sourcePath()), c.source);
            // The settings used for the copy are stored in a child item of its own, from which
            // they can be read back.
            SetupItemPtr templateFile = copy->setupItem()->childAt(TID_TEMPLATE_FILE, 0);
            ASSERT_TRUE(templateFile);
            EXPECT_EQ(GraphicRescaleSettings::read(*templateFile).width, 100);
        }
    }
    // one undo step per copy
    vork::GuardedPtr<GraphicSource> source = add("/pictures/logo.png", filled(20, 10, 1, 2, 3));
    // Counted after the source was added, so that only the step made by the copy is measured.
    const int before = history.commandCount();
    graphics().addRescaled(settings, source->graphicAt(0));
    EXPECT_EQ(history.commandCount(), before + 1);
    // The newest command is at row commandCount(), not at commandCount() - 1.
    EXPECT_EQ(U(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)), "Add Rescaled Graphic");
}

TEST_F(Pictures, OnlyNewPictureDataIsAnnounced)
{
    vork::GuardedPtr<GraphicSource> logo = add("/pictures/logo.png", filled(8, 4, 255, 0, 0));
    Graphic& picture = *logo->graphicAt(0);
    int changes = 0;
    // Connected without a guarding object, so nothing ends this connection before the explicit
    // disconnect at the end of the test.
    vork::Connection c = graphics().dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changes; });
    const int afterSame = changes;
    {
        SetupUndoScope scope(*setup, vork::String("same"));
        picture.store(); // the same picture written again
    }
    // Announcements may wait for the item events, so the count is compared only after these have
    // been delivered.
    setup->flushNodeEvents();
    EXPECT_EQ(changes, afterSame);
    {
        SetupUndoScope scope(*setup, vork::String("same"));
        picture.store();
    }
    setup->flushNodeEvents();
    EXPECT_EQ(changes, afterSame);

    // Has the same 8x4 size as the first picture, so only the pixels differ.
    auto other = Graphic::temporaryFromBitmap(vork::String("x.png"), filled(8, 4, 0, 255, 0));
    {
        SetupUndoScope scope(*setup, vork::String("other"));
        SetupItemPtr stream = logo->setupItem()->childAt(TID_GRAPHIC_STREAM, 0);
        // The new pixels are stored as a data block on the source's item. The old stream and the
        // file name are then removed, which leaves the block as the item's picture.
        const std::vector<std::uint8_t> block = rgb565Block(other->bitmap());
        logo->setupItem()->insertData(static_cast<std::uint32_t>(block.size()), block.data());
        stream->remove();
        logo->setupItem()->deleteValue(VID_FILE_NAME);
    }
    setup->flushNodeEvents();
    // Only that something was announced matters here; how many announcements one change makes is
    // left open.
    EXPECT_GT(changes, afterSame);
    // The callback writes to a local variable, while the setup lives on until the fixture is
    // destroyed. Disconnecting stops a late announcement from writing to a variable that is gone.
    c.disconnect();
}

TEST_F(Pictures, ASelectorShowsThePictureOfTheTruncatedValue)
{
    auto zero = add("/p/zero.png", filled(3, 3, 0, 0, 0));
    auto one = add("/p/one.png", filled(3, 3, 1, 1, 1));
    auto two = add("/p/two.png", filled(5, 2, 2, 2, 2));
    auto input = selector({ 0, 1, 2, -7 });
    input->setGraphicAt(0, zero->graphicAt(0));
    input->setGraphicAt(1, one->graphicAt(0));
    input->setGraphicAt(2, two->graphicAt(0));
    // The value is cut toward zero before it is compared with the entries: 2.9 becomes 2, and
    // -7.99 becomes -7, which is entry 3. -0.5 becomes 0 and finds entry 0, whereas rounding down
    // would give -1 and find none. An index of -1 still shows entry 0's picture, but an entry that
    // was found and has no picture shows nothing.
    struct Case
    {
        double value;
        int index;
        Graphic* shown;
    } cases[] = {
        { 2.9, 2, two->graphicAt(0).get() },
        { -0.5, 0, zero->graphicAt(0).get() },
        { 1.0, 1, one->graphicAt(0).get() },
        { 5.0, -1, zero->graphicAt(0).get() }, // no entry: entry 0's picture
        { -7.99, 3, nullptr }, // an entry without a picture shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(input->indexForValue(c.value), c.index);
        EXPECT_EQ(input->graphicForValue(c.value).get(), c.shown);
    }
    // The size is that of the first picture, not the largest extent: the 5x2 picture of entry 2
    // does not widen it.
    EXPECT_EQ(input->requiredSize(), std::make_pair(3, 3));
    // Entries 0 and 1 have pictures as well, so entry 2 is not the only one.
    EXPECT_FALSE(input->noOtherGraphic(2));

    // only the selector hands out a pointer to itself
    vork::GuardedPtr<GraphicSource> self = input->guardedPtr();
    EXPECT_EQ(self.get(), input.get());
    EXPECT_EQ(zero->guardedPtr().get(), nullptr);
    EXPECT_EQ(nullGraphicSource()->guardedPtr().get(), nullptr);
    input.reset();
    EXPECT_EQ(self.get(), nullptr) << "the pointer reads as none once the selector is gone";
}

TEST_F(Pictures, ASelectorsEntriesAloneCountForTheSoleAndTheFirstPicture)
{
    // picture i is (i + 2) x (i + 1); index 3 lies past the three entries of each selector
    std::vector<vork::GuardedPtr<GraphicSource>> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(add(("/p/entry" + std::to_string(i) + ".png").c_str(),
            filled(i + 2, i + 1, static_cast<unsigned char>(i), 0, 0)));
    // An entry is the sole one only if it has a picture itself and no other entry has one. The
    // size comes from the lowest entry with a picture: with entries 0 and 2 pictured it is picture
    // 0's 2x1. A picture at index 3 counts for neither, so { 0, 3 } makes entry 0 the sole one and
    // { 3 } alone gives 0x0.
    struct Case
    {
        const char* name;
        std::vector<int> pictured;
        int asked;
        bool sole;
        std::pair<int, int> size;
    };
    const Case cases[] = {
        { "the middle entry alone", { 1 }, 1, true, { 3, 2 } },
        { "an entry without one beside the only one", { 1 }, 0, false, { 3, 2 } },
        { "the last entry alone", { 2 }, 2, true, { 4, 3 } },
        { "the first of two", { 0, 2 }, 0, false, { 2, 1 } },
        { "the second of two", { 0, 2 }, 2, false, { 2, 1 } },
        { "a picture kept past the last entry belongs to none", { 0, 3 }, 0, true, { 2, 1 } },
        { "only past the last entry", { 3 }, 0, false, { 0, 0 } },
        { "no pictures", {}, 1, false, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = selector({ 0, 1, 2 });
        for (int i : c.pictured)
            input->setGraphicAt(i, pictures[static_cast<std::size_t>(i)]->graphicAt(0));
        EXPECT_EQ(input->noOtherGraphic(c.asked), c.sole);
        EXPECT_EQ(input->requiredSize(), c.size);
        // the next case's selector names its sensor alike: this one goes first
        SetupUndoScope scope(*setup, vork::String("remove"));
        input->sensorItem()->remove();
        input->setupItem()->remove();
    }
}

TEST_F(Pictures, ASelectorWhoseChannelWentTakesNoPicture)
{
    auto pic = add("/p/a.png", filled(2, 2, 9, 9, 9));
    auto input = selector({ 0, 1 });
    // Keeps hold of the item so that its validity can still be asked after it has been removed.
    SetupItemPtr output = input->setupItem();
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        // Only the output goes; the sensor and its entries stay in the setup. The selector reaches
        // them through the output, so it loses them all the same.
        output->remove();
    }
    ASSERT_FALSE(output->isValid());
    SetupUndoScope scope(*setup, vork::String("picture"));
    EXPECT_NO_THROW(input->setGraphicAt(0, pic->graphicAt(0)));
    // An empty picture pointer, which stands for no picture, must be accepted here too.
    EXPECT_NO_THROW(input->setGraphicAt(1, vork::GuardedPtr<Graphic>()));
    EXPECT_FALSE(input->graphicForValue(0.0).get());
    EXPECT_EQ(input->indexForValue(0.0), -1) << "no sensor, no entry";
    EXPECT_EQ(input->graphicCount(), 0);
}

TEST_F(Pictures, ASelectorsOwnSensorIsACopyWhileAnotherOutputSharesIt)
{
    auto first = selector({ 0, 1 });
    const SetupItemPtr shared = first->sensorItem();
    ASSERT_TRUE(shared);
    SetupItemPtr other;
    {
        SetupUndoScope scope(*setup, vork::String("second"));
        other = setup->setupItem()->insertChild(TID_OUTPUT, -1);
        other->insertUtf16(VID_NAME, vork::String("Other picture"));
        // Uses the same key 65 as the first output, which makes the sensor shared by two outputs.
        other->createReference(65, VID_NAME, shared.get());
    }
    GraphicSourceInput second(other);
    SetupUndoScope scope(*setup, vork::String("own"));
    // May insert a copy into the setup, hence the open undo scope. The copy brings its entries
    // along, and the output's reference moves to it, so sensorItem gives the copy from then on.
    const SetupItemPtr own = first->ownSensorItem();
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), shared.get()) << "a copy";
    EXPECT_EQ(own->childCount(TID_GROUP), 2);
    EXPECT_EQ(first->sensorItem().get(), own.get());
    EXPECT_EQ(second.sensorItem().get(), shared.get()) << "the other output keeps the first";
    EXPECT_EQ(first->ownSensorItem().get(), own.get()) << "no second copy";
    // The first output has moved to its copy, which leaves this one as the only user of the
    // original. Nothing needs to be copied.
    EXPECT_EQ(second.ownSensorItem().get(), shared.get()) << "now its own already";
}

TEST_F(Pictures, ARemovedSelectorHasNoOwnSensor)
{
    auto input = selector({ 0, 1 });
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        input->setupItem()->remove();
    }
    EXPECT_FALSE(input->ownSensorItem());
    // A selector made over no item at all answers just like one whose item was removed.
    EXPECT_FALSE(GraphicSourceInput(nullptr).ownSensorItem());
}

TEST_F(Pictures, SourcesOverNoItemAnswerEmptyAndClearTheGaugesKeys)
{
    GraphicSourceFile file(nullptr);
    EXPECT_FALSE(file.graphicAt(0).get()) << "reading the picture refreshes the path";
    file.refresh();
    EXPECT_EQ(U(file.fullName()), "");
    EXPECT_FALSE(file.setupItem());

    auto pic = add("/p/a.png", filled(2, 2, 9, 9, 9));
    auto input = selector({ 0, 1 });
    GraphicSourceInput none(nullptr);
    SetupUndoScope scope(*setup, vork::String("gauge"));
    SetupItemPtr gauge = setup->setupItem()->insertChild(TID_GAUGE, -1);
    // The gauge first gets a reference from a real source, key 69 from the picture and key 1 from
    // the selector, so there is something to clear. The casts give both pointers the one type that
    // the list needs.
    for (GraphicSource* before : { static_cast<GraphicSource*>(pic.get()), static_cast<GraphicSource*>(input.get()) }) {
        SCOPED_TRACE(U(before->name()));
        before->storeReference(gauge);
        ASSERT_TRUE(gauge->hasReference(69) || gauge->hasReference(1));
        none.storeReference(gauge);
        EXPECT_FALSE(gauge->hasReference(69));
        EXPECT_FALSE(gauge->hasReference(1));
    }
    EXPECT_FALSE(none.ownSensorItem());
    EXPECT_EQ(none.graphicCount(), 0);
}

TEST_F(Pictures, ASelectorThatNoChannelStandsForKeepsItsSensor)
{
    SetupItemPtr owner, sensor;
    {
        SetupUndoScope scope(*setup, vork::String("selector"));
        // The owner is a gauge item, not an output. Reference 65 alone is enough for it to find
        // the sensor, and with no output sharing that sensor there is no reason to copy it.
        owner = setup->setupItem()->insertChild(TID_GAUGE, -1);
        sensor = setup->setupItem()->insertChild(TID_BITMAP_SEL, -1);
        sensor->insertUtf16(VID_NAME, vork::String("Loose sensor"));
        owner->createReference(65, VID_NAME, sensor.get());
    }
    GraphicSourceInput input(owner);
    ASSERT_EQ(input.sensorItem().get(), sensor.get());
    SetupUndoScope scope(*setup, vork::String("own"));
    EXPECT_EQ(input.ownSensorItem().get(), sensor.get());
}

TEST_F(Pictures, AnAppendedEntryTakesZeroAsOneOfTheFirstTwoElseOneMoreThanTheLast)
{
    // The second entry takes 0 whatever the first holds, so 7 is followed by 0 and not by 8. From
    // the third on, the last value counts and not the largest: after -2.5, 4 and -1.5 comes -1.5 +
    // 1 = -0.5.
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double appended;
    };
    const Case cases[] = {
        { "the first entry", {}, 0.0 },
        { "the second entry", { 7.0 }, 0.0 },
        { "the third after two zeros", { 0.0, 0.0 }, 1.0 },
        { "after 3 and 9", { 3.0, 9.0 }, 10.0 },
        { "after a negative last value", { -2.5, 4.0, -1.5 }, -0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = selector(c.values);
        const int before = static_cast<int>(c.values.size());
        ASSERT_EQ(input->graphicCount(), before);
        SetupUndoScope scope(*setup, vork::String("append"));
        input->appendEntry();
        ASSERT_EQ(input->graphicCount(), before + 1);
        // An exact comparison is fine, because all these values are whole numbers or halves, which
        // a double holds without rounding.
        EXPECT_EQ(input->channelValueAt(before), c.appended);
        for (int i = 0; i < before; ++i)
            EXPECT_EQ(input->channelValueAt(i), c.values[static_cast<std::size_t>(i)]) << "entry " << i << " stays";
        // the next case's selector names its sensor alike: this one goes first
        input->sensorItem()->remove();
        input->setupItem()->remove();
    }
}

TEST_F(Pictures, ChangingTheEntryCountKeepsAtLeastTwo)
{
    auto pic = add("/p/a.png", filled(2, 2, 9, 9, 9));
    auto input = selector({ 0, 1, 2, 3, 4 });
    for (int i = 0; i < 5; ++i)
        input->setGraphicAt(i, pic->graphicAt(0));
    SetupUndoScope scope(*setup, vork::String("count"));
    // Counts below two are ignored, not raised to two: all five entries are still there
    // afterwards.
    input->setGraphicCount(1);
    input->setGraphicCount(0);
    EXPECT_EQ(input->graphicCount(), 5);
    // Entries are dropped from the end together with their picture references. Entry 0 uses key 69
    // and entry i from 1 on uses 999 + i, so entries 2 to 4 give up 1001 to 1003 while 69 and 1000
    // stay.
    input->setGraphicCount(2);
    EXPECT_EQ(input->graphicCount(), 2);
    input->removeLastEntry();
    EXPECT_EQ(input->graphicCount(), 2) << "the last entry of two stays";
    for (std::uint16_t key : { 1001, 1002, 1003 })
        EXPECT_FALSE(input->setupItem()->hasReference(key)) << key;
    EXPECT_TRUE(input->setupItem()->hasReference(1000));
    EXPECT_TRUE(input->setupItem()->hasReference(69));
    // Growing appends by the usual rule of last value plus one. The kept entries hold 0 and 1, so
    // the new ones get 2 and 3.
    input->setGraphicCount(4);
    EXPECT_EQ(input->graphicCount(), 4);
    EXPECT_EQ(input->channelValueAt(2), 2.0); // entry 1's value plus one
    EXPECT_EQ(input->channelValueAt(3), 3.0);
}

// A file source's texts by kind: its path, its file name and the path as shown; other kinds none.
TEST_F(Pictures, AFileSourcesTextsByKind)
{
    auto pic = add("/p/a.png", filled(2, 2, 9, 9, 9));
    ASSERT_TRUE(pic->graphicAt(0));
    // Refers into the picture itself, so the source must keep that picture for as long as this is
    // used.
    const GraphicFileRef& file = pic->graphicAt(0)->fileRef();
    // An unknown kind answers with an empty text. If the shown path were empty too, the check of
    // kind 6 could not tell the two apart.
    ASSERT_FALSE(file.displayPath.empty());
    const struct
    {
        int kind;
        vork::String expected;
    } cases[] = {
        { 17, file.path },
        { 5, file.fileName },
        { 6, file.displayPath },
        { 0, vork::String() },
        { 4, vork::String() },
        { 7, vork::String() },
        { 18, vork::String() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(U(pic->text(c.kind)), U(c.expected));
    }
    EXPECT_EQ(U(pic->text(17)), "/p/a.png");
    EXPECT_EQ(U(pic->text(5)), "a.png");
}

TEST_F(Pictures, GaugeItemsReferToWhatTheyShow)
{
    auto pic = add("/p/a.png", filled(2, 2, 9, 9, 9));
    auto input = selector({ 0, 1 });
    SetupUndoScope scope(*setup, vork::String("gauge"));
    SetupItemPtr gauge = setup->setupItem()->insertChild(TID_GAUGE, -1);
    // A gauge refers to a picture by key 69 or to a selector by key 1, never to both here: storing
    // one kind of source clears the key of the other.
    pic->storeReference(gauge);
    EXPECT_TRUE(gauge->hasReference(69));
    EXPECT_FALSE(gauge->hasReference(1));
    EXPECT_EQ(graphicSourceOfItem(gauge).get(), pic.get());
    input->storeReference(gauge);
    EXPECT_FALSE(gauge->hasReference(69));
    EXPECT_TRUE(gauge->hasReference(1));
    EXPECT_TRUE(graphicSourceOfItem(gauge)->isMultiple());
    nullGraphicSource()->storeReference(gauge);
    EXPECT_FALSE(gauge->hasReference(69));
    EXPECT_FALSE(gauge->hasReference(1));
    // With neither key set, the lookup gives the shared null source and not a null pointer, so the
    // result can be used without a check.
    EXPECT_EQ(graphicSourceOfItem(gauge).get(), nullGraphicSource().get());

    // a released file source keeps its name and path but shows nothing
    pic->release();
    EXPECT_EQ(U(pic->name()), "a.png");
    EXPECT_EQ(U(pic->fullName()), "/p/a.png");
    // The file name as a text is gone after the release although name() still answers, so the two
    // are not interchangeable.
    EXPECT_EQ(U(pic->text(5)), "");
    EXPECT_FALSE(pic->graphicAt(0));
}

} // namespace
