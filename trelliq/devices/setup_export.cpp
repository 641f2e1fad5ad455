/*
 * Turns a saved setup into the files for a display: a binary image and, on request, a logger
 * setup. SetupExportJob opens the setup in one session and reworks that session in place, with
 * fonts and record table first, then removal of disabled, duplicate and invalid items, then
 * sensors and screens. The image is written from the result, and the logger setup is a further
 * reduced copy of the same session. The steps share root_ and display_, and the first error ends
 * the run.
 */
#include "trelliq/devices/setup_export.h"

#include "platform/codepage/codepage.h"
#include "platform/files/atomic_save.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/common/record_table.h"
#include "trelliq/devices/device_task.h"
#include "trelliq/devices/font_tables.h"
#include "trelliq/devices/setup_image_writer.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/can_layout.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/crypto/sha1.h"
#include "vork/files/paths.h"
#include "vork/sys/uuid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace Display {

namespace {

using Level = vork::logging::Level;
using Bytes = std::vector<std::uint8_t>;

/// Guards walks along chains of references that a damaged setup may close into a loop.
constexpr int kMaxChain = 256;

// A null item counts as having no children, so child() and children() can be chained on a lookup
// that found nothing.
std::uint32_t count(StoreItem* item, std::uint16_t tid)
{
    return item ? CBX_getItemCount(item, tid) : 0;
}

StoreItem* child(StoreItem* item, std::uint16_t tid, std::uint32_t index)
{
    return index < count(item, tid) ? CBX_getItem(item, tid, index) : nullptr;
}

// The handles are collected before the caller's loop starts, so it may delete the current item
// without disturbing the iteration.
std::vector<StoreItem*> children(StoreItem* item, std::uint16_t tid)
{
    std::vector<StoreItem*> out;
    for (std::uint32_t i = 0; i < count(item, tid); ++i)
        out.push_back(CBX_getItem(item, tid, i));
    return out;
}

// The stored size must equal sizeof(T): a two-byte value asked for as uint8_t gives nullopt, as
// does a null item. Callers pick the fallback with value_or().
template <class T> std::optional<T> fixedValue(StoreItem* item, std::uint16_t vid)
{
    T value {};
    if (!item || CBX_getValueSize(item, vid) != sizeof(T) || CBX_getValue(item, vid, &value, sizeof(T)) != sizeof(T))
        return std::nullopt;
    return value;
}

template <class T> void setValue(StoreItem* item, std::uint16_t vid, T value)
{
    CBX_setValue(item, vid, &value, sizeof(T));
}

bool hasValue(StoreItem* item, std::uint16_t vid)
{
    return item && CBX_valueHandle(item, vid) != nullptr;
}

// A read that returns fewer bytes than announced gives an empty result rather than a partly filled
// one.
Bytes readBytes(StoreItem* item, std::uint16_t vid)
{
    Bytes bytes(CBX_getValueSize(item, vid));
    if (!bytes.empty() && CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

vork::String textOf(StoreItem* item, std::uint16_t vid)
{
    // The first call asks for the length, the second fills the buffer. The text is then cut at its
    // first NUL, so a terminator counted in that length does not end up in the string.
    std::string text(CBX_getUtf8(item, vid, nullptr, 0), '\0');
    if (!text.empty())
        CBX_getUtf8(item, vid, text.data(), static_cast<std::uint32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return vork::String::fromUtf8(text.data(), text.size());
}

// A page without a number gets 0xFFFF, which is neither page 0 nor the font page 0x7FFF, so it is
// handled as an ordinary screen.
std::uint16_t pageNumber(StoreItem* page)
{
    return fixedValue<std::uint16_t>(page, VID_IDNUM).value_or(0xFFFF);
}

// Only a stored 0 disables. An absent value is an empty optional, which does not equal 0, so the
// item counts as enabled.
bool isDisabled(StoreItem* item)
{
    return fixedValue<std::uint8_t>(item, VID_ENABLED) == std::uint8_t(0);
}

/// Made automatically from another channel (VID_AUTO and a modifier type).
bool isGenerated(StoreItem* item)
{
    return item && fixedValue<std::uint8_t>(item, VID_AUTO).value_or(0) != 0
        && fixedValue<std::uint8_t>(item, VID_HX_MOD_TYPE).value_or(0) != 0;
}

std::vector<std::uint16_t> valueIds(StoreItem* item)
{
    std::vector<std::uint16_t> ids(CBX_getValueList(item, nullptr, 0));
    if (!ids.empty())
        CBX_getValueList(item, ids.data(), static_cast<std::uint32_t>(ids.size()));
    return ids;
}

// Name and UUID are left out so that generated outputs with the same settings under different
// names give the same key in generatedOutputKey().
void copyValuesExceptIdentity(StoreItem* from, StoreItem* to)
{
    for (std::uint16_t vid : valueIds(from))
        if (vid != VID_NAME && vid != VID_UUID_STR)
            CBX_copyValue(vid, from, to);
}

// The session is measured first and then saved into a buffer of exactly that size. An empty result
// stands for failure.
Bytes saveToMemory(StoreSession* session)
{
    StoreOpenParams size = Calbrin5::sizeParams();
    Bytes bytes(CBX_saveSize(session, &size));
    StoreOpenParams target = Calbrin5::memoryParams(bytes.data(), bytes.size());
    if (bytes.empty() || CBX_save(session, &target) != 0)
        return {};
    return bytes;
}

vork::String systemTempFileName()
{
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("-" + vork::uuidToNarrowString(vork::Uuid(true)) + ".tmp");
    return vork::String::fromUtf8(path.string().data(), path.string().size());
}

class SetupExportJob
{
public:
    SetupExportJob(const ExportSetupParams& params, FontSheetRenderer& renderer)
        : params_(params)
        , renderer_(renderer)
    {
    }

    std::pair<Error, ExportedSetupInfo> run();

private:
    void message(Level level, const vork::String& text);
    void progress(const char* text) { message(Level::Info, vork::translate(text)); }
    vork::String tempFileName() { return params_.tempFileName ? params_.tempFileName() : systemTempFileName(); }

    Error open();
    Error prepare();
    void checkFontUsage();
    void removeDisabledOutputs();
    void mergeGeneratedOutputs();
    Bytes generatedOutputKey(StoreItem* output);
    void removeInvalidMathOutputs();
    void fixupSensors();
    void cleanUpScreens();
    void redirectPageEvents();
    void buildRecordTable();
    Error writeImage();
    Error writeLoggerSetup();
    void moveCanSignalsToMessages(StoreItem* display);

    ExportSetupParams params_;
    FontSheetRenderer& renderer_;
    Calbrin5::LegacySession session_;
    // Handles into session_, set by open(). display_ is null when the root has no EQUIP_VX24 item.
    StoreItem* root_ = nullptr;
    StoreItem* display_ = nullptr;
    ExportedSetupInfo result_;
    // Set by buildRecordTable() for the old logger layout and read in writeLoggerSetup(), so too
    // many CAN outputs fail the logger setup only, after the image has been written.
    bool canOutputsFit_ = true;
};

void SetupExportJob::message(Level level, const vork::String& text)
{
    if (params_.messages)
        params_.messages->message(level, text);
    else
        vork::logging::write(level, text);
}

std::pair<Error, ExportedSetupInfo> SetupExportJob::run()
{
    message(Level::Info, vork::translate("Exporting setup: ") + params_.setupPath);
    Error error = open();
    if (error.ok())
        error = writeImage();
    if (error.ok() && params_.withLoggerSetup)
        error = writeLoggerSetup();
    // The info can be partly filled beside an error: when the logger setup fails, imageFile and
    // imageSize still describe the finished image.
    return { error, result_ };
}

Error SetupExportJob::open()
{
    const std::u16string path = clbrn::toStoreUtf16(params_.setupPath);
    if (!session_.open(Calbrin5::pathParams(path.c_str())).ok())
        return Error::failed(vork::FormatArgs(vork::translate("Failed to open setup \"%0\"")).arg(params_.setupPath).str());
    root_ = session_.root();
    display_ = child(root_, EQUIP_VX24, 0);
    return prepare();
}

// The order of the steps matters. checkFontUsage() settles the anti-aliasing flags before the font
// tables are built from them, and leaves the marks that cleanUpScreens() needs. Outputs are
// removed before the screens are cleaned, so that gauge references to a removed output are found
// broken and dropped. The record table is built while disabled outputs are still present.
Error SetupExportJob::prepare()
{
    checkFontUsage();
    progress("Building font tables...");
    FontTableBuilder fonts(session_, renderer_);
    fonts.antiAliasedFonts = params_.antiAliasedFonts;
    const Error error = fonts.build();
    if (!error.ok())
        return error;
    result_.fontTableBytes = fonts.total;
    if (params_.withLoggerSetup)
        buildRecordTable();

    progress("Removing disabled channels...");
    removeDisabledOutputs();
    progress("Optimizing setup...");
    mergeGeneratedOutputs();
    progress("Removing unused/invalid items from setup...");
    removeInvalidMathOutputs();
    progress("Fixup sensors...");
    fixupSensors();
    progress("Screen cleanup...");
    cleanUpScreens();
    if (fixedValue<std::uint16_t>(display_, VID_DISPLAY_TYPE) == std::uint16_t(8))
        redirectPageEvents();
    return {};
}

// Page 0x7FFF holds gauges that name fonts. An anti-aliased gauge or group on another page, except
// page 0, marks the font gauge with the same font name as in use; without such a gauge the item
// loses its anti-aliasing flag. cleanUpScreens() later deletes the font gauges left unmarked.
void SetupExportJob::checkFontUsage()
{
    progress("Checking font usage...");
    StoreItem* fontPage = nullptr;
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES))
        if (pageNumber(page) == 0x7FFF) {
            fontPage = page;
            break;
        }
    std::vector<std::pair<vork::String, StoreItem*>> fonts;
    for (StoreItem* gauge : children(fontPage, TID_GAUGE)) {
        const vork::String font = textOf(gauge, VID_FONT);
        if (font.empty())
            continue;
        fonts.emplace_back(font, gauge);
        // A mark saved with the setup would keep a font gauge that nothing uses any more.
        CBX_deleteValue(gauge, VID_ITEM_IN_USE);
    }
    const auto check = [&](StoreItem* item) {
        if (fixedValue<std::uint8_t>(item, VID_ANTI_ALIASED_FONT).value_or(0) == 0)
            return;
        const vork::String font = textOf(item, VID_FONT);
        if (font.empty())
            return;
        // When several gauges name the same font only the first is marked, so the others go in
        // cleanUpScreens().
        const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f.first == font; });
        if (it != fonts.end())
            setValue<std::uint8_t>(it->second, VID_ITEM_IN_USE, 1);
        else
            CBX_deleteValue(item, VID_ANTI_ALIASED_FONT);
    };
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES)) {
        const std::uint16_t number = pageNumber(page);
        if (number == 0 || number == 0x7FFF)
            continue;
        for (StoreItem* gauge : children(page, TID_GAUGE)) {
            check(gauge);
            for (StoreItem* group : children(gauge, TID_GROUP))
                check(group);
        }
    }
}

