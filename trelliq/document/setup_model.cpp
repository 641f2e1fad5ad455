// The setup document's life: creation, the fixed order of initialisation, loading the item tree,
// the repairs made while opening, destruction, and the accessors of its models.
#include "trelliq/document/setup_model.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/ui/ui.h"
#include "trelliq/alarms/alarm_trigger_model.h"
#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/screen_graphics.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/unit_preferences.h"
#if TRELLIQ_SCREEN_GRAPHICS_WX
#include "trelliq/gauges/screen_graphics_wx.h"
#include <wx/app.h>
#endif
#include "trelliq/document/internal/setup_tree.h"
#include "trelliq/document/internal/store_errors.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/lap_timing_setup.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_builder.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/tag_models.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/units_catalogue.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"

namespace {

// The store's number for a file it could not read as a store file.
constexpr int kStoreAccessError = 1;

// The number and the text of "<store> Error <n>: <text>"; -1 for another form.
int storeErrorCode(const std::string& storeText, std::string* text)
{
    const std::size_t mark = storeText.find(" Error ");
    // The colon is searched from the mark on, so one earlier in the text does no harm. In "S Error
    // 9: gone" the mark is 1, the digits start at 8, the colon is at 9 and the text begins at 11.
    const std::size_t colon = storeText.find(": ", mark == std::string::npos ? 0 : mark);
    if (mark == std::string::npos || colon == std::string::npos || colon <= mark + 7)
        return -1;
    int code = 0;
    for (std::size_t i = mark + 7; i < colon; ++i) {
        if (storeText[i] < '0' || storeText[i] > '9')
            return -1;
        code = code * 10 + (storeText[i] - '0');
        // Stops long before int can overflow: 100000 still passes, 100001 counts as another form.
        if (code > 100000)
            return -1;
    }
    if (text)
        *text = storeText.substr(colon + 2);
    return code;
}

// Why a setup file did not open, told apart by what the path is: a folder, something other than a
// file, an empty or a damaged file; the store's text where it knows more (a missing file, a file
// of another kind).
vork::String openFailureReason(const vork::String& path, const std::string& storeText)
{
    struct stat info
    {
    };
    // stat follows links, so a link is judged by what it points at. When the path cannot be
    // examined at all, the store's own text is the best reason there is.
    if (::stat(vork::nativePath(path).c_str(), &info) != 0)
        return storeErrorForUser(storeText);
    if (S_ISDIR(info.st_mode))
        return vork::translate("This is a folder, not a setup file.");
    if (!S_ISREG(info.st_mode))
        return vork::translate(
            "This is not a file but a pipe, a socket or a device: a setup is read from a file only.");
    // a setup that may not be read is not damaged: the user is told so
    if (::access(vork::nativePath(path).c_str(), R_OK) != 0 && errno == EACCES)
        return vork::translate("Permission denied: you may not read this file.");
    if (info.st_size == 0)
        return vork::translate("The file is empty.");
    // By now the path is a readable, regular file with content, so an access error can be put down
    // to the content.
    if (storeErrorCode(storeText, nullptr) == kStoreAccessError)
        return vork::translate("The file is damaged: it cannot be read as a setup.");
    return storeErrorForUser(storeText);
}

// Never returns, so accessors may dereference their pointer straight after the check.
[[noreturn]] void notCreated(const char* what)
{
    throw vork::InternalException(vork::String(what) + " not created yet.");
}

void trace(const char* text)
{
    vork::logging::logInfo(text);
}

/// "%d.%d.%d.%d"; numbers that do not parse stay 0.
std::array<int, 4> parseVersion(const std::string& text)
{
    // sscanf stops at the first part that does not fit, and the zeros set here remain: "2.20"
    // gives {2, 20, 0, 0}.
    std::array<int, 4> v {};
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]);
    return v;
}

} // namespace

// --- creation

std::shared_ptr<SetupModel> SetupModel::openForEditing(const vork::String& path)
{
    // Opening takes two steps because init calls shared_from_this, which works only once a
    // shared_ptr owns the model. If init throws, that pointer destroys the half-opened model.
    std::shared_ptr<SetupModel> model(new SetupModel(path, OpenMode::Edit));
    model->init();
    return model;
}

