// Screens and screen pages of a setup: page map, screen names, defaults and screen-level edits.
#include "trelliq/setup/event_manager_item.h"
#include "trelliq/setup/screen.h"

#include <algorithm>
#include <cmath>

#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/sys/uuid.h"

namespace {

// Keeps one page object per numbered screen item of a setup and turns changes in the item tree
// into signals. reload() builds and initialises the pages, then emits pagesChanged if the list of
// numbers differs. Each page listens on its own item: onNodeEvent() only marks it dirty, and
// endUpdate() raises the revision and emits pageChanged once for the batch. Names and flags are
// read from the item at each call, while colours and font are cached. Pages reach the setup
// through their Screen, even in their destructor, so it must outlive them.
constexpr std::uint16_t kAllScreens = 0;
constexpr std::uint16_t kNoCanScreen = 252;
constexpr std::uint16_t kSplashScreen = 253;
constexpr std::uint16_t kNone = 0xFFFF;
constexpr std::uint16_t kGroupGauge = 38;
constexpr std::uint16_t kTextGauge = 7;

struct DefaultColour
{
    std::uint16_t vid;
    ColourRgba colour;
};

// The row order is the index used by colours_, setColour() and the colour getters of the page, so
// a row can't be moved on its own. The colour in a row is passed as the default for an item that
// stores none.
const DefaultColour kDefaultColours[6] = {
    { VID_SCREEN_RGB, { 0x00, 0x00, 0x00, 255 } },
    { VID_BK_RGB, { 0x16, 0x1D, 0x1F, 255 } },
    { VID_LINE_RGB, { 0xC0, 0xC0, 0xC0, 255 } },
    { VID_FILL_RGB, { 0xFD, 0xB8, 0x13, 255 } },
    { VID_TEXT_RGB, { 0xC0, 0xC0, 0xC0, 255 } },
    { VID_WARNING_RGB, { 0xFF, 0x00, 0x00, 255 } },
};

bool isType8(Setup& setup)
{
    return setup.displayModel().code == 8;
}

std::uint32_t lastUserScreen(Setup& setup)
{
    return setup.displayModel().lastPage();
}

} // namespace

// --- ScreenPage

ScreenPage::ScreenPage(Screen& screen, std::uint16_t number, SetupItemPtr item)
    : screen_(&screen)
    , number_(number)
    , item_(std::move(item))
{
    // Opaque black holds the place until initialise() loads the item's colours; the constructor
    // itself reads nothing from the item.
    for (ColourRgba& c : colours_)
        c = ColourRgba { 0, 0, 0, 255 };
    item_->addListener(this);
    screen.setup().addSetupListener(this);
}

ScreenPage::~ScreenPage()
{
    gaugeModel_.reset();
    item_->removeListener(this);
    screen_->setup().removeSetupListener(this);
}

void ScreenPage::initialise()
{
    ++revision_;
    loadDefaults();
    // The maker receives the page with its defaults already loaded. If it returns null, the next
    // initialise() asks it again.
    if (!gaugeModel_ && screen_->gaugeModelMaker())
        gaugeModel_ = screen_->gaugeModelMaker()(*this);
}

GaugeModel& ScreenPage::gaugeModel()
{
    if (!gaugeModel_)
        throw vork::InternalException("Gauge model not created yet.");
    return *gaugeModel_;
}

void ScreenPage::loadDefaults()
{
    for (int i = 0; i < 6; ++i)
        colours_[i] = item_->getColour(kDefaultColours[i].vid, kDefaultColours[i].colour);
    font_ = item_->getFont();
}

bool ScreenPage::supportsEnable() const
{
    if (isType8(screen_->setup()))
        return number_ == 3 || number_ == 4;
    return number_ != kAllScreens;
}

void ScreenPage::setEnabled(bool enabled)
{
    if (!supportsEnable())
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Screen %0 does not support 'enable' property."))
                .argNumber(number_)
                .str());
    item_->insertValueT<std::uint8_t>(VID_ENABLED, enabled ? 1 : 0);
}

bool ScreenPage::isEnabled() const
{
    // A screen with no stored value counts as enabled, including one for which supportsEnable() is
    // false.
    return item_->getValueT<std::uint8_t>(VID_ENABLED, 1) != 0;
}

bool ScreenPage::isFavourite() const
{
    return item_->getValueT<std::uint8_t>(VID_FAVOURITE, 0) != 0;
}

void ScreenPage::setFavourite(bool favourite)
{
    item_->insertValueT<std::uint8_t>(VID_FAVOURITE, favourite ? 1 : 0);
}

bool ScreenPage::isInUse() const
{
    return item_->getValueT<std::uint8_t>(VID_ITEM_IN_USE, 1) != 0;
}