// References to a removed output stay behind here; removeInvalidMathOutputs() and cleanUpScreens()
// deal with the ones that math outputs and gauges hold.
void SetupExportJob::removeDisabledOutputs()
{
    for (StoreItem* output : children(display_, TID_OUTPUT)) {
        if (!isDisabled(output))
            continue;
        message(Level::Info, vork::translate("Setup export: Removed disabled output: ") + textOf(output, VID_NAME));
        CBX_deleteItem(output);
    }
}

// Builds a key from content, so that equal generated outputs can be found. A scratch session
// receives the output and the generated outputs it is based on through reference 1, each with a
// copy of the source behind reference 65 inside it. If A is generated from B, and B from the plain
// channel C, the scratch root holds copies of A and B plus the name and UUID of C.
Bytes SetupExportJob::generatedOutputKey(StoreItem* output)
{
    Calbrin5::Session scratch;
    StoreItem* root = CBX_getRoot(scratch.handle());
    const auto copyOutput = [&](StoreItem* item) {
        StoreItem* copy = Calbrin5::appendItem(root, TID_OUTPUT);
        if (!copy)
            return;
        copyValuesExceptIdentity(item, copy);
        if (StoreItem* source = CBX_getReference(item, 65))
            if (StoreItem* sourceCopy = Calbrin5::appendItem(copy, static_cast<std::uint16_t>(CBX_getTid(source, nullptr))))
                copyValuesExceptIdentity(source, sourceCopy);
    };
    copyOutput(output);
    StoreItem* base = CBX_getReference(output, 1);
    for (int depth = 0; base && isGenerated(base) && depth < kMaxChain; ++depth) {
        copyOutput(base);
        base = CBX_getReference(base, 1);
    }
    // The plain channel is recorded by identity, so the same modification of two different
    // channels gives different keys. A walk cut off at kMaxChain ends on a generated output, and
    // then no base is recorded.
    if (base && !isGenerated(base)) {
        CBX_setUtf16(root, VID_NAME, clbrn::toStoreUtf16(textOf(base, VID_NAME)).c_str());
        CBX_setUtf16(root, VID_UUID_STR, clbrn::toStoreUtf16(textOf(base, VID_UUID_STR)).c_str());
    }
    const Bytes saved = saveToMemory(scratch.handle());
    // The 20 digest bytes in front usually settle a map comparison early; the saved bytes behind
    // them keep two different chains apart even if their digests were equal.
    Bytes key(20);
    vork::Sha1::digest(saved.data(), saved.size(), key.data());
    key.insert(key.end(), saved.begin(), saved.end());
    return key;
}

