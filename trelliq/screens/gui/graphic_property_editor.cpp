// The graphic property editor.
#include "trelliq/screens/gui/graphic_property_editor.h"

#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/setup.h"

namespace {

using GraphicValue = vork::GuardedPtr<Graphic>;

// Tries the one-gauge property type first, then the combined one of several gauges. A property of
// another type gives an empty pointer, which callers treat like a property without a graphic.
GraphicValue graphicValueOf(const GaugeProperty& property)
{
    if (auto* single = dynamic_cast<const GaugePropertyT<GraphicValue>*>(&property))
        return single->value();
    if (auto* multi = dynamic_cast<const MultiGaugeProperty<GraphicValue>*>(&property))
        return multi->value();
    return {};
}

void setGraphicValue(GaugeProperty& property, const GraphicValue& value)
{
    if (auto* single = dynamic_cast<GaugePropertyT<GraphicValue>*>(&property))
        single->setValue(value);
    else if (auto* multi = dynamic_cast<MultiGaugeProperty<GraphicValue>*>(&property))
        multi->setValue(value);
}

} // namespace

GraphicPropertyEditor::GraphicPropertyEditor(
    wxWindow* parent, std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup)
    : GraphicPicker(parent)
    , property_(std::move(property))
{
    // The setup must be in place before showValue() runs, because showValue() shows the empty
    // source as long as setup() is null.
    setSetup(std::move(setup));
    sourcePicked.connect(this, [this](const vork::GuardedPtr<GraphicSource>& source) { write(source); });
    if (property_)
        property_->changed.connect(static_cast<const vork::GuardedObject*>(this), [this] { showValue(); });
    showValue();
}

GraphicPropertyEditor::~GraphicPropertyEditor() = default;

void GraphicPropertyEditor::showValue()
{
    if (!property_ || !property_->isAlive() || !setup()) {
        setSource({});
        return;
    }
    // Gauges that differ have no common graphic to show. The source is emptied first and the
    // multiple text set after it, since the other order would let setSource() overwrite the text.
    if (!property_->isUniform()) {
        setSource({});
        showMultipleValues();
        return;
    }
    const GraphicValue graphic = graphicValueOf(*property_);
    Graphic* live = graphic.get();
    // The file source is looked up by the graphic's setup item, so a deleted graphic or one
    // without an item shows the empty source.
    setSource(live && live->item() ? setup()->graphicModel().fileSource(live->item()) : vork::GuardedPtr<GraphicSource>());
}

void GraphicPropertyEditor::write(const vork::GuardedPtr<GraphicSource>& source)
{
    if (!property_ || property_->isReadOnly())
        return;
    GraphicSource* live = source.get();
    // A cleared pick arrives as an empty source and is written as an empty value; otherwise the
    // source's first graphic, index 0, is written.
    const GraphicValue graphic = live ? live->graphicAt(0) : GraphicValue();
    runReportingErrors(this, [this, graphic] { setGraphicValue(*property_, graphic); });
    // Reading the property back also covers a write that threw: after the error message the picker
    // shows what the property really holds, not the pick.
    showValue();
}

wxWindow* createGraphicPropertyEditor(wxWindow* parent, std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup)
{
    if (!property || property->kind() != GaugePropertyKind::Graphic)
        return nullptr;
    return new GraphicPropertyEditor(parent, std::move(property), std::move(setup));
}