std::shared_ptr<SetupModel> SetupModel::openForPreview(const vork::String& path)
{
    std::shared_ptr<SetupModel> model(new SetupModel(path, OpenMode::Preview));
    model->init();
    return model;
}

// The setup is built in the constructor; init then runs over it as over a file that was read.
std::shared_ptr<SetupModel> SetupModel::createNew(std::int16_t displayType)
{
    std::shared_ptr<SetupModel> model(new SetupModel(displayType));
    model->init();
    return model;
}

void SetupModel::initMembers()
{
    // Needed before the rest of either constructor: the builder of a new setup takes a reference
    // to it.
    displayModel_ = std::make_unique<DisplayModelInfo>();
    creationTicks_ = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                                    .count());
}

// Throws InvalidSetupFileException when the file does not open. path_ is set only after the store
// has accepted the file.
SetupModel::SetupModel(const vork::String& path, OpenMode mode)
    : openMode_(mode)
{
    initMembers();
    trace("SetupModel: open file");
    // taken before the read: a save made while it runs is seen as a change
    diskStamp_ = diskStampOf(path);
    if (!proxy_.openFile(path)) {
        // Read at once, since logging or building the message may overwrite errno.
        const int error = errno;
        if (vork::logging::hasLog())
            vork::logging::logError(("last error: " + std::to_string(error)).c_str());
        throw InvalidSetupFileException(
            vork::FormatArgs(vork::translate("Could not open setup file\n%0\n\n%1"))
                .arg(path)
                .arg(openFailureReason(path, proxy_.lastErrorString()))
                .str());
    }
    path_ = path;
    initSetupChecker();
    validate();
}

SetupModel::SetupModel(std::int16_t displayType)
    : openMode_(OpenMode::New)
{
    initMembers();
    // A new setup carries the running program's version, so fixGaugeGroupReferences does not treat
    // it as an old file unless a lower version is stored in it.
    editorVersion_ = parseVersion(vork::toUtf8(vork::appVersion));
    // Comes before the builder, which works from the display model and the setup item type.
    setDisplayType(displayType);
    initSetupChecker();
    SetupBuilder(proxy_.session(), setupItemType_, *displayModel_).buildNew();
    SetupBuilder(proxy_.session(), setupItemType_, *displayModel_).addPredefined();
}

void SetupModel::initSetupChecker()
{
    trace("SetupModel: initSetupChecker");
    setupCheckModel_ = vork::RefCountedGuardedPtr<SetupCheckModel>(new SetupCheckModel(this));
    // Governs both the opening checks and the font table message. Previews and setups whose setup
    // item is a screen page get neither.
    reportFixes_ = !(isPreview() || setupItemType_ == TID_SCREEN_PAGES);
}