// Keeps one of several equal generated outputs. If gauges G1 and G2 show equal outputs X and Y and
// G1 is visited first, X is kept, G2 is pointed at X, and Y goes on the doomed list with the
// generated outputs it is based on. Doomed outputs that something staying still refers to are
// spared, and the rest are deleted at the end.
void SetupExportJob::mergeGeneratedOutputs()
{
    // The reference entries first: re-pointing one replaces it among its owner's references.
    std::vector<std::pair<StoreItem*, std::uint16_t>> entries;
    const auto visit = [&](StoreItem* owner) {
        // VID_REF holds the type of the target and VID_RID the key under which CBX_getReference()
        // finds it.
        for (StoreItem* reference : children(owner, TID_REFERENCE))
            if (fixedValue<std::uint16_t>(reference, VID_REF) == std::uint16_t(TID_OUTPUT))
                entries.emplace_back(owner, fixedValue<std::uint16_t>(reference, VID_RID).value_or(0));
    };
    for (StoreItem* output : children(display_, TID_OUTPUT))
        visit(output);
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES))
        for (StoreItem* gauge : children(page, TID_GAUGE))
            visit(gauge);

    std::map<Bytes, StoreItem*> kept;
    std::vector<StoreItem*> doomed;
    const auto doom = [&](StoreItem* item) {
        if (std::find(doomed.begin(), doomed.end(), item) == doomed.end())
            doomed.push_back(item);
    };
    for (const auto& [owner, key] : entries) {
        StoreItem* output = CBX_getReference(owner, key);
        if (!isGenerated(output))
            continue;
        // emplace() leaves an existing entry alone, so the first output met with a key is the one
        // kept. The test after it skips a further reference to that same output.
        const auto [it, added] = kept.emplace(generatedOutputKey(output), output);
        if (added || it->second == output)
            continue;
        // The walk stops at the plain channel, which is therefore not listed. The generated
        // outputs on the way are listed because they may have served this output alone.
        StoreItem* item = output;
        for (int depth = 0; isGenerated(item) && depth < kMaxChain; ++depth) {
            doom(item);
            item = CBX_getReference(item, 1);
        }
        // The value id is read before the reference is replaced and passed on unchanged; 0 falls
        // back to VID_NAME.
        const std::uint32_t vid = CBX_getReferenceVid(owner, key);
        CBX_createReference(owner, key, vid ? vid : std::uint32_t(VID_NAME), it->second);
    }
    // A dropped chain may share outputs with a kept one (or another gauge may refer to them): an item
    // that anything staying still refers to stays too, and so do the items it refers to.
    const auto refersTo = [&](StoreItem* owner, StoreItem* item) {
        for (StoreItem* reference : children(owner, TID_REFERENCE))
            if (fixedValue<std::uint16_t>(reference, VID_REF) == std::uint16_t(TID_OUTPUT)
                && CBX_getReference(owner, fixedValue<std::uint16_t>(reference, VID_RID).value_or(0)) == item)
                return true;
        return false;
    };
    std::vector<StoreItem*> owners;
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES))
        for (StoreItem* gauge : children(page, TID_GAUGE))
            owners.push_back(gauge);
    for (StoreItem* output : children(display_, TID_OUTPUT))
        owners.push_back(output);
    // A spared item becomes an owner that stays, which can save others, so rounds repeat until one
    // spares nothing. Take the list B, Y, where a gauge refers to Y and only Y refers to B: the
    // first round passes over B and spares Y, the second spares B, and the third changes nothing.
    for (bool spared = true; spared;) {
        spared = false;
        for (auto it = doomed.begin(); it != doomed.end();) {
            StoreItem* item = *it;
            const bool used = std::any_of(owners.begin(), owners.end(), [&](StoreItem* owner) {
                const bool staying = std::find(doomed.begin(), doomed.end(), owner) == doomed.end();
                return staying && refersTo(owner, item);
            });
            it = used ? doomed.erase(it) : it + 1;
            spared = spared || used;
        }
    }
    // An item may sit inside another one on the list; deleting the outer one first would leave a
    // stale handle, so only items still reachable from the root are deleted.
    for (StoreItem* item : doomed) {
        bool alive = false;
        for (StoreItem* output : children(display_, TID_OUTPUT))
            alive = alive || output == item;
        if (alive)
            CBX_deleteItem(item);
    }
}