void ScreenPage::toggleEnabled()
{
    if (!supportsEnable())
        return;
    Setup& setup = screen_->setup();
    // The label is made before the change and the support check comes before the scope, so an
    // unsupported screen opens no undo scope. An enabled, unnamed user screen 3 gives "Disable
    // Screen 3" before translation.
    const vork::String shown = Screen::displayName(setup, item_.get(), number_);
    const bool enable = !isEnabled();
    SetupUndoScope scope(
        setup, vork::FormatArgs(vork::translate(enable ? "Enable %0" : "Disable %0")).arg(shown).str());
    setEnabled(enable);
}

vork::String ScreenPage::name() const
{
    return item_->getString(VID_NAME);
}

vork::String ScreenPage::comment() const
{
    return item_->getString(VID_COMMENT);
}

vork::String ScreenPage::tags() const
{
    return item_->getString(VID_TAGS);
}

void ScreenPage::setName(const vork::String& name)
{
    item_->insertUtf16(VID_NAME, name);
}

// The gauges of a screen are its TID_GAUGE items; members of a group are gauges of the screen too, so
// "exactly one gauge" is exactly one such item.
bool ScreenPage::isDefaultContent() const
{
    if (item_->childCount(TID_GAUGE) != 1)
        return false;
    SetupItemPtr gauge = item_->childItem(TID_GAUGE, 0);
    if (!gauge || gauge->getValueT<std::uint16_t>(VID_GAUGE, 0) != kTextGauge)
        return false;
    bool found = false;
    vork::String text;
    found = gauge->getString(VID_VARSTR, text);
    // For screen 3 only the exact text "3." matches; "3" or "03." makes the content count as
    // edited.
    return found && text == vork::String::number(static_cast<unsigned>(number_)) + ".";
}

bool ScreenPage::hasKeypadEvents() const
{
    return item_->childCount(TID_KEYPAD_EVENT) > 0;
}

void ScreenPage::notifyChanged()
{
    // Raised before the signal, here as in notifyGaugeChanged() and endUpdate(), so a slot that
    // reads revision() sees the new number.
    ++revision_;
    screen_->pageChanged.emit(number_);
}

void ScreenPage::notifyGaugeChanged(Gauge* gauge)
{
    ++revision_;
    screen_->gaugeChanged.emit(gauge);
}

std::pair<std::int32_t, std::int32_t> ScreenPage::displaySize() const
{
    return screen_->displaySize();
}

void ScreenPage::setLocalFileName(const vork::String& name)
{
    item_->insertUtf16(VID_LOCAL_FILENAME, name);
}

SetupItemPtr ScreenPage::createGroupNode(const vork::String& name)
{
    SetupItemPtr gauge = item_->insertChild(TID_GAUGE, -1);
    if (!gauge)
        throw vork::Exception(vork::translate("Failed to create Group node"));
    gauge->insertUtf16(VID_NAME, name);
    gauge->insertValueT<std::uint16_t>(VID_GAUGE, kGroupGauge);
    // 16 UUID bytes give 32 hex digits, plus one place for the terminating null.
    char hex[33];
    vork::uuidToHex(vork::Uuid(true).data(), hex);
    gauge->insertUtf8(VID_UUID_STR, hex);
    return gauge;
}

bool ScreenPage::hasDisplayFeature(int flag) const
{
    return screen_->hasDisplayFeature(flag);
}

void ScreenPage::setColour(int which, const ColourRgba& colour)
{
    if (which < 0 || which > 5)
        return;
    // The cache is set before the item is written, so code reached through the write already reads
    // the new colour.
    colours_[which] = colour;
    item_->setColour(kDefaultColours[which].vid, colour);
}

void ScreenPage::setDefaultFont(const FontChoice& font)
{
    font_ = font;
    item_->setFont(font);
}

SetupItemPtr ScreenPage::eventManager() const
{
    return eventManagerItemOf(screen_->setup());
}

double ScreenPage::splashDuration() const
{
    // The duration is stored on the setup's event manager item, not on this page's item, so every
    // page of a setup reads and writes the same one.
    SetupItemPtr output = eventManager();
    if (!output)
        return 0.0;
    return output->getValueT<std::uint16_t>(VID_MILLISECS, 0) / 1000.0;
}

void ScreenPage::setSplashDuration(double seconds)
{
    SetupItemPtr output = eventManager();
    if (!output)
        return;
    // 2.5 seconds become 2500, 70 seconds stop at 65535 and -1 becomes 0. The limit must come
    // before the cast, because converting a double outside the range of uint16_t is undefined.
    const double ms = std::clamp(std::round(seconds * 1000.0), 0.0, 65535.0);
    output->insertValueT<std::uint16_t>(VID_MILLISECS, static_cast<std::uint16_t>(ms));
}

void ScreenPage::onNodeEvent(const SetupNodeEvent& event)
{
    // Only a value change on the screen item itself can alter the cached colours and font; an
    // event from a gauge below it just marks the page dirty.
    if (event.node.get() == static_cast<SetupNode*>(item_.get()) && (event.flags & NodeItem)
        && (event.flags & NodeValueChanged))
        loadDefaults();
    dirty_ = true;
}

