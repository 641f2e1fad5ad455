// The Alarms, Warning Messages and Timers pages.
#include "trelliq/app/configure/alarms_tab.h"

#include <cstring>
#include <exception>

#include <wx/sizer.h>

#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/timer_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/dpi.h"

namespace {

/// Runs the step; true after showing the error it threw.
template <class Step> bool runShowingErrors(Step&& step, wxWindow* parent)
{
    // The program's own exceptions come first because they carry a ready String; the text of a
    // standard one is read as UTF-8. Nothing escapes, so the caller goes on after the message is
    // closed.
    try {
        step();
        return false;
    } catch (const vork::Exception& e) {
        showErrorMessage(e.message(), parent);
    } catch (const std::exception& e) {
        showErrorMessage(vork::String::fromUtf8(e.what(), std::strlen(e.what())), parent);
    } catch (...) {
        showErrorMessage(vork::translate("Unspecified Exception"), parent);
    }
    return true;
}

// Each row gives the name its layout is saved under, the channel filter, the kind of item the list
// adds and the text of an empty list.
const AlarmPageBase::Kind kAlarmKind = { "AlarmsTab", 0x1000, 8, "No Alarm Channels" };
const AlarmPageBase::Kind kWarningKind = { "WarningsTab", 0x2000, 9, "No Warning Text Channels" };

} // namespace

// --- the proxies

ChannelNameModelProxy::ChannelNameModelProxy(const char* title)
    : title_(vork::translate(title))
{
}

// Null while no source is set or when the source is another kind of model; channelAt relies on
// this.
ChannelFilterModel* ChannelNameModelProxy::channels() const
{
    return dynamic_cast<ChannelFilterModel*>(sourceModel());
}

// A row outside the source gives a null channel instead of an invalid access: with 3 rows, 0 to 2
// are looked up, while -1 and 3 give null.
vork::GuardedPtr<Channel> ChannelNameModelProxy::channelAt(int row) const
{
    ChannelFilterModel* model = channels();
    UnifiedChannel* channel = model && row >= 0 && row < model->rowCount() ? model->objectAt(row) : nullptr;
    return vork::GuardedPtr<Channel>(channel);
}

vork::String ChannelNameModelProxy::text(const vork::ModelIndex& index, int) const
{
    if (index.column() != 0)
        return vork::String();
    vork::GuardedPtr<Channel> channel = channelAt(index.row());
    return channel ? channel->getName() : vork::String();
}

vork::Variant ChannelNameModelProxy::data(const vork::ModelIndex& index, int role) const
{
    // The sort key is the same text as the display, so the rows sort by the name the user sees.
    if (role == vork::RoleDisplay || role == vork::RoleSortKey)
        return vork::Variant(text(index, role));
    return index.column() == 0 ? ForwardingModelProxy::data(index, role) : vork::noValue();
}

vork::Variant ChannelNameModelProxy::headerData(const vork::ModelIndex& index, int kind) const
{
    if (kind == vork::RoleDisplay)
        return vork::Variant(columnTitle(index.column()));
    return vork::noValue();
}

int ChannelNameModelProxy::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String ChannelNameModelProxy::columnTitle(int column, const vork::ModelIndex&) const
{
    return column == 0 ? title_ : vork::String();
}

AlarmModelProxy::AlarmModelProxy()
    : ChannelNameModelProxy("Alarm / Warning")
{
}

// The connected handler captures this object, so it has to be disconnected before the proxy goes.
AlarmModelProxy::~AlarmModelProxy()
{
    setShiftLightSetup(nullptr);
}

// Leaves the old setup's signal before joining the new one, so that only the current setup
// refreshes the list. The final notification is needed for null too, since every check mark
// depends on the setup.
void AlarmModelProxy::setShiftLightSetup(ShiftLightSetup* setup)
{
    if (lights_)
        lights_->changed.disconnect(this);
    lights_ = setup;
    if (lights_)
        lights_->changed.connect(this, [this] { notifyAllChanged(); });
    notifyAllChanged();
}

vork::String AlarmModelProxy::text(const vork::ModelIndex& index, int kind) const
{
    return ChannelNameModelProxy::text(index, kind);
}

vork::Variant AlarmModelProxy::data(const vork::ModelIndex& index, int role) const
{
    // These two columns do not exist in the source model, so they are answered here and have
    // nothing but a check state. The side counts from LeftYellow, which is 0. Without lights or a
    // channel the box shows unchecked.
    if (index.column() == LeftYellow || index.column() == RightRed) {
        if (role != vork::RoleCheckState)
            return vork::noValue();
        vork::GuardedPtr<Channel> channel = channelAt(index.row());
        const bool member = lights_ && channel && lights_->isLedTrigger(index.column() - LeftYellow, channel);
        return vork::Variant(member);
    }
    return ChannelNameModelProxy::data(index, role);
}