// Removing one output can break another that uses it, so passes repeat until one removes nothing.
// If M2 uses M1, M1 uses a channel that is gone and M2 is listed first, the first pass removes M1
// and the second M2.
void SetupExportJob::removeInvalidMathOutputs()
{
    for (bool removed = true; removed;) {
        removed = false;
        for (StoreItem* output : children(display_, TID_OUTPUT)) {
            StoreItem* source = CBX_getReference(output, 65);
            if (!source || CBX_getTid(source, nullptr) != TID_MATHS)
                continue;
            bool invalid = false;
            for (StoreItem* reference : children(output, TID_REFERENCE)) {
                const auto key = fixedValue<std::uint16_t>(reference, VID_RID);
                // An entry that exists but leads to nothing is a lost input. Keys 1 to 64 are
                // checked here; the source under 65 was already found above.
                if (key && *key >= 1 && *key <= 64 && !CBX_getReference(output, *key)) {
                    invalid = true;
                    break;
                }
            }
            if (!invalid)
                continue;
            message(Level::Warning, vork::translate("Setup export: Removed invalid output: ") + textOf(output, VID_NAME));
            CBX_deleteItem(output);
            removed = true;
        }
    }
}

// Copies the sensor definition stored inside an output's library link into the display, where
// VID_REF of the link gives the definition's type. The display's items are read again for each
// output, so when two outputs carry a definition with the same UUID, the second finds the first
// one's copy and adds none.
void SetupExportJob::fixupSensors()
{
    for (StoreItem* output : children(display_, TID_OUTPUT)) {
        StoreItem* link = child(output, TID_SENSOR_LIBRARY, 0);
        const std::uint16_t tid = fixedValue<std::uint16_t>(link, VID_REF).value_or(0);
        StoreItem* definition = tid != 0 ? child(link, tid, 0) : nullptr;
        if (!definition)
            continue;
        // A definition without a UUID cannot be compared, so it is copied for each output that
        // carries it.
        if (hasValue(definition, VID_UUID_STR)) {
            const Bytes identity = readBytes(definition, VID_UUID_STR);
            bool present = false;
            for (StoreItem* existing : children(display_, tid))
                present = present || readBytes(existing, VID_UUID_STR) == identity;
            if (present)
                continue;
        }
        CBX_copyItem(definition, display_);
    }
}

