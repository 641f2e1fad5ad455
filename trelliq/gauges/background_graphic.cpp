/*
 * Keeps a gauge's picture, its transparency settings and the bitmap drawn from them in step with
 * the gauge's setup item. The setters change the field, write it to the item inside an undo scope
 * where they open one, and then rebuild the bitmap through updateBitmap, which ends by laying out
 * the gauge. Loading takes the other direction: colour and flag are read first, then the stored
 * reference is followed to an element name and from there to a live graphic. Drawing and fitting
 * use only the finished bitmap, so a change to the picture or its mask shows only after
 * updateBitmap has run.
 */
#include "trelliq/gauges/background_graphic.h"

#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/gauges/graphic_source.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

#include <wx/image.h>

namespace {

constexpr GaugeColour kMagenta { 255, 0, 255, 255 };

} // namespace

BackgroundGraphic::BackgroundGraphic(Gauge& gauge)
    : gauge_(gauge)
{
    // The default is set along with the value because load falls back to it when the item holds no
    // colour.
    transparentColour_.value = kMagenta;
    transparentColour_.defaultValue = kMagenta;
}

BackgroundGraphic::~BackgroundGraphic() = default;

void BackgroundGraphic::setTransparent(bool on)
{
    if (on == transparent_.value)
        return;
    // The assignment may pass through an adapter, so the value written below is read back from the
    // field and not taken from the argument.
    transparent_.assign(on);
    if (const SetupItemPtr& item = gauge_.item()) {
        SetupUndoScope macro(gauge_.setup(), vork::translate("Gauge Property Change"));
        item->insertValueT<std::uint8_t>(VID_TRANSPARENT, transparent_.value ? 1 : 0);
    }
    updateBitmap();
}

void BackgroundGraphic::setTransparentColour(const GaugeColour& colour)
{
    if (colour == transparentColour_.value)
        return;
    // The comparison above uses the colour as requested; the adapter is applied only here, on the
    // way into the field and the item.
    gauge_.setColour(VID_BK_RGB, transparentColour_.value, transparentColour_.constrained(colour));
    updateBitmap();
}

void BackgroundGraphic::setGraphic(const vork::GuardedPtr<Graphic>& graphic)
{
    if (graphic.get() == graphic_.get())
        return;
    {
        // One scope covers the reference and the gauge's new size, so a single undo takes back
        // both. It closes before the change notice at the end.
        SetupUndoScope macro(gauge_.setup(), vork::translate("Gauge Property Change"));
        graphic_ = graphic;
        const SetupItemPtr& item = gauge_.item();
        // A graphic without an item of its own is still shown, but it has no element to refer to,
        // so it is stored like no graphic: reference removed, name empty.
        if (Graphic* live = graphic_.get(); live && live->item()) {
            if (item)
                item->createReference(kGraphicReference, VID_FILE_NAME, live->item().get());
            graphicName_ = live->item()->getString(VID_FILE_NAME);
        } else {
            if (item)
                item->setReference(kGraphicReference, nullptr);
            graphicName_.clear();
        }
        updateBitmap();
        // the gauge takes the picture's size now, as it does when the setup is opened again
        if (bitmap_.IsOk()) {
            fitGauge();
            gauge_.storeSize();
        }
    }
    gauge_.notifyChanged();
}

void BackgroundGraphic::updateBitmap()
{
    const Graphic* live = graphic_.get();
    // Dropping the old bitmap makes draw and fitGauge do nothing once the graphic is gone.
    if (!live || !live->bitmap().IsOk()) {
        bitmap_ = wxBitmap();
    } else {
        wxImage picture = live->opaqueBitmap();
        if (transparent_.value) {
            const GaugeColour c = transparentColour_.value;
            // The mask matches exact red, green and blue; alpha plays no part. It has to be set on
            // the image before the conversion, since the bitmap takes its mask from there.
            picture.SetMaskColour(c.red, c.green, c.blue);
        }
        bitmap_ = wxBitmap(picture);
    }
    gauge_.updateLayout();
}

