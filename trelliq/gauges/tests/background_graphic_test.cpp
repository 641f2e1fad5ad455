// The background picture of a gauge: its stored colour, flag and reference, the undo steps its
// setters write, loading with present and missing graphics, fitting and drawing with a mask.
#include "trelliq/gauges/background_graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "gauge_test_helpers.h"
#include "testing/testsupport.h"
#include "trelliq/gauges/gauge_types.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/gauges/graphic_source.h"
#include "trelliq/gauges/screen_graphics.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using namespace gaugetest;
using vork::gui::wx::testing::compareGolden;

// Checks BackgroundGraphic through a small gauge that owns one, and through the needle and
// cross-hair types that get one once installBackgroundGraphics() has run. Test pictures are
// written as PNG files, added to the setup's graphic model and given to the background, which
// refers to them from the gauge's item. The checks then read the item's stored values, count the
// commands in the undo history and look at painted pixels. Magenta serves twice: it is the
// transparent colour of a new gauge and the marked quarter of each picture.
constexpr GaugeColour kMagenta { 255, 0, 255, 255 };

/// A test gauge that owns a background picture as the picture gauges do.
class PictureGauge : public TestGauge
{
public:
    PictureGauge(GaugeModel& model, SetupItemPtr item)
        : TestGauge(model, std::move(item))
        , background(*this)
    {
    }
    void draw(GaugeRenderer& renderer) override { background.draw(renderer); }
    // The picture's properties follow those of the base, so they are the last three of the list,
    // which the property test relies on.
    void buildProperties(MultiProperties& properties) override
    {
        TestGauge::buildProperties(properties);
        background.addProperties(properties);
    }

    BackgroundGraphic background;

protected:
    // Storing after the base's add means a new gauge has its colour and flag in the item before
    // any setter is called.
    void add(const GaugeRect& rect) override
    {
        TestGauge::add(rect);
        background.store();
    }
    // The base loads first, so the picture is loaded into a gauge whose own stored values are
    // already back.
    void load() override
    {
        TestGauge::load();
        background.load();
    }
};

class Background : public ::testing::Test
{
protected:
    /// A picture of the size, white with a magenta square in its top left quarter, added to the
    /// setup from a file of that name.
    vork::GuardedPtr<Graphic> addGraphic(const char* name, int width, int height)
    {
        // Image handlers are global to the process, so the PNG handler is added only when an
        // earlier test has not done it. wxImage takes ownership of it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        // For a 120 by 80 picture the magenta covers x 0 to 59 and y 0 to 39; the pixel checks
        // below depend on this split.
        image.SetRGB(wxRect(0, 0, width / 2, height / 2), 255, 0, 255);
        const auto path = qor::testing::scratchFolder() / name;
        EXPECT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_PNG));
        vork::GuardedPtr<GraphicSource> source
            = p.setup().graphicModel().addFromFile(vork::fromNativePath(path));
        // A failed import gives an empty pointer, which the tests catch with ASSERT_TRUE before
        // using the picture.
        return source ? source->graphicAt(0) : vork::GuardedPtr<Graphic>();
    }
    // The odd fallback makes a value missing from the item show up as a mismatch instead of
    // passing as 0.
    std::uint32_t stored(std::uint16_t vid, std::uint32_t fallback = 0xDEADBEEF)
    {
        return gauge->item()->getValueT<std::uint32_t>(vid, fallback);
    }
    // One command is one undo step, so differences of this count show how many steps a setter
    // wrote.
    int steps() { return p.history().commandCount(); }

    GaugePage p;
    // Declared after the page because its initialiser adds the gauge to it; it is also released
    // before the page.
    std::shared_ptr<PictureGauge> gauge = p.add<PictureGauge>({ 10, 10, 30, 20 });
};

TEST_F(Background, NewGaugeStoresMagentaAndNoTransparency)
{
    EXPECT_EQ(gauge->background.transparentColour(), kMagenta);
    EXPECT_FALSE(gauge->background.isTransparent());
    EXPECT_FALSE(gauge->background.graphic());
    EXPECT_EQ(stored(VID_BK_RGB), 0xFF00FFu);
    // The fallback 9 is neither flag value, so this passes only if a 0 was really stored.
    EXPECT_EQ(gauge->item()->getValueT<std::uint8_t>(VID_TRANSPARENT, 9), 0);
    EXPECT_FALSE(gauge->background.bitmap().IsOk());
}