void SetupExportJob::cleanUpScreens()
{
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES)) {
        const std::uint16_t number = pageNumber(page);
        // The page is emptied but stays as an item, so its number remains in the setup.
        if (isDisabled(page)) {
            message(Level::Info,
                vork::FormatArgs(vork::translate("Setup export: Disabling screen: %0")).argNumber(fixedValue<std::uint16_t>(page, VID_IDNUM).value_or(0)).str());
            if (count(page, TID_GAUGE) > 0)
                CBX_deleteItems(page, TID_GAUGE);
            if (count(page, TID_KEYPAD_EVENT) > 0)
                CBX_deleteItems(page, TID_KEYPAD_EVENT);
        }
        // On the font page the marks from checkFontUsage() decide, and the reference check below
        // is skipped.
        if (number == 0x7FFF) {
            for (StoreItem* gauge : children(page, TID_GAUGE)) {
                if (fixedValue<std::uint8_t>(gauge, VID_ITEM_IN_USE).value_or(0) != 0)
                    continue;
                message(Level::Warning, vork::translate("Setup export: Removed invalid gauge: ") + textOf(gauge, VID_NAME));
                CBX_deleteItem(gauge);
            }
            continue;
        }
        for (StoreItem* gauge : children(page, TID_GAUGE))
            for (StoreItem* reference : children(gauge, TID_REFERENCE)) {
                const auto key = fixedValue<std::uint16_t>(reference, VID_RID);
                // References under keys 1 to 64 and 66 are dropped when they lead to nothing;
                // entries with another key, or with none, are left as they are.
                if (!key || !(*key == 66 || (*key >= 1 && *key <= 64)) || CBX_getReference(gauge, *key))
                    continue;
                vork::String name = textOf(reference, VID_NAME);
                if (name.empty())
                    name = textOf(reference, VID_UUID_STR);
                message(Level::Warning, vork::translate("Setup export: Removed invalid output reference: ") + name);
                CBX_deleteItem(reference);
            }
    }
}