// Runs once, called by the factory functions. The order matters: the tree comes before the version
// and the repairs, the channel model before the filters taken from it, and the graphic model
// before the graphic inputs. Steps that change the setup run inside the opening bracket, with
// recording off.
void SetupModel::init()
{
    trace("SetupModel: init");
#if TRELLIQ_SCREEN_GRAPHICS_WX
    // Fonts are measured on the display: a process without one (a headless tool or test) sizes
    // text gauges by nothing.
    if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        screenGraphics_ = std::make_shared<ScreenGraphicsWxGdi>();
#endif

    // the opening bracket: no listener hears of it, and undo macros do nothing
    ++bracketDepth_;
    // Each counter raised here is lowered again at the end. Recording is switched only when its
    // counter leaves or reaches 0, so nested suspensions do not turn it on early.
    ++executionSuspend_;
    if (++recordingSuspend_ == 1)
        proxy_.setRecording(false);

    if (isPreview()) {
        if (!isCompatible())
            throw IncompatibleSetupFileException(vork::translate("Setup not compatible"));
    } else {
        checkUpgradeRequired();
    }
    createUnitQuantityModel();
    trace("SetupModel: loadNodeStructure");
    loadNodeStructure();
    trace("SetupModel: loadVersion");
    // Must follow loading the tree, which finds the setup item, and precede
    // fixGaugeGroupReferences, which compares the version.
    loadVersion();
    if (!isPreview()) {
        trace("SetupModel: Remove font tables");
        removeFontTables();
        trace("SetupModel: Fix gauge group references");
        fixGaugeGroupReferences();
        trace("SetupModel: create unit preferences");
        unitPreferences_ = std::make_shared<UnitPreferences>(*this);
        // With this set, a new setup takes the path below that applies the units in one pass at
        // the end.
        if (openMode_ == OpenMode::New)
            unitPreferences_->setAutoApply(true);
    }
    trace("SetupModel: create channel model");
    channelModel_ = vork::RefCountedGuardedPtr<UnifiedChannelModel>(new UnifiedChannelModel(*this));
    // The null object ties the connection to no lifetime, so the destructor has to disconnect it
    // before the model goes.
    channelsChanged_ = channelModel_->dataChanged.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [this] { itemsChanged_ = true; });
    trace("SetupModel: create graphic model");
    graphicModel_ = std::make_unique<GraphicModel>(*this);
    trace("SetupModel: create screen model");
    // The factory returns a gauge model that is already loaded from its page.
    screen_ = std::make_unique<Screen>(*this, [](ScreenPage& page) {
        auto model = std::make_shared<GaugeModel>(page);
        model->reload();
        return model;
    });
    trace("SetupModel: load channels");
    // With the preferences applied at the end of the opening, the rows leave their units companions
    // to that one pass instead of updating them twice.
    const bool unitsAtTheEnd = !isPreview() && unitPreferencesAutoApply();
    channelModel_->deferUnitsUpdates(unitsAtTheEnd);
    if (isPreview())
        channelModel_->loadFlat();
    else
        channelModel_->loadGrouped();
    trace("SetupModel: load graphic inputs");
    // Built on the graphic model and on a filter of the channel model. channelFilterModel throws
    // when the channel model does not exist, so this cannot move above its creation.
    graphicInputModel_ = std::make_unique<GraphicInputModel>(*graphicModel_, channelFilterModel(0x4000));
    trace("SetupModel: load screens");
    screen_->reload();
    if (!isPreview()) {
        trace("SetupModel: create shift light setup");
        shiftLightSetup_ = std::make_unique<ShiftLightSetup>(*this);
        shiftLightSetup_->validate();
        trace("SetupModel: create alarm trigger model");
        alarmTriggerModel_ = vork::RefCountedGuardedPtr<AlarmTriggerModel>(new AlarmTriggerModel(*this));
        trace("SetupModel: applyUnitPreferences");
        // Deferring ends before the preferences are applied; otherwise that pass would still find
        // the rows holding back their updates.
        channelModel_->deferUnitsUpdates(false);
        if (unitsAtTheEnd)
            applyUnitPreferences();
        if (displayModel().hasLapTiming()) {
            // the collator, its sources and the prediction outputs; the panel binds its own later
            trace("SetupModel: prepare lap timing");
            LapTimingSetup lapTiming;
            lapTiming.setSetup(shared_from_this());
        }
    }
    // Still inside the bracket, so changes made by the checks are neither recorded for undo nor
    // announced one by one.
    if (reportFixes_)
        runOpeningChecks();

    --bracketDepth_;
    --executionSuspend_;
    if (--recordingSuspend_ == 0)
        proxy_.setRecording(true);
    // What was changed while building a new setup is no repair of the user's file, so it goes on
    // to markSaved and nothing is reported.
    if (openMode_ == OpenMode::New)
        fixed_ = false;
    // Follows the end of the bracket and comes before the setup is marked as saved or its fixes
    // are reported.
    flushNodeEvents();
    if (fixed_)
        reportAutomaticFixes();
    else
        markSaved();
    if (!isPreview()) {
        // Connected only now, so the opening's own changes do not arrive here as commands.
        // Previews get neither this connection nor the listener.
        afterCommand_
            = proxy_.afterUndoRedo.connect(static_cast<const vork::GuardedObject*>(nullptr), [this] {
                  seenRevision_ = proxy_.revision();
                  noteReshaped(); // an undo or redo is followed by a full refresh
                  // An undo or redo that ends inside an open bracket is only noted here, by the
                  // flag.
                  if (bracketDepth_ != 0)
                      replaying_ = true;
              });
        proxy_.addListener(this);
    }
    initialized_ = true;
    trace("SetupModel: initialized");
}