// Ignores the flag it is given: dirty_ decides, so a batch that touched only other screens emits
// nothing for this page.
void ScreenPage::endUpdate(bool)
{
    if (!dirty_)
        return;
    // Cleared before the signal, so a change made by a slot marks the page again and is not lost.
    dirty_ = false;
    ++revision_;
    screen_->pageChanged.emit(number_);
}

// --- Screen

Screen::Screen(Setup& setup, GaugeModelMaker makeGaugeModel)
    : setup_(&setup)
    , makeGaugeModel_(std::move(makeGaugeModel))
{
    // Without a setup item group_ stays null, and reload() then makes no pages.
    if (SetupItemPtr setupItem = setup.setupItem()) {
        group_ = setupItem->childGroup(TID_SCREEN_PAGES, true);
        group_->addListener(this);
    }
}

Screen::~Screen()
{
    // Pages go while the screen is still whole, because ~ScreenPage() calls screen_->setup().
    pages_.clear();
    if (group_)
        group_->removeListener(this);
}

void Screen::reload()
{
    if (group_)
        for (int i = 0; i < group_->size(); ++i)
            if (SetupItemPtr item = group_->item(i))
                createPage(*item);
    updateNumbers();
}

void Screen::createPage(SetupItem& item)
{
    bool found = false;
    // 0 is itself a valid number, that of All Screens, so only found can tell a missing number.
    // Such an item is logged and skipped, and the rest still load.
    const auto number = item.getValueT<std::uint16_t>(VID_IDNUM, 0, &found);
    if (!found) {
        vork::logging::logError(
            ("Screen at index " + std::to_string(item.index()) + " does not have a VID_IDNUM").c_str());
        return;
    }
    auto page = std::make_unique<ScreenPage>(*this, number, SetupItemPtr(&item));
    // The page is not in pages_ while the gauge model maker runs: page(number) then gives null or
    // the older page of that number.
    page->initialise();
    // Destroys any earlier page of this number, so after a reload() pointers obtained from page()
    // before it must be fetched again.
    pages_[number] = std::move(page);
}

void Screen::updateNumbers()
{
    scratch_.clear();
    for (const auto& [number, page] : pages_)
        if (number != kAllScreens)
            scratch_.push_back(number);
    // The map yields its keys in ascending order, so plain comparison is enough: pages 0, 1, 2 and
    // 253 give 1, 2, 253. Replacing a page under the same number emits nothing here.
    if (scratch_ != numbers_) {
        numbers_.swap(scratch_);
        pagesChanged.emit();
    }
}

ScreenPage* Screen::page(std::uint16_t number) const
{
    auto it = pages_.find(number);
    if (it == pages_.end())
        return nullptr;
    if (!it->second)
        throw vork::InternalException(vork::translate("Screen::page: null page found in map"));
    return it->second.get();
}

std::pair<std::int32_t, std::int32_t> Screen::displaySize() const
{
    return { setup_->displayModel().width, setup_->displayModel().height };
}

void Screen::setLocalFileName(const vork::String& name)
{
    if (ScreenPage* p = page(kAllScreens))
        p->setLocalFileName(name);
}

bool Screen::hasDisplayFeature(int flag) const
{
    return setup_->displayModel().flag(flag);
}

vork::String Screen::specialName(Setup& setup, std::uint16_t number)
{
    // Only display type 8 gives 5 and 6 a special name. On other types they fall through, and
    // shortName() returns "5" if the last user screen is at least 5.
    const std::uint16_t alarm = isType8(setup) ? 5 : kNone;
    const std::uint16_t onChange = isType8(setup) ? 6 : kNone;
    if (number == kAllScreens)
        return vork::translate("All Screens");
    if (number == kSplashScreen)
        return vork::translate("Splash Screen");
    if (number == kNoCanScreen)
        return vork::translate("No CAN Rx Screen");
    if (number == alarm)
        return vork::translate("Alarm Screen");
    if (number == onChange)
        return vork::translate("On Change Screen");
    return vork::String();
}

vork::String Screen::shortName(Setup& setup, std::uint16_t number)
{
    vork::String text = specialName(setup, number);
    if (text.empty() && number <= lastUserScreen(setup))
        text = vork::String::number(static_cast<unsigned>(number));
    return text;
}

vork::String Screen::displayName(Setup& setup, SetupItem* item, std::uint16_t number)
{
    // A name stored on the item wins even over a special name, so a renamed splash screen shows
    // its own name.
    if (item) {
        vork::String name = item->getString(VID_NAME);
        if (!name.empty())
            return name;
    }
    vork::String text = specialName(setup, number);
    if (text.empty() && number <= lastUserScreen(setup))
        text = vork::FormatArgs(vork::translate("Screen %0")).argNumber(number).str();
    return text;
}

vork::String Screen::displayName(Setup& setup, std::uint16_t number)
{
    // A number without an item gives an empty string here, even 253, whereas the overload above
    // called with a null item would still return the special name.
    SetupItemPtr item = setup.pageItem(number);
    return item ? displayName(setup, item.get(), number) : vork::String();
}