bool AlarmModelProxy::setData(const vork::ModelIndex& index, int role, const vork::Variant& value)
{
    if ((index.column() != LeftYellow && index.column() != RightRed) || role != vork::RoleCheckState)
        return ChannelNameModelProxy::setData(index, role, value);
    // Without a light setup the edit is refused; with one, a row that has no channel counts as
    // handled though nothing changes.
    if (!lights_)
        return false;
    vork::GuardedPtr<Channel> channel = channelAt(index.row());
    if (!channel)
        return true;
    const int side = index.column() - LeftYellow;
    const bool wanted = value.toBool();
    // Edits only on a real change, so setting a box to the state it already has does not touch the
    // setup.
    if (lights_->isLedTrigger(side, channel) != wanted)
        lights_->editLedTrigger(side, channel, wanted);
    return true;
}

int AlarmModelProxy::columnCount(const vork::ModelIndex&) const
{
    return ColumnCount;
}

vork::String AlarmModelProxy::columnTitle(int column, const vork::ModelIndex&) const
{
    switch (column) {
    case Name:
        return title_;
    case LeftYellow:
        return vork::translate("Left: Yellow");
    case RightRed:
        return vork::translate("Right: Red");
    default:
        return vork::String();
    }
}

std::uint32_t AlarmModelProxy::flags(const vork::ModelIndex& index) const
{
    // The name column keeps the source's flags. A light column gets its flags only when the row's
    // channel has the 0x1000 bit, otherwise none.
    if (index.column() == Name)
        return ForwardingModelProxy::flags(index);
    vork::GuardedPtr<Channel> channel = channelAt(index.row());
    return channel && (channel->getFlags() & 0x1000) ? 0x24u : 0u;
}

// --- the alarm and warning pages

AlarmPageBase::AlarmPageBase(wxWindow* parent, const Kind& kind, vork::ModelProxy* proxy)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , kind_(kind)
{
    main_ = new vork::gui::wx::SplitterLayout(this);
    main_->setContentsLeast(true);
    right_ = new vork::gui::wx::SplitterLayout(this);
    right_->setContentsLeast(true);
    list_ = new ChannelListPanel(this, kind.filter);
    list_->setAddKind(kind.addKind);
    list_->setEmptyText(vork::translate(kind.emptyText));
    editor_ = new AlarmEditor(this);
    list_->setNewItemField(editor_->nameEdit());
    auto* rest = new wxBoxSizer(wxHORIZONTAL);
    // An empty stretching pane beside the editor takes the spare width, so the editor can keep its
    // own.
    rest->AddStretchSpacer();
    right_->setPanes(editor_, rest, true);
    main_->setPanes(list_, right_, true);
    // Default widths, scaled for the display; restoreLayout runs after them so that a saved layout
    // wins.
    main_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 250u)), -1);
    right_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 600u)), -1);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(main_, 1, wxEXPAND);
    SetSizer(box);
    // Both derived pages pass null here and set their proxy in their own constructor, because
    // their proxy_ member is not built yet while this one runs.
    list_->setOwnerProxy(proxy);
    restoreLayout();
    // Connected last, so that nothing done to the list above reaches the editor.
    list_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
}

// The child windows still exist here, as the window base class destroys them later. The layout can
// therefore be read, and list and editor are cut off from the signal, the proxy and the lights
// first.
AlarmPageBase::~AlarmPageBase()
{
    saveLayout();
    list_->selectionChanged.disconnect(this);
    list_->setOwnerProxy(nullptr);
    editor_->setShiftLightSetup(nullptr);
}

void AlarmPageBase::restoreLayout()
{
    // The page name keeps the layouts apart: the alarms page uses "AlarmsTab/splitter/main" and
    // "AlarmsTab/splitter/right". saveLayout must use the same keys.
    const vork::String name(kind_.settingsName);
    main_->restoreState(UserSettings::instance().getValue(name + "/splitter/main").toString());
    right_->restoreState(UserSettings::instance().getValue(name + "/splitter/right").toString());
}

void AlarmPageBase::saveLayout()
{
    const vork::String name(kind_.settingsName);
    UserSettings::instance().setValue(name + "/splitter/main", main_->saveState());
    UserSettings::instance().setValue(name + "/splitter/right", right_->saveState());
}

void AlarmPageBase::onSelectionChanged()
{
    // the list lets go of its rows while the page is taken down: the editor is not laid out again
    if (IsBeingDeleted())
        return;
    editor_->setChannel(list_->selectedChannel());
}

void AlarmPageBase::applyShiftLights(ShiftLightSetup* lights)
{
    lights_ = lights;
    editor_->setShiftLightSetup(lights);
}

// The old lights are let go before the new setup is asked for its own. If that request throws, the
// error is shown and the page still gets the new setup, only without lights, and nothing keeps
// pointing at the previous setup's.
void AlarmPageBase::bindShiftLights(const std::shared_ptr<Setup>& setup)
{
    applyShiftLights(nullptr);
    if (setup)
        runShowingErrors([&] { applyShiftLights(&setup->shiftLightSetup()); }, this);
    AppPanel::setSetup(setup);
    list_->setSetup(setup);
    editor_->setSetup(setup);
}