// The checks of an opened setup: changes made by the start-up group alone leave the setup unmodified.
void SetupModel::runOpeningChecks()
{
    trace("SetupModel: Run startup setup checks");
    runStartupChecks(*setupCheckModel_);
    seenRevision_ = proxy_.revision();
    // Taken after the start-up checks, whose changes do not count. If they move the revision from
    // 40 to 43 and the later checks leave it at 43, fixed_ stays as it was; at 45 it becomes true.
    const std::int64_t before = seenRevision_;
    trace("SetupModel: Run orphan checks");
    runOrphanChecks(*setupCheckModel_);
    trace("SetupModel: Run gauge checks");
    runGaugeChecks(*setupCheckModel_);
    seenRevision_ = proxy_.revision();
    if (seenRevision_ != before)
        fixed_ = true;
}

void SetupModel::createUnitQuantityModel()
{
    if (isPreview()) {
        // one model shared by every preview, made on first use
        static std::mutex lock;
        // Static, so it lives on after the preview that made it. The lock keeps two previews
        // opening on different threads from both creating it.
        static vork::RefCountedGuardedPtr<UnitQuantityModel> shared;
        std::lock_guard<std::mutex> guard(lock);
        if (!shared)
            shared = getBuiltInUnits()->clone();
        unitQuantityModel_ = shared;
        return;
    }
    // A setup opened for editing or newly made has its own clone, apart from the one the previews
    // share.
    unitQuantityModel_ = getBuiltInUnits()->clone();
}

void SetupModel::loadNodeStructure()
{
    // The group comes first because the root item is constructed with a pointer to it; the group
    // then adopts the item. The reference index is in place before load fills the tree.
    rootGroup_ = vork::RCPtr<SetupGroupImpl>(new SetupGroupImpl(this, nullptr, 0));
    rootItem_ = vork::RCPtr<SetupItemImpl>(new SetupItemImpl(rootGroup_.get(), proxy_.root()));
    rootGroup_->adoptRoot(rootItem_);
    referenceIndex_ = std::make_unique<ReferenceIndex>();
    std::vector<std::uint16_t> scratch;
    rootItem_->load(scratch);
    // May be null when the file has no item of that type, which is why the steps that follow test
    // setupItem_.
    setupItem_ = rootItem_->childItem(setupItemType_, 0);
}

void SetupModel::loadVersion()
{
    if (!setupItem_)
        return;
    std::string text;
    setupItem_->getUtf8(VID_EDITOR_VERSION, text);
    // Without a stored version editorVersion_ keeps its value, which for a new setup is the
    // program's own.
    if (!text.empty())
        editorVersion_ = parseVersion(text);
}

void SetupModel::removeFontTables()
{
    // Returning early when there are no tables keeps fixed_ from being set by an opening that
    // changed nothing.
    if (!setupItem_ || setupItem_->childCount(TID_FONT_TABLE) == 0)
        return;
    setupItem_->childGroup(TID_FONT_TABLE, false)->clear();
    fixed_ = true;
    // The tables are removed either way; only the message depends on the flag.
    if (reportFixes_)
        addFixMessage(vork::translate("Removed unneccessary font tables to reduce file size."));
}