TEST_F(Background, SettersWriteOnlyChanges)
{
    const int before = steps();
    // Both calls repeat the values a new gauge already has, so neither may add an undo step.
    gauge->background.setTransparent(false);
    gauge->background.setTransparentColour(kMagenta);
    EXPECT_EQ(steps(), before);

    gauge->background.setTransparent(true);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(gauge->item()->getValueT<std::uint8_t>(VID_TRANSPARENT, 9), 1);

    // Only the alpha differs: still a change, written without its alpha (the item tells its
    // gauge, which reads the stored, opaque colour back).
    const int loads = gauge->loads;
    gauge->background.setTransparentColour({ 255, 0, 255, 10 });
    // Only asks for more loads than before, since the number of loads one change causes is not the
    // point here.
    EXPECT_GT(gauge->loads, loads);
    EXPECT_EQ(stored(VID_BK_RGB), 0xFF00FFu);
    EXPECT_EQ(gauge->background.transparentColour(), kMagenta);
    const int quiet = gauge->loads;
    // The colour read back is opaque again, so this equals the current one and must not write or
    // cause a load.
    gauge->background.setTransparentColour(kMagenta);
    EXPECT_EQ(gauge->loads, quiet);

    gauge->background.setTransparentColour({ 0, 128, 255, 255 });
    // The colour is stored with red in the lowest byte and blue in the highest: red 0, green 128
    // and blue 255 give 0xFF8000.
    EXPECT_EQ(stored(VID_BK_RGB), 0xFF8000u);
}

TEST_F(Background, StoringWritesTheColourAndTheFlagAsTheyAre)
{
    gauge->background.setTransparent(true);
    gauge->background.setTransparentColour({ 0, 128, 255, 255 });
    {
        // One scope makes the two deletions and the store a single undo step.
        SetupUndoScope macro(p.setup(), vork::String("forget"));
        gauge->item()->deleteValue(VID_TRANSPARENT);
        gauge->item()->deleteValue(VID_BK_RGB);
        // With the stored copies gone, store() has to write what the picture object holds, flag 1
        // and 0xFF8000, and not the defaults of a new gauge.
        gauge->background.store();
    }
    EXPECT_EQ(gauge->item()->getValueT<std::uint8_t>(VID_TRANSPARENT, 9), 1);
    EXPECT_EQ(stored(VID_BK_RGB), 0xFF8000u);
}

TEST_F(Background, ChoosingAndClearingTheGraphic)
{
    vork::GuardedPtr<Graphic> picture = addGraphic("wide.png", 120, 80);
    ASSERT_TRUE(picture);
    const int before = steps();
    gauge->background.setGraphic(picture);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(gauge->item()->hasReference(BackgroundGraphic::kGraphicReference));
    EXPECT_EQ(gauge->item()->getReference(BackgroundGraphic::kGraphicReference), picture->item());
    EXPECT_EQ(gauge->background.graphicName(), picture->item()->getString(VID_FILE_NAME));
    EXPECT_FALSE(gauge->background.graphicName().empty());
    ASSERT_TRUE(gauge->background.bitmap().IsOk());
    EXPECT_EQ(gauge->background.bitmap().GetWidth(), 120);
    // The bitmap gets a mask only while the flag is set; switching it on below is enough to give
    // the loaded picture one, without choosing it again.
    EXPECT_EQ(gauge->background.bitmap().GetMask(), nullptr);
    gauge->background.setTransparent(true);
    EXPECT_NE(gauge->background.bitmap().GetMask(), nullptr);

    gauge->background.setGraphic(picture); // the same one: nothing
    // Two steps since the start: choosing the picture and setting the flag. Choosing the same
    // picture again added none.
    EXPECT_EQ(steps(), before + 2);

    // An empty pointer is the way to clear the picture: it removes the reference, the name and the
    // bitmap together.
    gauge->background.setGraphic(vork::GuardedPtr<Graphic>());
    EXPECT_FALSE(gauge->item()->hasReference(BackgroundGraphic::kGraphicReference));
    EXPECT_TRUE(gauge->background.graphicName().empty());
    EXPECT_FALSE(gauge->background.bitmap().IsOk());
}