// The untyped location must really point to a SetupItem, as the cast cannot check it. False means
// null or an item the list could not select.
bool AlarmPageBase::showItem(const void* location)
{
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    return item && list_->selectItem(item);
}

void AlarmPageBase::copy()
{
    editor_->copySensor();
}

void AlarmPageBase::paste()
{
    editor_->pasteSensor();
}

// Returns true whatever the editor did, so the result does not tell whether something was copied.
bool AlarmPageBase::copySensorAction()
{
    editor_->copySensor();
    return true;
}

bool AlarmPageBase::pasteSensorAction()
{
    editor_->pasteSensor();
    return true;
}

AlarmsTab::AlarmsTab(wxWindow* parent)
    : AlarmPageBase(parent, kAlarmKind, nullptr)
    , proxy_(new AlarmModelProxy)
{
    list_->setOwnerProxy(proxy_.get());
    // Shares for the name and the two light columns, in that order; they are set after the proxy
    // that supplies these three columns.
    list_->setColumnProportions({ 0.6f, 0.2f, 0.2f });
}

AlarmsTab::~AlarmsTab()
{
    // the list goes before the editor: no selection of it reaches the editor any more
    list_->selectionChanged.disconnect(this);
    // proxy_ is released as soon as this destructor ends, before the base destructor runs, so the
    // list must drop its pointer here; the base's own call comes too late for that.
    list_->setOwnerProxy(nullptr);
}

// The editor and the proxy must follow the same light setup, or the check boxes would show another
// setup's triggers than the editor edits.
void AlarmsTab::applyShiftLights(ShiftLightSetup* lights)
{
    AlarmPageBase::applyShiftLights(lights);
    proxy_->setShiftLightSetup(lights);
}

void AlarmsTab::setSetup(std::shared_ptr<Setup> setup)
{
    bindShiftLights(setup);
}

WarningsTab::WarningsTab(wxWindow* parent)
    : AlarmPageBase(parent, kWarningKind, nullptr)
    , proxy_(new ChannelNameModelProxy("Warning Text Channel"))
{
    list_->setOwnerProxy(proxy_.get());
}

WarningsTab::~WarningsTab()
{
    // the list goes before the editor: no selection of it reaches the editor any more
    list_->selectionChanged.disconnect(this);
    // Needed here for the same reason as in AlarmsTab: the member proxy goes before the base
    // destructor runs.
    list_->setOwnerProxy(nullptr);
}

void WarningsTab::setSetup(std::shared_ptr<Setup> setup)
{
    bindShiftLights(setup);
}

// --- the timers page

TimersTab::TimersTab(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , proxy_(new ChannelNameModelProxy("Timer Channel"))
{
    main_ = new vork::gui::wx::SplitterLayout(this);
    main_->setContentsLeast(true);
    right_ = new vork::gui::wx::SplitterLayout(this);
    right_->setContentsLeast(true);
    list_ = new ChannelListPanel(this, 0x80000);
    list_->setAddKind(14);
    list_->setEmptyText(vork::String());
    editor_ = new TimerEditor(this);
    list_->setNewItemField(editor_->nameEdit());
    vork::gui::wx::setWindowHelp("TimersTab/channels", list_);
    auto* rest = new wxBoxSizer(wxHORIZONTAL);
    rest->AddStretchSpacer();
    right_->setPanes(editor_, rest, true);
    main_->setPanes(list_, right_, true);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(main_, 1, wxEXPAND);
    SetSizer(box);
    // Not remembered between runs: the sashes start at their defaults.
    main_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 250u)), -1);
    right_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 520u)), -1);
    list_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
    // The proxy is a member of this class and already built, so unlike on the alarm pages it can
    // be set in the same constructor as the list.
    list_->setOwnerProxy(proxy_.get());
}

TimersTab::~TimersTab()
{
    // Disconnected first, so that a selection change caused by removing the proxy does not reach
    // the editor.
    list_->selectionChanged.disconnect(this);
    list_->setOwnerProxy(nullptr);
}

void TimersTab::onSelectionChanged()
{
    editor_->setChannel(list_->selectedChannel());
}

void TimersTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    // The list gets the setup before the editor is updated, since selectedChannel() has to answer
    // for the new setup.
    list_->setSetup(setup);
    // the list may keep its highlighted row without a word: the editor lets go of the last setup's
    // timer and shows what the list shows now
    editor_->setChannel(list_->selectedChannel());
}

bool TimersTab::showItem(const void* location)
{
    auto* item = const_cast<SetupItem*>(static_cast<const SetupItem*>(location));
    // Null is refused before the list is asked; the same cast rule holds as in
    // AlarmPageBase::showItem.
    return item && list_->selectItem(item);
}
