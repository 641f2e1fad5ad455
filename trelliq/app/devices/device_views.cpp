/*
 * Shows a device model in a grid, and a running task as a log with a progress bar. On the list
 * panel, the constructor and the model's refreshingChanged signal both lead to updateState, which
 * sets the throbber, reads the error once a refresh is over and repairs the selection. On the
 * progress page, watch connects the task's signals to the log writers and a shared timer to
 * onTick, which polls the progress. The finished signal stops the timer and writes the outcome.
 */
#include "trelliq/app/devices/device_views.h"

#include "trelliq/devices/device_model.h"
#include "trelliq/devices/task.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/throbber.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/progress_bar.h"
#include "vork/widgets/text_edit.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Display {

using vork::gui::wx::App;

// The device list

DeviceListUI::DeviceListUI(wxWindow* parent, DeviceModel* model)
    : Panel(parent, 0, "DeviceListUI")
    , model_(model)
{
    errorLabel_ = new vork::gui::wx::IconLabel(this, App::findThemedIcon("warning.png"), " ");
    errorLabel_->Hide();
    grid_ = new vork::gui::wx::ModelGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_THEME);
    grid_->setModel(model);
    renderer_ = model->sharedRenderer();
    grid_->setRenderer(renderer_.get());
    grid_->setRowSize(float(model->rowHeight(grid_)));
    grid_->setStretchLastColumn(true);
    refreshButton_ = new vork::gui::wx::Button(this, App::findThemedIcon("refresh.png"), vork::translate("Refresh"));
    throbber_ = new vork::gui::wx::Throbber(this);
    // Integer arithmetic: a button 30 pixels high gives a throbber of 27.
    throbber_->setSize(refreshButton_->GetBestSize().GetHeight() * 9 / 10);

    const int spacing = vork::gui::wx::defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(errorLabel_, 0, wxEXPAND | wxBOTTOM, spacing);
    column->Add(grid_, 1, wxEXPAND | wxBOTTOM, spacing);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(throbber_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(refreshButton_, 0);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);

    vork::gui::wx::setWindowHelp("DeviceList/error", errorLabel_);
    vork::gui::wx::setWindowHelp("DeviceList/list", grid_);
    vork::gui::wx::setWindowHelp("DeviceList/refresh", refreshButton_);

    // The model can go before the panel, so the click looks it up through the guarded pointer
    // instead of capturing the raw one.
    refreshButton_->clicked.connect(this, [this] {
        if (DeviceModel* m = model_.get())
            m->refresh();
    });
    model->refreshingChanged.connect(this, [this] { updateState(); });
    grid_->selectionChanged.connect(this, [this] { selectionChanged.emit(); });
    grid_->indexActivated.connect(this, [this] { activated.emit(); });
    // A refresh may have started or ended before the signal was connected, so the state is read
    // once by hand.
    updateState();
}

DeviceListUI::~DeviceListUI() = default;

bool DeviceListUI::hasSelection() const
{
    return !grid_->selection().isEmpty();
}

DriverFactoryPtr DeviceListUI::selectedDevice() const
{
    DeviceModel* model = model_.get();
    const vork::ModelSelection& selection = grid_->selection();
    if (!model || selection.isEmpty())
        return {};
    // A selected row may lie beyond a list that has shrunk, hence the check against the current
    // size.
    const int row = selection.at(0).row();
    return row >= 0 && row < model->size() ? model->at(row) : DriverFactoryPtr();
}

void DeviceListUI::updateState()
{
    DeviceModel* model = model_.get();
    if (!model)
        return;
    throbber_->setRunning(model->isRefreshing());
    // During a refresh the label keeps the previous result; the new one is read when the refresh
    // has ended.
    if (!model->isRefreshing())
        updateError();
    restoreSelection();
}

void DeviceListUI::updateError()
{
    showStatus(model_->lastError());
}

void DeviceListUI::showStatus(const Error& status)
{
    const Error error = status;
    if (!error.ok()) {
        errorLabel_->label()->SetLabel(error.text());
        errorLabel_->Show();
    } else {
        errorLabel_->label()->SetLabel(" ");
        errorLabel_->Hide();
    }
    // Showing or hiding the label changes the space its neighbours get, so the parents are laid
    // out too, up to the top-level window.
    for (wxWindow* window = errorLabel_; window; window = window->GetParent()) {
        window->Layout();
        if (window->IsTopLevel())
            break;
    }
}

// Keeps the selected indexes that the model still has and whose flags are not 0; if none is left,
// the model's first device is chosen. With row 2 selected and the list down to 2 rows, 2 < 2 fails
// and the first device takes over. The model must not be null, which updateState has checked.
void DeviceListUI::restoreSelection()
{
    DeviceModel* model = model_.get();
    vork::ModelSelection kept;
    for (const vork::ModelIndex& index : grid_->selection())
        if (index.row() >= 0 && index.row() < model->size() && model->flags(index) != 0)
            kept.select(index);
    if (kept.isEmpty())
        kept = model->firstDeviceSelection();
    grid_->selectSource(kept);
}

