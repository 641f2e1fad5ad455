// The editor of a gauge property that names a graphic of the setup (a picture gauge's background):
// a compact graphic picker whose choice is written through the property, one undo step per pick.
#pragma once

#include <memory>

#include "trelliq/screens/gui/graphic_picker.h"

class GaugeProperty;

class GraphicPropertyEditor : public GraphicPicker
{
public:
    /// The property must be of kind Graphic (one gauge's or several gauges' combined).
    GraphicPropertyEditor(wxWindow* parent, std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup);
    ~GraphicPropertyEditor() override;

    /// Shows the property's graphic again, "{Multiple}" when the gauges differ.
    void showValue();
    GaugeProperty* property() const { return property_.get(); }

private:
    void write(const vork::GuardedPtr<GraphicSource>& source);

    std::shared_ptr<GaugeProperty> property_;
};

/// A GraphicPropertyEditor for a property of kind Graphic; null for other kinds.
wxWindow* createGraphicPropertyEditor(wxWindow* parent, std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup);
