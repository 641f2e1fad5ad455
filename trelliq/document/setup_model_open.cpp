// Opening a setup: finding the setup item, the display type against the file extension and the model
// table, compatibility, the completion pass, and the setup's version text.
#include "trelliq/document/setup_model.h"

#include <cstdio>

#include "trelliq/display/display_model.h"
#include "trelliq/document/internal/setup_tree.h"
#include "trelliq/setup/setup_builder.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"

namespace {

// Compares the code as unsigned 16 bit, so a signed -1 read from the store becomes 65535 and
// matches the last case; without the cast that comparison could not succeed.
bool handledDisplayType(std::int16_t code)
{
    const auto id = static_cast<std::uint16_t>(code);
    return id == 3 || id == 4 || id == 8 || id == 65535;
}

} // namespace

// The list order decides when both item types are present: EQUIP_VX24 wins. A result of 0 means no
// root or neither type, and validate() turns it into an invalid setup error.
std::uint16_t SetupModel::findSetupItemType() const
{
    StoreItem* root = proxy_.root();
    if (!root)
        return 0;
    for (std::uint16_t tid : { std::uint16_t(EQUIP_VX24), std::uint16_t(TID_SCREEN_PAGES) })
        if (CBX_getItemCount(root, tid) > 0)
            return tid;
    return 0;
}

// Relies on setupItemType_, which validate() fills in. A missing root and an empty item list end
// in the same exception, so callers get a non-null item.
StoreItem* SetupModel::setupItemOrThrow() const
{
    StoreItem* root = proxy_.root();
    StoreItem* item
        = root && CBX_getItemCount(root, setupItemType_) > 0 ? CBX_getItem(root, setupItemType_, 0) : nullptr;
    if (!item)
        throw vork::Exception(vork::translate("Invalid setup file"));
    return item;
}

// Returns 0 for a missing item and also for a value that is not exactly 4 bytes long;
// checkUpgradeRequired() lets a setup with 0 through.
std::uint32_t SetupModel::compatibilityVersion() const
{
    StoreItem* root = proxy_.root();
    StoreItem* item
        = root && CBX_getItemCount(root, setupItemType_) > 0 ? CBX_getItem(root, setupItemType_, 0) : nullptr;
    std::uint32_t version = 0;
    if (!item || CBX_getValue(item, VID_COMPATIBILITY_VERSION, &version, 4) != 4)
        return 0;
    return version;
}

// Refusal is reported by exception, both for a missing setup item and for a nonzero compatibility
// version, so a normal return is false.
bool SetupModel::checkUpgradeRequired() const
{
    StoreItem* item = setupItemOrThrow();
    if (compatibilityVersion() != 0) {
        const vork::String editor = SetupItemAdaptor(item).getString(VID_EDITOR_VERSION);
        // the file named on its own line, as the other refusals of an open name it
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Upgrade required: Setup is not compatible with "
                                             "this version of %0.\n%2\n\nSetup was previously "
                                             "edited with version %1"))
                .arg(vork::appProduct)
                .arg(editor)
                .arg(path_)
                .str());
    }
    return false;
}

bool SetupModel::hasSupportedDisplayType() const
{
    return handledDisplayType(displayModel_->code);
}

void SetupModel::setDisplayType(std::int16_t code)
{
    displayModel_->init(code);
}

void SetupModel::validate()
{
    vork::logging::logInfo("SetupModel: validate");
    setupItemType_ = findSetupItemType();
    StoreItem* root = proxy_.root();
    if (setupItemType_ == 0 || !root || CBX_getItemCount(root, setupItemType_) == 0)
        throw InvalidSetupFileException(
            vork::FormatArgs(vork::translate("%0 does not contain a valid %1 setup."))
                .arg(vork::fileNameOf(path_))
                .arg(vork::appProduct)
                .str());
    // The destructor runs on every way out from here, throws included, so the edits made below
    // count as already seen. savedRevision_ is left alone.
    struct SeeRevision
    {
        SetupModel& model;
        ~SeeRevision() { model.seenRevision_ = model.proxy_.revision(); }
    } seeRevision { *this };

    StoreItem* setup = CBX_getItem(root, setupItemType_, 0);
    const std::int16_t extensionType = DisplayModelTable::codeOfFileName(vork::fileNameOf(path_));
    std::int16_t stored = 0;
    std::int16_t type = 0;
    if (CBX_getValue(setup, VID_DISPLAY_TYPE, &stored, 2) == 2) {
        type = stored;
        // A known extension overrides the stored type: with 3 stored and an extension that gives
        // 4, 4 is written back and used. An extension that gives 0 leaves the stored type in
        // force.
        if (stored != extensionType && extensionType != 0) {
            vork::logging::logInfo(("Changed VID_DISPLAY_TYPE from " + std::to_string(stored) + " to "
                + std::to_string(extensionType))
                                       .c_str());
            // Only the message depends on reportFixes_; the corrected type is written either way.
            if (reportFixes_)
                addFixMessage(vork::translate(
                    "File extension did not match the display type; changed the display type ID."));
            CBX_setValue(setup, VID_DISPLAY_TYPE, &extensionType, 2);
            type = extensionType;
        }
    } else {
        // With no readable stored type the extension is the only source left, so an unknown one
        // ends the open.
        if (extensionType == 0)
            throw UnknownSetupFileTypeException(vork::translate("Unknown file extension."));
        CBX_setValue(setup, VID_DISPLAY_TYPE, &extensionType, 2);
        type = extensionType;
    }
    // Must come before hasSupportedDisplayType(), which reads the code from displayModel_ and not
    // from the local type.
    setDisplayType(type);

    if (hasSupportedDisplayType()) {
        // A preview skips the completion pass, though a type correction above has already been
        // written to its store.
        if (isPreview())
            vork::logging::logInfo("SetupModel: skipping validate for preview");
        else
            SetupBuilder(proxy_.session(), setupItemType_, *displayModel_).addPredefined();
        return;
    }
    // A nonzero type can be named in the message. Type 0 gets past this only when a stored 0 meets
    // an unknown extension.
    if (type != 0) {
        throw vork::Exception(vork::FormatArgs(vork::translate("%0 setups are not supported by %1"))
                                  .argText(displayModel_->name.c_str())
                                  .arg(vork::appProduct)
                                  .str());
    }
    throw UnknownSetupFileTypeException(vork::translate("Unknown display type."));
}

vork::String SetupModel::setupVersionText()
{
    SetupItemPtr page = pageItem(0);
    if (!page)
        return vork::translate("Unknown version");
    const auto major = page->getValueT<std::int32_t>(VID_SETUP_VER_MAJOR, 0);
    // The top byte holds a letter and the low 10 bits a number: major 2 with minor 0x4200000C
    // gives "2B012". The fallback 0x52000000 is the letter R with number 0, so a page without
    // either value gives "0R000".
    const auto minor = page->getValueT<std::uint32_t>(VID_SETUP_VER_MINOR, 0x52000000u);
    char text[64];
    std::snprintf(text, sizeof text, "%d%c%03d", major, static_cast<char>(minor >> 24),
        static_cast<int>(minor & 0x3FF));
    return vork::String(text);
}