void SetupModel::fixGaugeGroupReferences()
{
    // Arrays compare part by part from the left: {2, 19, 9, 0} is older and gets converted, {2,
    // 20, 0, 0} is not.
    if (!setupItem_ || editorVersion_ >= std::array<int, 4> { 2, 20, 0, 0 })
        return;
    SetupGroupPtr pages = setupItem_->childGroup(TID_SCREEN_PAGES, false);
    for (int p = 0; pages && p < pages->size(); ++p) {
        SetupItemPtr page = pages->item(p);
        SetupGroupPtr gauges = page ? page->childGroup(TID_GAUGE, false) : nullptr;
        for (int g = 0; gauges && g < gauges->size(); ++g) {
            SetupItemPtr gauge = gauges->item(g);
            // Gauges whose reference does not resolve are passed over and keep what they have, as
            // there is no target to point the new reference at.
            SetupItemPtr target = gauge ? gauge->getReference(95) : nullptr;
            if (!target)
                continue;
            SetupItemPtr xref = gauge->firstChildOrAppend(TID_XREF);
            if (!xref)
                continue;
            // The new reference is made under the TID_XREF child before the gauge's own is
            // removed, so the gauge keeps its link throughout.
            xref->createReference(95, VID_UUID_STR, target.get());
            gauge->removeReference(95);
        }
    }
}

void SetupModel::addFixMessage(const vork::String& text)
{
    reportSetupCheckInfo(*setupCheckModel_, text, nullptr);
}

// --- destruction

void SetupModel::detachTree()
{
    // Tree items are reference-counted and may be held elsewhere beyond the model's life, so they
    // are detached rather than just released.
    if (rootItem_)
        rootItem_->detach();
    if (rootGroup_)
        rootGroup_->detach();
}

// Takes things down in a set order: first the notifications, then the models that work on the
// tree, then the tree's ties and the store session, and at last the objects the others were built
// on.
SetupModel::~SetupModel()
{
    if (undoHandler_)
        undoHandler_->removeListener(this);
    proxy_.removeListener(this);
    afterCommand_.disconnect();
    // The triggers are reference-counted, so dropping the pointer below need not destroy them;
    // detach ends their work with this model first.
    if (AlarmTriggerModel* triggers = alarmTriggerModel_.get())
        triggers->detach();
    alarmTriggerModel_ = nullptr;
    shiftLightSetup_.reset();
    tagDefinitions_ = nullptr;
    screen_.reset();
    channelsChanged_.disconnect();
    // Only emptied here. The object itself is released further down, after the graphic input model
    // that was built on one of its filters.
    if (channelModel_)
        channelModel_->clear();
    if (graphicModel_)
        graphicModel_->clearCache();
    unitPreferences_.reset();
    // Comes before the session is closed, while the store items behind the tree still exist.
    detachTree();
    proxy_.dropLocation();
    proxy_.session().close();
    comparisonDefault_.reset();
    screenGraphics_.reset();
    setupListeners_.clear();
    setupCheckModel_ = nullptr;
    // Goes before graphicModel_, to which it was given a reference.
    graphicInputModel_.reset();
    graphicModel_.reset();
    unitQuantityModel_ = nullptr;
    channelModel_ = nullptr;
    eventQueue_.clear();
    eventIndex_.clear();
    setupItem_.reset();
    // The item was constructed with a pointer to the group, so it is released first. The index
    // goes last, since its buckets link entries that the items own.
    rootItem_.reset();
    rootGroup_.reset();
    referenceIndex_.reset();
}

// --- accessors

SetupGroupPtr SetupModel::rootChildren(std::uint16_t tid)
{
    return rootItem_ ? rootItem_->childGroup(tid, true) : nullptr;
}

SetupItemPtr SetupModel::rootItem() const
{
    return SetupItemPtr(rootItem_.get());
}

SetupItemPtr SetupModel::setupItem() const
{
    return setupItem_;
}

vork::String SetupModel::fileName() const
{
    return vork::fileNameOf(path_);
}

vork::String SetupModel::setupFileExtension() const
{
    return DisplayModelTable::defaultExtension();
}

bool SetupModel::isReservedChannelName(const std::string& name) const
{
    return displayModel_->isReservedChannelName(name);
}

void SetupModel::setNotes(const vork::String& text)
{
    // Groups the creation of the notes item and the writing of its text under one undo name.
    SetupUndoScope scope(*this, vork::translate("Set Notes"));
    if (SetupItemPtr notes = rootItem_->firstChildOrAppend(TID_NOTES))
        notes->insertUtf16(VID_LONG_VARSTR, text);
}

vork::String SetupModel::notes() const
{
    // Reading does not create the item: a setup without notes gives an empty string.
    SetupItemPtr notes = rootItem_ ? rootItem_->childItem(TID_NOTES, 0) : nullptr;
    return notes ? notes->getString(VID_LONG_VARSTR) : vork::String();
}