// Points events of type 6 whose target page is absent or disabled at an enabled page from 1 to 4:
// the next number upwards, else the lowest. With only pages 2 and 4 enabled, target 3 becomes 4
// and target 7 becomes 2. Target 0 and enabled targets above 4 are left alone.
void SetupExportJob::redirectPageEvents()
{
    std::vector<std::uint16_t> enabled, low;
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES)) {
        const auto number = fixedValue<std::uint16_t>(page, VID_IDNUM).value_or(0);
        if (number == 0 || isDisabled(page))
            continue;
        enabled.push_back(number);
        if (number >= 1 && number <= 4)
            low.push_back(number);
    }
    // Both lists must be sorted for the binary searches below, and low.front() must be the lowest
    // page.
    std::sort(enabled.begin(), enabled.end());
    std::sort(low.begin(), low.end());
    if (low.empty())
        return; // nowhere to send an event; it stays as it is
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES))
        for (StoreItem* event : children(page, TID_KEYPAD_EVENT)) {
            if (fixedValue<std::uint8_t>(event, VID_EVENT_TYPE) != std::uint8_t(6))
                continue;
            const std::uint16_t target = fixedValue<std::uint16_t>(event, VID_COUNT).value_or(0);
            if (target == 0 || std::binary_search(enabled.begin(), enabled.end(), target))
                continue;
            const auto next = std::lower_bound(low.begin(), low.end(), target);
            setValue<std::uint16_t>(event, VID_COUNT, next != low.end() ? *next : low.front());
        }
}