TEST_F(Background, LoadingSizesAResizableGaugeToItsGraphic)
{
    vork::GuardedPtr<Graphic> picture = addGraphic("wide.png", 120, 80);
    ASSERT_TRUE(picture);
    gauge->background.setGraphic(picture);
    gauge->reload();
    // Loading resolves the stored reference to the very same Graphic object, not to a copy.
    EXPECT_EQ(gauge->background.graphic().get(), picture.get());
    EXPECT_EQ(gauge->size(), (GaugeSize { 120, 80 }));

    // Fitting takes the bitmap's size; without one nothing changes.
    gauge->setSize({ 5, 5 });
    gauge->background.fitGauge();
    EXPECT_EQ(gauge->size(), (GaugeSize { 120, 80 }));
    gauge->background.setGraphic(vork::GuardedPtr<Graphic>());
    gauge->setSize({ 5, 5 });
    gauge->background.fitGauge();
    EXPECT_EQ(gauge->size(), (GaugeSize { 5, 5 }));
}

TEST_F(Background, ReferenceToAGraphicTheSetupLacks)
{
    vork::GuardedPtr<Graphic> picture = addGraphic("gone.png", 120, 80);
    ASSERT_TRUE(picture);
    gauge->background.setGraphic(picture);
    // choosing the picture fits the gauge to it
    EXPECT_EQ(gauge->size(), (GaugeSize { 120, 80 }));
    gauge->setSize({ 30, 20 });
    // Puts 30 by 20 into the item, so that the reload reads this size and not the one taken from
    // the picture.
    gauge->storeSize();
    {
        SetupUndoScope macro(p.setup(), vork::String("drop the picture only"));
        // Removes the picture's own item without going through setGraphic(), so the gauge has to
        // notice on its next load.
        picture->item()->remove();
    }
    gauge->reload();
    // A picture that cannot be found counts as none: name and bitmap are empty, and the gauge
    // keeps its stored size.
    EXPECT_FALSE(gauge->background.graphic());
    EXPECT_TRUE(gauge->background.graphicName().empty());
    EXPECT_EQ(gauge->size(), (GaugeSize { 30, 20 }));
    EXPECT_FALSE(gauge->background.bitmap().IsOk());
}

TEST_F(Background, DrawsThePictureWithoutItsTransparentColour)
{
    vork::GuardedPtr<Graphic> picture = addGraphic("small.png", 12, 8);
    ASSERT_TRUE(picture);
    gauge->background.setGraphic(picture);
    auto paint = [&] {
        // Larger than the 12 by 8 picture, whose magenta part is x 0 to 5 and y 0 to 3. So (1, 1)
        // lies in the magenta and (10, 6) in the white.
        wxBitmap bitmap(16, 10, 24);
        std::unique_ptr<GaugeRenderer> renderer = p.setup().screenGraphics()->createRenderer();
        renderer->beginDrawUnclipped(bitmap);
        // The black ground shows wherever the picture is masked out, which is what the check at
        // (1, 1) looks for.
        renderer->setBrush({ 0, 0, 0, 255 });
        renderer->clear();
        gauge->draw(*renderer);
        // Drawing has to end before the bitmap is read back as an image.
        renderer->endDraw();
        return bitmap.ConvertToImage();
    };
    const wxImage plain = paint();
    EXPECT_EQ(wxColour(plain.GetRed(1, 1), plain.GetGreen(1, 1), plain.GetBlue(1, 1)), wxColour(255, 0, 255));
    gauge->background.setTransparent(true);
    const wxImage masked = paint();
    EXPECT_EQ(wxColour(masked.GetRed(1, 1), masked.GetGreen(1, 1), masked.GetBlue(1, 1)), wxColour(0, 0, 0));
    EXPECT_EQ(wxColour(masked.GetRed(10, 6), masked.GetGreen(10, 6), masked.GetBlue(10, 6)),
        wxColour(255, 255, 255));
    EXPECT_EQ(compareGolden(masked, "background_graphic_masked.png", 0), "");
}