// Works during the opening too: the screen model answers once it exists, the tree before that.
// Null when no page has the number.
SetupItemPtr SetupModel::pageItem(std::uint16_t pageNumber)
{
    if (screen_) {
        ScreenPage* page = screen_->page(pageNumber);
        return page ? page->item() : nullptr;
    }
    // before the screen model exists: the last screen item with that number, as the model will pick
    SetupGroupPtr pages = setupItem_ ? setupItem_->childGroup(TID_SCREEN_PAGES, false) : nullptr;
    SetupItemPtr found;
    for (int i = 0; pages && i < pages->size(); ++i) {
        SetupItemPtr page = pages->item(i);
        bool has = false;
        // The default is 0, so has is needed to tell a page numbered 0 from one that stores no
        // number.
        if (page && page->getValueT<std::uint16_t>(VID_IDNUM, 0, &has) == pageNumber && has)
            found = page;
    }
    return found;
}

// Maps a store item to its place in the tree. Null for a null item, an item of another session, or
// one whose path the tree does not hold.
SetupItemPtr SetupModel::itemForStoreItem(StoreItem* storeItem)
{
    if (!storeItem || !rootItem_ || !proxy_.session().handle()
        || CBX_getItemSession(storeItem) != proxy_.session().handle())
        return nullptr;
    std::vector<CalbrinLocation::Step> path;
    CalbrinUndoProxy::pathOf(storeItem, path);
    SetupItemImpl* item = rootItem_.get();
    // Each step names a group and an index counted from 0. The steps (TID_SCREEN_PAGES, 1) and
    // (TID_GAUGE, 3) lead to the fourth gauge of the second page; no steps at all give the root
    // item.
    for (const CalbrinLocation::Step& step : path) {
        SetupGroupImpl* group = item->findGroup(step.tid);
        if (!group)
            return nullptr;
        SetupItemPtr next = group->item(step.index);
        item = static_cast<SetupItemImpl*>(next.get());
        if (!item)
            return nullptr;
    }
    return SetupItemPtr(item);
}