// Builds the logger's table over root_, by build() for the new layout or source by source for the
// old one, and stores the resulting schedule in the first gauge named LOGGER. Without such a gauge
// the schedule is not stored, and this is not an error.
void SetupExportJob::buildRecordTable()
{
    progress("Building record table...");
    RecordTable table { SetupItemAdaptor(root_) };
    table.deviceMode = true;
    if (params_.newLoggerFormat) {
        table.build();
    } else {
        table.clearLogMarks();
        canOutputsFit_ = table.addCanOutputSources();
        table.addBusSourceEntries();
        table.addSourceEntries(TID_A2D, 0x0100, table.displayNode());
        table.addSourceEntries(TID_SPEED_SSR, 0x0200, table.displayNode());
        table.addZururEntries();
    }
    table.buildSchedule();

    StoreItem* logger = nullptr;
    for (StoreItem* page : children(display_, TID_SCREEN_PAGES)) {
        logger = CBX_findShallowUtf8(page, TID_GAUGE, VID_NAME, "LOGGER");
        if (logger)
            break;
    }
    if (!logger)
        return;
    // The low byte goes first whatever the host's byte order: the word 0x0102 is stored as 02 01.
    Bytes words;
    for (std::uint16_t word : table.schedule) {
        words.push_back(static_cast<std::uint8_t>(word));
        words.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    StoreDataDescriptor block {};
    block.flags = 8;
    block.size = words.size();
    // The descriptor only points at the bytes, so words has to stay unchanged until the insert
    // call is done.
    block.data = words.data();
    CBX_insertData(logger, &block, 0);
    // The interval is stored in the width the library gives for this id, and only when it differs.
    // An absent value or one of another size reads as nullopt, which also differs, and is
    // therefore written.
    const std::uint32_t width = CBX_vidSize(VID_MILLISECS, 0);
    if (width == 2 && fixedValue<std::uint16_t>(logger, VID_MILLISECS) != table.scheduleInterval)
        setValue<std::uint16_t>(logger, VID_MILLISECS, table.scheduleInterval);
    else if (width == 4 && fixedValue<std::uint32_t>(logger, VID_MILLISECS) != table.scheduleInterval)
        setValue<std::uint32_t>(logger, VID_MILLISECS, table.scheduleInterval);
}

// A false return and a std::system_error give the caller the same error; the system's own text
// goes to the message log. result_ is filled in only after success.
Error SetupExportJob::writeImage()
{
    progress("Exporting setup binary...");
    const vork::String name = tempFileName();
    const std::filesystem::path path(vork::toUtf8(name));
    const auto failed = [&] {
        return Error::failed(vork::FormatArgs(vork::translate("Failed to export setup to \"%0\"")).arg(name).str());
    };
    try {
        if (!SetupExporter::exportToFile(path, session_, [&](const vork::String& text) { message(Level::Warning, text); }))
            return failed();
    } catch (const std::system_error& e) {
        message(Level::Error, vork::String::fromUtf8(e.what(), std::strlen(e.what())));
        return failed();
    }
    progress("Setup exported successfully.");
    message(Level::Info, name);
    result_.imageFile = name;
    result_.imageSize = vork::fileSize(name);
    return {};
}

// Copies the reworked setup into a second session and strips the copy down to what logging needs,
// so that, apart from the MD5 value, the export session keeps its contents. The result is saved to
// memory first and then written to the file in one go.
Error SetupExportJob::writeLoggerSetup()
{
    const vork::String name = tempFileName();
    if (!canOutputsFit_)
        return Error::failed(vork::translate(
            "The logger setup was not written: more than 256 CAN outputs are logged, and this display's logger "
            "numbers at most 256."));
    Calbrin5::Session logger;
    // Deleted before the copy is made, so that the logger setup does not carry it.
    CBX_deleteValue(root_, VID_FILE_MD5);
    StoreItem* root = CBX_getRoot(logger.handle());
    CBX_copyContents(root_, root);
    StoreItem* display = child(root, EQUIP_VX24, 0);
    if (display) {
        // Equipment without outputs adds nothing, not even its scalars. Sources are not copied:
        // they stay under the equipment, where moveCanSignalsToMessages() reads them.
        for (StoreItem* equipment : children(root, EQUIP_EXTERNAL)) {
            if (count(equipment, TID_OUTPUT) == 0)
                continue;
            for (StoreItem* item : children(equipment, TID_SCALAR))
                CBX_copyItem(item, display);
            for (StoreItem* item : children(equipment, TID_OUTPUT))
                CBX_copyItem(item, display);
        }
        for (std::uint16_t tid : { TID_BITMAP, TID_FONT_TABLE })
            if (count(display, tid) > 0)
                CBX_deleteItems(display, tid);
        // Page 0 is the only one kept. A page without a number goes too, because an empty optional
        // differs from 0.
        for (StoreItem* page : children(display, TID_SCREEN_PAGES))
            if (fixedValue<std::uint16_t>(page, VID_IDNUM) != std::uint16_t(0))
                CBX_deleteItem(page);
        // This runs after the equipment's outputs were copied in, so they are filtered as well. An
        // output with nothing behind reference 65 is treated as type 0 and deleted.
        for (StoreItem* output : children(display, TID_OUTPUT)) {
            StoreItem* source = CBX_getReference(output, 65);
            const auto tid = source ? CBX_getTid(source, nullptr) : 0;
            if (tid != TID_SCALAR && tid != TID_FUNCTION && tid != TID_BIT_STRING && tid != TID_BITMASK)
                CBX_deleteItem(output);
        }
        for (std::uint16_t tid : { TID_BITMAP_SEL, TID_ALARM, TID_ERROR_STRING, TID_ON_CHANGE })
            if (count(display, tid) > 0)
                CBX_deleteItems(display, tid);
        if (params_.newLoggerFormat)
            moveCanSignalsToMessages(display);
    }

    const auto failed = [&] {
        return Error::failed(vork::FormatArgs(vork::translate("Failed to save log setup to \"%0\".")).arg(name).str());
    };
    const Bytes bytes = saveToMemory(logger.handle());
    // A failed save shows as an empty buffer and is caught before the target file is opened.
    if (bytes.empty())
        return failed();
    try {
        platform::files::AtomicSave save(std::filesystem::path(vork::toUtf8(name)));
        save.write(bytes.data(), bytes.size());
        save.commit();
    } catch (const std::system_error& e) {
        message(Level::Error, vork::String::fromUtf8(e.what(), std::strlen(e.what())));
        return failed();
    }
    result_.loggerSetupFile = name;
    return {};
}

// For the new layout, outputs that read signals of the same CAN message are made to share one
// source. The sources are first grouped by message, then each matching output takes over the
// placement of its signal and is pointed at the message's first source. Sources are deleted last,
// because the steps before work with their handles.
void SetupExportJob::moveCanSignalsToMessages(StoreItem* display)
{
    StoreItem* root = CBX_getRoot(CBX_getItemSession(display));
    const std::vector<StoreItem*> buses = children(root, EQUIP_EXTERNAL);
    // Only the first two external buses are handled; outputs that read from a later one are left
    // unchanged by the loop over outputs.
    const std::size_t logged = std::min<std::size_t>(buses.size(), 2);
    std::array<std::vector<CanMessageLayout>, 2> messages;
    for (std::size_t position = 0; position < logged; ++position)
        for (StoreItem* source : children(buses[position], TID_SOURCE)) {
            CanMessageLayout message;
            // A source with rate 255 joins no message, so the search below finds none for its
            // outputs and leaves them unchanged.
            if (!readCanInputDefinition(SetupItemAdaptor(source), message) || message.rate == 255)
                continue;
            auto& list = messages[position];
            // Sources of one message become a single entry: S1, S2 and S3 with the same message
            // give one layout, and outputs reading any of them later refer to that layout's first
            // signal.
            const auto same = std::find_if(
                list.begin(), list.end(), [&](const CanMessageLayout& m) { return isSameCanMessage(m, message); });
            if (same != list.end())
                same->addSignal(message.signals.front(), message.rate);
            else
                list.push_back(message);
        }

    std::vector<StoreItem*> unlinked;
    for (StoreItem* output : children(display, TID_OUTPUT)) {
        StoreItem* signal = CBX_getReference(output, 1);
        if (!signal) {
            unlinked.push_back(output);
            continue;
        }
        SetupItemAdaptor item(signal);
        CanSignalLayout layout;
        // The plain placement is tried first and the protected one only if that fails. The outcome
        // also selects which set of value ids is copied below.
        const bool plain = readSignalPlacement(layout, item);
        if (!plain && !readProtectedSignalPlacement(layout, item))
            continue;
        // CBX_getTid() reports the index of the bus here, and it is used to pick from the two
        // message lists. The start value of -1 makes the range check fail if no index was given.
        std::int32_t position = -1;
        StoreItem* bus = CBX_getParent(signal);
        if (!bus || CBX_getTid(bus, &position) != EQUIP_EXTERNAL || position < 0 || position > 1)
            continue;
        const auto& list = messages[std::size_t(position)];
        // The message is found by the handle of the signal itself, so a signal with an equal
        // placement in another message cannot be mistaken for it.
        const auto message = std::find_if(list.begin(), list.end(), [&](const CanMessageLayout& m) {
            return std::any_of(m.signals.begin(), m.signals.end(),
                [&](const CanSignalLayout& s) { return s.item.storeItem() == signal; });
        });
        if (message == list.end())
            continue;
        const std::uint16_t ids[2][4] = { { VID_CAN_DBC_START_BIT, VID_CAN_DBC_LENGTH, VID_CAN_DBC_DATA_TYPE, VID_LITTLE_ENDIAN },
            { VID_PROTECTED_CAN_DBC_START_BIT, VID_PROTECTED_CAN_DBC_LENGTH, VID_PROTECTED_CAN_DBC_DATA_TYPE,
                VID_PROTECTED_LITTLE_ENDIAN } };
        // Once it is pointed at the shared source, the output no longer leads to its own signal,
        // so start bit, length and data type have to be stored on the output first.
        const std::uint16_t* placement = ids[plain ? 0 : 1];
        for (int k = 0; k < 3; ++k)
            if (hasValue(signal, placement[k]))
                CBX_copyValue(placement[k], signal, output);
        // The byte order is written from the layout that was read, not copied, so both items state
        // it even when the signal had no such value.
        for (StoreItem* item : { output, signal })
            setValue<std::uint8_t>(item, placement[3], layout.littleEndian ? 1 : 0);
        StoreItem* representative = message->signals.front().item.storeItem();
        // An output that already reads the first source needs no new reference.
        if (representative && representative != signal) {
            const std::uint32_t vid = CBX_getReferenceVid(output, 1);
            CBX_createReference(output, 1, vid ? vid : std::uint32_t(VID_NAME), representative);
        }
    }
    // Outputs without a signal are collected during the loop and removed here, once the others
    // have been moved.
    for (StoreItem* output : unlinked)
        CBX_deleteItem(output);

    // The sources of signals now read through their message's first source go; that one stays.
    for (std::size_t position = 0; position < logged; ++position)
        for (StoreItem* source : children(buses[position], TID_SOURCE))
            if ((hasValue(source, VID_CAN_DBC_START_BIT) || hasValue(source, VID_PROTECTED_CAN_DBC_START_BIT))
                && !hasValue(source, VID_BYTE_MASK))
                CBX_deleteItem(source);
}

} // namespace

// Each call gets a job of its own, because a run alters the session it has opened.
std::pair<Error, ExportedSetupInfo> exportSetupImage(const ExportSetupParams& params, FontSheetRenderer& renderer)
{
    return SetupExportJob(params, renderer).run();
}

} // namespace Display