TEST_F(Background, PropertiesEditTheGraphicTheColourAndTheFlag)
{
    gauge->rebuildProperties();
    const MultiProperties& list = gauge->properties();
    std::vector<std::string> keys;
    for (const auto& property : list.list())
        keys.push_back(property->key().utf8_string());
    const std::vector<std::string> ours { "gauge/backgroundImage", "gauge/transparentColour",
        "gauge/transparent" };
    // Stops the test on a short list, where keys.end() - 3 would point before the first element.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()), ours);
    for (const std::string& key : ours)
        EXPECT_EQ(list.find(vork::String(key))->info().groupKey, "appearance") << key;

    // The typed property is needed because a graphic can be set only as a value; setting it as
    // text throws, as checked below.
    auto* graphicProperty
        = dynamic_cast<GaugePropertyT<vork::GuardedPtr<Graphic>>*>(list.find("gauge/backgroundImage"));
    ASSERT_NE(graphicProperty, nullptr);
    EXPECT_EQ(graphicProperty->valueText(), "");
    vork::GuardedPtr<Graphic> picture = addGraphic("named.png", 10, 10);
    ASSERT_TRUE(picture);
    const int before = steps();
    graphicProperty->setValue(picture);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(gauge->background.graphic().get(), picture.get());
    EXPECT_EQ(graphicProperty->valueText(), picture->item()->getString(VID_FILE_NAME));
    try {
        graphicProperty->setValueText("named.png");
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "GraphicPropertyPolicy::setStringValue unexpected");
    }
    list.find("gauge/transparent")->setValueText("1");
    EXPECT_TRUE(gauge->background.isTransparent());
    // The text is red, green, blue in hexadecimal and has no alpha; the result is opaque.
    list.find("gauge/transparentColour")->setValueText("#102030");
    EXPECT_EQ(gauge->background.transparentColour(), (GaugeColour { 0x10, 0x20, 0x30, 255 }));

    // Selected together, two picture gauges share one graphic property.
    auto other = p.add<PictureGauge>({ 50, 10, 30, 20 });
    MultiProperties shared(&p.setup());
    shared.combine(Properties(), { gauge.get(), other.get() });
    GaugeProperty* both = shared.find("gauge/backgroundImage");
    ASSERT_NE(both, nullptr);
    // The first gauge has "named.png" and the new one has no picture, so the combined value is not
    // uniform.
    EXPECT_FALSE(both->isUniform());
    EXPECT_EQ(both->kind(), GaugePropertyKind::Graphic);
}

// The needle and the cross-hair of the page own the picture once the program installed it: they
// offer its three properties, take the chosen picture's size in one undo step, draw it behind
// themselves and find it again in the saved setup opened afresh.
class PictureGaugeType : public Background, public ::testing::WithParamInterface<std::uint16_t>
{
protected:
    // Has to run before addTyped(), since a needle or cross-hair gets its picture only when the
    // maker is installed. The fixture's own PictureGauge does not need it.
    void SetUp() override { installBackgroundGraphics(); }
    // The maker is shared by the whole process; clearing it keeps other tests from getting
    // pictures in their gauges.
    void TearDown() override { setGaugeBackgroundMaker({}); }

    std::shared_ptr<Gauge> addTyped(SetupModel& setup, std::uint16_t code)
    {
        // Adding the gauge is one undo step of its own, separate from the property change the test
        // undoes later.
        SetupUndoScope macro(setup, vork::String("Add Gauge"));
        return setup.screen().page(1)->gaugeModel().addGauge(code, { 20, 10, 60, 50 });
    }
    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    wxImage paint(Gauge& g)
    {
        // As large as the gauge at the time of the call: 60 by 50 before a picture is chosen and
        // 120 by 80 after. A pixel such as (100, 70) can be read only in the second case.
        wxBitmap bitmap(g.size().width, g.size().height, 24);
        std::unique_ptr<GaugeRenderer> renderer = p.setup().screenGraphics()->createRenderer();
        renderer->beginDrawUnclipped(bitmap);
        renderer->setBrush({ 0, 0, 0, 255 });
        renderer->clear();
        g.draw(*renderer);
        renderer->endDraw();
        return bitmap.ConvertToImage();
    }
};