void BackgroundGraphic::store()
{
    const SetupItemPtr& item = gauge_.item();
    if (!item)
        return;
    item->insertValueT<std::uint32_t>(VID_BK_RGB, ValueInterface::packColour(transparentColour_.value));
    item->insertValueT<std::uint8_t>(VID_TRANSPARENT, transparent_.value ? 1 : 0);
}

void BackgroundGraphic::load()
{
    transparentColour_.value = gauge_.readColour(VID_BK_RGB, transparentColour_.defaultValue);
    const SetupItemPtr& item = gauge_.item();
    // The default flag counts only when there is an item without a stored value; without an item
    // transparency is off.
    const std::uint8_t flag
        = item ? item->getValueT<std::uint8_t>(VID_TRANSPARENT, transparent_.defaultValue ? 1 : 0) : 0;
    transparent_.assign(flag != 0);
    // Cleared first, so loading again from an item without a reference does not keep the earlier
    // picture.
    graphic_ = nullptr;
    graphicName_.clear();
    if (item && item->hasReference(kGraphicReference)) {
        // The reference leads only to the element. Its file name is the key that finds the source
        // in the graphic model, and the source's first graphic is used.
        if (SetupItemPtr element = item->getReference(kGraphicReference))
            graphicName_ = element->getString(VID_FILE_NAME);
        if (!graphicName_.empty())
            if (vork::GuardedPtr<GraphicSource> source
                = gauge_.setup().graphicModel().findByName(graphicName_))
                graphic_ = source->graphicAt(0);
    }
    // The size comes from the graphic because the bitmap is rebuilt only below. If nothing live
    // was found the name is cleared too, so it does not outlast a failed lookup.
    if (const Graphic* live = graphic_.get())
        gauge_.setSize({ live->width(), live->height() });
    else
        graphicName_.clear();
    updateBitmap();
}

void BackgroundGraphic::fitGauge()
{
    if (bitmap_.IsOk())
        gauge_.setSize({ bitmap_.GetWidth(), bitmap_.GetHeight() });
}

void BackgroundGraphic::draw(GaugeRenderer& renderer)
{
    if (bitmap_.IsOk())
        renderer.drawBitmap(bitmap_, { 0, 0 });
}

void BackgroundGraphic::addProperties(MultiProperties& properties)
{
    Setup* setup = properties.setup();
    GraphicPropertyPolicy names;
    // A graphic without an item is named by its file path.
    names.nameOf = [](const Graphic& graphic) {
        return graphic.item() ? graphic.item()->getString(VID_FILE_NAME) : graphic.fileRef().path;
    };
    // The callbacks capture this object, so the properties must not be used after it is destroyed.
    // Edits go through the setters and so get their undo scope and bitmap update.
    properties.add(std::make_shared<GaugePropertyT<vork::GuardedPtr<Graphic>>>(
        Gauge::info("gauge/backgroundImage"), GaugePropertyKind::Graphic, setup, &gauge_,
        [this] { return graphic_; },
        [this](const vork::GuardedPtr<Graphic>& graphic) { setGraphic(graphic); }, names));
    properties.add(std::make_shared<GaugePropertyT<GaugeColour>>(
        Gauge::info("gauge/transparentColour"), GaugePropertyKind::Colour, setup, &gauge_,
        [this] { return transparentColour_.value; },
        [this](const GaugeColour& colour) { setTransparentColour(colour); }));
    properties.add(std::make_shared<GaugePropertyT<bool>>(
        Gauge::info("gauge/transparent"), GaugePropertyKind::Flag, setup, &gauge_,
        [this] { return transparent_.value; }, [this](bool on) { setTransparent(on); }));
}

void installBackgroundGraphics()
{
    // Each background keeps a reference to its gauge, which must therefore outlive it.
    setGaugeBackgroundMaker([](Gauge& gauge) { return std::make_unique<BackgroundGraphic>(gauge); });
}
