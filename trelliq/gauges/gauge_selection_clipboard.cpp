// The selection's clipboard commands: gauge copy data through the system clipboard.
#include "trelliq/gauges/gauge_selection.h"

#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_model.h"

// Moves selected gauges through the system clipboard by way of a GaugeCopyData built on the model.
// Cutting is copying followed by deleting; pasting returns false without a model or readable data,
// otherwise whatever pasteFrom() reports.
void GaugeSelection::copy()
{
    GaugeModel* owner = model();
    if (!owner)
        return;
    GaugeCopyData data(*owner);
    copyTo(data);
    data.copyToClipboard();
}

void GaugeSelection::cut()
{
    copy();
    deleteSelected();
}

bool GaugeSelection::paste()
{
    GaugeModel* owner = model();
    if (!owner)
        return false;
    GaugeCopyData data(*owner);
    if (!data.readFromClipboard())
        return false;
    return pasteFrom(data);
}

bool GaugeSelection::canPaste()
{
    return GaugeCopyData::hasClipboardData();
}
