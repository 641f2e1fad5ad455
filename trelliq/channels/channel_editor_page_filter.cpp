#include "trelliq/channels/channel_editor_page_filter.h"

#include <wx/sizer.h>

#include "trelliq/channels/channel_filter_forms.h"
#include "trelliq/channels/channel_sensor_type_selector.h"
#include "trelliq/setup/setup_channel.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/dpi.h"

using namespace vork::gui::wx;

namespace {

const wchar_t* const kFilterSplitterXKey = L"ChannelEditorPageFilter/splitter_x";
const wchar_t* const kFilterSplitterYKey = L"ChannelEditorPageFilter/splitter_y";

/// The setup channel that stores the channel (its main channel for a unified one).
SetupChannel* storedChannelOf(Channel* c)
{
    if (!c)
        return nullptr;
    if (SetupChannel* own = c->asSetupChannel())
        return own;
    return c->getMainChannel().get();
}

} // namespace

ChannelEditorPageFilter::ChannelEditorPageFilter(wxWindow* container, vork::Settings* settings)
    : ChannelEditorPage(container, "ChannelEditorPageFilter")
    , settings_(settings)
{
    auto* caption = new LabelDivider(this, vork::translate(L"Filter / Modifier Chain"));
    panel_ = new ChannelFilterListPanel(this, 0);
    const int s = defaultSpacing();
    splitterY_ = new SplitterLayout(this);
    splitterY_->setContentsLeast(true);
    splitterY_->setPanes(panel_, new wxBoxSizer(wxVERTICAL), false);
    splitterY_->setSizes(static_cast<int>(dpiScale(this, 320)), -1);
    splitterX_ = new SplitterLayout(this);
    splitterX_->setContentsLeast(true);
    splitterX_->setPanes(splitterY_, new wxBoxSizer(wxVERTICAL), true);
    splitterX_->setSizes(static_cast<int>(dpiScale(this, 600)), -1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(splitterX_, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageFilter/box", caption);
    setWindowHelp("ChannelEditorPageFilter/filterListPanel", panel_);

    const vork::String x = this->settings().getValue(kFilterSplitterXKey).toString();
    if (!x.empty())
        splitterX_->restoreState(x);
    const vork::String y = this->settings().getValue(kFilterSplitterYKey).toString();
    if (!y.empty())
        splitterY_->restoreState(y);
}

ChannelEditorPageFilter::~ChannelEditorPageFilter()
{
    vork::Settings& store = settings();
    store.setValue(kFilterSplitterXKey, vork::Variant(splitterX_->saveState()));
    store.setValue(kFilterSplitterYKey, vork::Variant(splitterY_->saveState()));
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes them
    }
}

vork::Settings& ChannelEditorPageFilter::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

void ChannelEditorPageFilter::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    panel_->grid()->endEdit(vork::CloseEditorAction::Cancel);
    Channel* c = channel.get();
    if (c && static_cast<SensorKind>(c->kindCode()) != SensorKind::Filter)
        c->setSensorType(TID_RATE_FILTER);
    // The list follows the setup itself; the page keeps no channel of its own.
    SetupChannel* stored = storedChannelOf(channel.get());
    panel_->setChain(stored && stored->item() ? InputModifierChain(stored->item(), 1) : InputModifierChain());
}

void ChannelEditorPageFilter::refresh()
{
    panel_->grid()->endEdit(vork::CloseEditorAction::Cancel);
}