TEST_P(PictureGaugeType, OffersDrawsAndKeepsItsBackgroundPicture)
{
    std::shared_ptr<Gauge> typed = addTyped(p.setup(), GetParam());
    ASSERT_NE(typed, nullptr);
    typed->rebuildProperties();
    const MultiProperties& list = typed->properties();
    std::vector<std::string> keys;
    for (const auto& property : list.list())
        keys.push_back(property->key().utf8_string());
    const std::vector<std::string> ours { "gauge/backgroundImage", "gauge/transparentColour", "gauge/transparent" };
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()), ours);
    EXPECT_EQ(list.find("gauge/backgroundImage")->info().label, vork::String("Background Image"));
    EXPECT_EQ(list.find("gauge/backgroundImage")->info().groupKey, "appearance");
    // the stored background colour of these gauges is the picture's transparent colour
    EXPECT_EQ(list.find("gauge/backgroundColour"), nullptr);
    EXPECT_EQ(typed->item()->getValueT<std::uint32_t>(VID_BK_RGB, 0), 0xFF00FFu);
    EXPECT_EQ(typed->item()->getValueT<std::uint8_t>(VID_TRANSPARENT, 9), 0);

    // Painted without a picture, so the later check can show that the ground was black at (50,
    // 40).
    const wxImage before = paint(*typed);
    vork::GuardedPtr<Graphic> picture = addGraphic("dial.png", 120, 80);
    ASSERT_TRUE(picture);
    auto* graphicProperty
        = dynamic_cast<GaugePropertyT<vork::GuardedPtr<Graphic>>*>(list.find("gauge/backgroundImage"));
    ASSERT_NE(graphicProperty, nullptr);
    const int steps0 = steps();
    graphicProperty->setValue(picture);
    // The reference and the new size are written together, so a single undo takes back both.
    EXPECT_EQ(steps(), steps0 + 1) << "one undo step";
    EXPECT_TRUE(typed->item()->hasReference(BackgroundGraphic::kGraphicReference));
    EXPECT_EQ(typed->size(), (GaugeSize { 120, 80 }));
    EXPECT_EQ(typed->item()->getValueT<std::uint16_t>(VID_SIZEX, 0), 120);
    EXPECT_EQ(typed->item()->getValueT<std::uint16_t>(VID_SIZEY, 0), 80);
    // the white lower right of the picture shows where nothing of the gauge's own is drawn; the
    // magenta quarter at the top left
    const wxImage drawn = paint(*typed);
    // In the 120 by 80 picture (100, 70) lies beyond the magenta quarter, which ends at x 59 and y
    // 39, while (10, 30) lies inside it.
    EXPECT_EQ(pixel(drawn, 100, 70), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(drawn, 10, 30), wxColour(255, 0, 255));
    EXPECT_EQ(pixel(before, 50, 40), wxColour(0, 0, 0)) << "no picture before";

    // undone, the gauge has no picture and its size again; redone, both come back
    EXPECT_EQ(p.lastUndoText(), "Gauge Property Change");
    p.history().undo();
    EXPECT_FALSE(typed->item()->hasReference(BackgroundGraphic::kGraphicReference));
    // The size from addTyped() is back, so the picture is gone from the paint and the bitmap is 60
    // by 50 again.
    EXPECT_EQ(typed->size(), (GaugeSize { 60, 50 }));
    EXPECT_EQ(pixel(paint(*typed), 50, 40), wxColour(0, 0, 0));
    p.history().redo();
    EXPECT_TRUE(typed->item()->hasReference(BackgroundGraphic::kGraphicReference));
    EXPECT_EQ(typed->size(), (GaugeSize { 120, 80 }));
    EXPECT_EQ(pixel(paint(*typed), 100, 70), wxColour(255, 255, 255));

    // saved and opened afresh
    const vork::String path = vork::fromNativePath(qor::testing::scratchFolder() / "picture.qorvx7");
    ASSERT_TRUE(p.setup().saveAs(path));
    std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(path);
    ASSERT_NE(reopened, nullptr);
    GaugeRoot& root = reopened->screen().page(1)->gaugeModel().root();
    Gauge* again = nullptr;
    // Children are matched by type code, since the page also holds the fixture's gauge. Empty
    // slots are skipped, and of several matches the last one would be kept.
    for (int i = 0; i < root.childCount(); ++i)
        if (root.child(i) && root.child(i)->typeCode() == GetParam())
            again = root.child(i);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), (GaugeSize { 120, 80 }));
    again->rebuildProperties();
    // The reopened setup has Graphic objects of its own, so the pictures are compared by file name
    // and not by pointer.
    EXPECT_EQ(again->properties().find("gauge/backgroundImage")->valueText(),
        picture->item()->getString(VID_FILE_NAME));
    EXPECT_EQ(again->properties().find("gauge/transparent")->valueText(), typed->properties().find("gauge/transparent")->valueText());

}

INSTANTIATE_TEST_SUITE_P(NeedleAndCrossHair, PictureGaugeType,
    ::testing::Values(gauge_code::needle, gauge_code::crossHair),
    [](const ::testing::TestParamInfo<std::uint16_t>& info) {
        // Becomes part of the test's name, so it has to be unique for each code and made of
        // letters, digits or underscores.
        return std::string(info.param == gauge_code::needle ? "Needle" : "CrossHair");
    });

} // namespace