// The progress page

namespace {

wxTextAttr styleFrom(const wxTextAttr& base, const wxColour& colour, int pointSize = 0)
{
    wxTextAttr style(base);
    style.SetTextColour(colour);
    style.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (pointSize > 0)
        style.SetFontPointSize(pointSize);
    return style;
}

} // namespace

TaskProgressPage::TaskProgressPage(wxWindow* parent)
    : Panel(parent, 0, "TaskProgressPage")
{
    log_ = new vork::gui::wx::TextEdit(this, vork::String(), wxTE_MULTILINE | wxTE_RICH | wxTE_READONLY);
    progressBar_ = new vork::gui::wx::ProgressBar(this, wxID_ANY, 1000);
    const int spacing = vork::gui::wx::defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(log_, 1, wxEXPAND | wxBOTTOM, spacing);
    column->Add(progressBar_, 0, wxEXPAND);
    SetSizer(column);
}

TaskProgressPage::~TaskProgressPage()
{
    // The timer is shared and may tick on after the page has gone.
    stopProgress();
}

// The task must not be null, since its signals are connected at once.
void TaskProgressPage::watch(std::shared_ptr<Task> task)
{
    watchedTask_ = std::move(task);
    watchedTask_->finished.connect(this, [this] { onFinished(); });
    watchedTask_->logged.connect(
        this, [this](vork::logging::Level level, const vork::String& text) { onMessage(level, text); });
    watchedTask_->instruction.connect(this, [this](const vork::String& text) { writeInstruction(text); });
    timer_ = vork::gui::wx::AnimTimer::shared();
    timer_->tick.connect(this, [this] { onTick(); });
}

void TaskProgressPage::onTick()
{
    if (!watchedTask_)
        return;
    const double progress = watchedTask_->progress();
    // A negative progress means that the amount is unknown, so the bar pulses. Otherwise 0.5 of
    // the range 1000 sets 500.
    if (progress < 0) {
        progressBar_->Pulse();
        ++pulses_;
    } else {
        progressBar_->SetValue(int(progress * progressBar_->GetRange()));
    }
}

// Runs at the task's end and again from the destructor; the second call finds no timer and changes
// nothing. Clearing the pointer also makes isFollowing false.
void TaskProgressPage::stopProgress()
{
    if (vork::gui::wx::AnimTimer* timer = timer_.get())
        timer->tick.disconnect(this);
    timer_ = nullptr;
}

void TaskProgressPage::onMessage(vork::logging::Level level, const vork::String& text)
{
    if (level == vork::logging::Level::Error)
        writeError(text);
    else
        writeLine(text);
}

void TaskProgressPage::writeLine(const vork::String& text)
{
    log_->AppendText(text + "\n");
    log_->ShowPosition(log_->GetLastPosition());
}

void TaskProgressPage::writeStyled(const vork::String& text, const wxTextAttr& style)
{
    // The end is taken before the text is appended, so the style covers just this text and its
    // line break.
    const long from = log_->GetLastPosition();
    writeLine(text);
    log_->SetStyle(from, log_->GetLastPosition(), style);
}

void TaskProgressPage::writeSuccess(const vork::String& text)
{
    writeStyled(text, styleFrom(log_->GetDefaultStyle(), wxColour(68, 170, 0)));
}

void TaskProgressPage::writeError(const vork::String& text)
{
    writeStyled(text, styleFrom(log_->GetDefaultStyle(), *wxRED));
}

void TaskProgressPage::writeInstruction(const vork::String& text)
{
    // The multiplication comes first: a 9 point font gives 45 / 4 = 11 points.
    const wxTextAttr style = styleFrom(log_->GetDefaultStyle(), wxColour(0, 68, 170), log_->GetFont().GetPointSize() * 5 / 4);
    for (const vork::String& line : { vork::String(), vork::String(), text, vork::String() })
        writeStyled(line, style);
}

void TaskProgressPage::onFinished()
{
    // The timer goes first, so that a late tick cannot move the bar from its full value.
    stopProgress();
    progressBar_->SetValue(progressBar_->GetRange());
    const std::int32_t state = watchedTask_ ? watchedTask_->state() : JobFailed;
    const vork::String name = watchedTask_ ? watchedTask_->name() : vork::String();
    if (state == JobCompleted) {
        progressBar_->setState(vork::gui::wx::ProgressBar::Normal);
        writeSuccess(vork::FormatArgs(vork::translate("%0 completed successfully")).arg(name).str());
        return;
    }
    progressBar_->setState(vork::gui::wx::ProgressBar::Error);
    // A state other than completed or aborted is reported as failed, and so is a missing task.
    writeError(vork::FormatArgs(vork::translate(state == JobAborted ? "%0 aborted" : "%0 failed")).arg(name).str());
}

} // namespace Display