void SetupModel::reportError(const vork::String& text) const
{
    // Logged first, so the text is on record before the message box waits for the user.
    vork::logging::write(vork::logging::Level::Error, text);
    platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

vork::String SetupModel::pageName(std::uint16_t pageNumber)
{
    ScreenPage* page = screen_ ? screen_->page(pageNumber) : nullptr;
    return page ? page->name() : vork::String();
}

// Empty when both arguments are empty, the quantity is not found, or it has no such unit.
vork::String SetupModel::unitSymbol(const vork::String& unitText, const vork::String& quantityId) const
{
    if ((unitText.empty() && quantityId.empty()) || !unitQuantityModel_)
        return vork::String();
    const int row = unitQuantityModel_->findQuantity(quantityId);
    if (row < 0)
        return vork::String();
    const Unit* unit = unitQuantityModel_->at(row)->findUnit(unitText);
    return unit ? unit->symbol : vork::String();
}

Screen& SetupModel::screen()
{
    if (!screen_)
        notCreated("Screen model");
    return *screen_;
}

SetupCheckModel& SetupModel::setupCheckModel()
{
    // Needs no check, as both constructors create the model before init runs.
    return *setupCheckModel_;
}

vork::RefCountedGuardedPtr<UnitQuantityModel> SetupModel::unitQuantityModel() const
{
    return unitQuantityModel_;
}

vork::UnitAndQuantity SetupModel::preferredUnit(const vork::UnitAndQuantity& unit) const
{
    // Previews have no preferences and get the unit back unchanged.
    return unitPreferences_ ? unitPreferences_->preferredUnits(unit) : unit;
}

bool SetupModel::unitPreferencesAutoApply() const
{
    return unitPreferences_ && unitPreferences_->autoApply();
}

void SetupModel::applyUnitPreferences()
{
    if (!channelModel_)
        notCreated("Channel model");
    // The scope gathers the changes to all channels under one name for undo.
    SetupUndoScope scope(*this, vork::translate("Apply unit preferences"));
    channelModel_->updateUnitChannels();
}

void SetupModel::applyUnitPreferencesIfAuto()
{
    if (unitPreferencesAutoApply())
        applyUnitPreferences();
}

std::shared_ptr<Setup> SetupModel::defaultSetupForComparison()
{
    if (!comparisonDefault_) {
        trace("Creating default setup for comparisons");
        std::shared_ptr<SetupModel> setup = createNew(displayModel_->code);
        // Set only after createNew has finished, since building and opening the default setup
        // edits it.
        setup->setUndoHandler(&DisallowEditingUndoHandler::instance());
        comparisonDefault_ = setup;
    }
    return comparisonDefault_;
}

UnifiedChannelModel& SetupModel::channelModel()
{
    if (!channelModel_)
        notCreated("Channel model");
    return *channelModel_;
}

ChannelFilterModel& SetupModel::channelFilterModel(std::uint32_t flags)
{
    return channelModel().filterModel(flags);
}

Channel* SetupModel::channelByName(const vork::String& name)
{
    return channelModel().findByName(name);
}

vork::GuardedPtr<Channel> SetupModel::channelGuardByName(const vork::String& name, std::uint32_t flags)
{
    return vork::GuardedPtr<Channel>(channelFilterModel(flags).findByName(name));
}

vork::GuardedPtr<Channel> SetupModel::channelQueryByName(const vork::String& name, std::uint32_t flags)
{
    // First looks the name up in the filter, then lets the channel itself match the flags. Gives
    // an empty pointer when the name is not found.
    vork::GuardedPtr<Channel> channel = channelGuardByName(name, flags);
    return channel ? channel->matchFilter(flags) : vork::GuardedPtr<Channel>();
}

vork::String SetupModel::channelNameForItem(SetupItem* item)
{
    vork::GuardedPtr<Channel> channel = channelForItem(item);
    return channel ? channel->getName() : vork::String();
}

GraphicModel& SetupModel::graphicModel()
{
    if (!graphicModel_)
        notCreated("Graphic model");
    return *graphicModel_;
}

GraphicInputModel& SetupModel::graphicInputModel()
{
    if (!graphicInputModel_)
        notCreated("Graphic input model");
    return *graphicInputModel_;
}

ShiftLightSetup& SetupModel::shiftLightSetup()
{
    if (!shiftLightSetup_)
        notCreated("Shift Light setup");
    return *shiftLightSetup_;
}

AlarmTriggerModel& SetupModel::alarmTriggerModel()
{
    if (!alarmTriggerModel_)
        notCreated("Alarm trigger model");
    return *alarmTriggerModel_;
}

// Made on first use: the two tags files are read then, and a file that does not read is reported to
// the caller that asked.
TagDefinitionsModel& SetupModel::tagDefinitionsModel()
{
    // If reading a file throws, the pointer stays empty and the next call tries again.
    if (!tagDefinitions_)
        tagDefinitions_ = vork::RefCountedGuardedPtr<TagDefinitionsModel>(new TagDefinitionsModel(
            *this, TagDefinitionsModel::commonFilePath(), TagDefinitionsModel::userFilePath()));
    return *tagDefinitions_;
}

vork::String storeErrorForUser(const std::string& storeText)
{
    std::string text;
    // The text is filled in only when the form was recognised, so case -1 goes back to the whole
    // store text.
    switch (storeErrorCode(storeText, &text)) {
    case -1:
        return vork::String::fromUtf8(storeText.data(), storeText.size());
    // openFailureReason words this number itself for files it can examine, and comes here with it
    // only when stat failed.
    case 1:
        return vork::translate("The file cannot be read.");
    case 2:
        return vork::translate("This is not a setup file: its content is of a kind the program does not read.");
    case 9:
        return vork::translate("The file does not exist.");
    case 25:
        return vork::translate("The file is in use by another program.");
    // Other numbers show the store's text without its prefix and with a full stop: "S Error 7: bad
    // page" becomes "bad page."
    default:
        return vork::String::fromUtf8(text.data(), text.size()) + ".";
    }
}
