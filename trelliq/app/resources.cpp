/*
 * Turns fixed tables of file names into a catalogue of embedded resources and enters those found
 * in the program into the application's resource index. Names are worked out once, when the
 * catalogue is first asked for; registration then looks up each row and adds drawings for the
 * pictures. The help texts are read back from that index, so they can be loaded only after
 * registration. registerStockResources runs the steps in the order they depend on each other and
 * sets the stock icons last.
 */
#include "trelliq/app/resources.h"

#include "trelliq/common/help_ids.h"

#include "vork/base/exception.h"
#include "vork/base/regular_file.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/gui/help.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/icon.h"

#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>

#include <iterator>

namespace {

// Each name here stands for six files, one per entry of kScales, and the scale is part of each
// resource name. "zoom-in.png" therefore gives six rows, from 100 to 400.
const char* const kScaledPngs[] = {
    "alarms.png", "animation.png", "app-update.png", "arrow-back.png", "arrow-down.png", "arrow-forward.png",
    "arrow-up.png", "binoculars.png", "box-checked.png", "box-unchecked.png", "brightness.png",
    "calculate.png", "camera.png", "can-bus.png", "can-message.png", "can-node.png", "can-signal-info.png",
    "can-signal.png", "channels.png", "chevron-down.png", "chevron-left.png", "chevron-right-double.png",
    "chevron-right.png", "chevron-up.png", "clipboard.png", "close.png", "cog.png", "cogs.png",
    "collapse-left.png", "connect.png", "copy.png", "countdown.png", "cross.png", "cut.png",
    "dark-calculate.png", "dark-can-signal-info.png", "dark-connect.png", "dark-cross.png", "dark-delete.png",
    "dark-disconnect.png", "dark-error.png", "dark-folder-open-drop.png", "dark-folder-open.png",
    "dark-info.png", "dark-new.png", "dark-obdii-db.png", "dark-obdii-scan.png", "dark-obdii.png",
    "dark-plus.png", "dark-save.png", "dark-saveas.png", "dark-tick.png", "dark-upload-go.png",
    "dark-warning-overlay.png", "dark-warning.png", "debug.png", "delete.png", "disconnect.png",
    "display-all.png", "display.png", "dock_autohide.png", "dock_close.png", "dock_pinned.png",
    "download.png", "drop-down.png", "error.png", "events.png", "expand-right.png", "firmware-upload.png",
    "fit-bounds.png", "folder-open-drop.png", "folder-open.png", "folder.png", "format-bold.png",
    "format-italic.png", "format-underlined.png", "fullscreen.png", "graphic-multi.png", "graphic-single.png",
    "group.png", "help.png", "history.png", "home.png", "image.png", "info.png", "key.png", "keyboard.png",
    "label.png", "lap-timing.png", "layout-edit.png", "layout-lock-black.png", "layout-lock.png", "lock.png",
    "log-channel.png", "logger.png", "minus.png", "more-horiz.png", "navigate.png", "new.png", "night.png",
    "obdii-db.png", "obdii-scan.png", "obdii.png", "odometer.png", "page.png", "paragraph-center.png",
    "paragraph-justify.png", "paragraph-left.png", "paragraph-right.png", "paste.png", "plus.png",
    "program-clock.png", "radio-checked.png", "radio-unchecked.png", "redo.png", "refresh.png", "save.png",
    "saveas.png", "screen-clear.png", "screen-duplicate.png", "search.png", "select-all.png",
    "select-none.png", "shift-lights.png", "simulator.png", "skip.png", "snap.png", "star-border.png",
    "star-filled.png", "tacho-round.png", "theme.png", "tick.png", "timer.png", "undo.png", "ungroup.png",
    "units.png", "update.png", "upload-go.png", "upload.png", "usage-stats.png", "warning-overlay.png",
    "warning.png", "warningmsg.png", "wrench.png", "z-lower.png", "z-raise.png", "z-to-back.png",
    "z-to-front.png", "zoom-in.png", "zoom-out.png", "app-update.48x48.png", "beacon-hover.48x48.png",
    "beacon-press.48x48.png", "beacon.48x48.png", "cog.48x48.png", "connect.48x48.png",
    "dark-error.48x48.png", "dark-info.48x48.png", "dark-question.48x48.png", "dark-tick.48x48.png",
    "dark-warning.48x48.png", "display.48x48.png", "folder-open.48x48.png", "info.48x48.png",
    "lock.48x48.png", "play-hover.48x48.png", "play.48x48.png", "save.48x48.png", "stop-hover.48x48.png",
    "stop.48x48.png", "tick.48x48.png", "units.48x48.png", "usage-stats.48x48.png", "warning.48x48.png",
    "dark-dock_bottom.png", "dark-dock_bottom_hover.png", "dark-dock_inside.png",
    "dark-dock_inside_hover.png", "dark-dock_left.png", "dark-dock_left_hover.png", "dark-dock_right.png",
    "dark-dock_right_hover.png", "dark-dock_top.png", "dark-dock_top_hover.png", "dock_bottom.png",
    "dock_bottom_hover.png", "dock_inside.png", "dock_inside_hover.png", "dock_left.png",
    "dock_left_hover.png", "dock_right.png", "dock_right_hover.png", "dock_top.png", "dock_top_hover.png",
    "gauge-animation.16x16.png", "gauge-bar-hs.16x16.png", "gauge-bar-ht.16x16.png",
    "gauge-bar-tacho.16x16.png", "gauge-bar-vs.16x16.png", "gauge-bar-vt.16x16.png", "gauge-bit.16x16.png",
    "gauge-cross-hair.16x16.png", "gauge-graph.16x16.png", "gauge-group.16x16.png", "gauge-image.16x16.png",
    "gauge-limiter.16x16.png", "gauge-menu.16x16.png", "gauge-needle.16x16.png",
    "gauge-round-tacho.16x16.png", "gauge-shape.16x16.png", "gauge-text-history.16x16.png",
    "gauge-text-input.16x16.png", "gauge-text-msg.16x16.png", "gauge-text.16x16.png",
    "gauge-unknown.16x16.png", "gauge-value.16x16.png", "gauge-warning.16x16.png", "qor_logo_150.png",
    "brenlow_logo.png", "brenlow_display_editor.png", "vork_logo_150.png",
};
// One file per picture. isScaled searches this table to decide how a resource is named, so moving
// a name between the two PNG tables changes the resource it is looked up by. If a name stood in
// both, its six scaled rows would all lose the scale from their names.
const char* const kSinglePngs[] = {
    "trel_blank_brenlow.png", "trel_blank_qor.png", "empty.png", "dock_btn_locked.png", "dock_btn_split.png",
    "dock_btn_nosplit.png", "dock_btn_unlocked.png", "dock_config.png", "dock_dotdotdot.png",
    "dock_group_on.png", "dock_group_off.png", "dock_insert.png", "dock_insert_hover.png", "dock_markers.png",
    "big_question.png", "big_recycle.png", "big_success.png", "big_warning.png", "bigfolder.png",
    "colours.png", "wq10.png", "general.png", "big_checklist.png", "big_connection_mgr.png", "big_error.png",
    "big_globe.png", "big_info.png",
};
// Drawings get a single row with scale 100, yet the resource name carries no scale.
const char* const kSvgs[] = {
    "gauge-animation.svg", "gauge-bar-hs.svg", "gauge-bar-ht.svg", "gauge-bar-tacho.svg", "gauge-bar-vs.svg",
    "gauge-bar-vt.svg", "gauge-bit.svg", "gauge-cross-hair.svg", "gauge-graph.svg", "gauge-group.svg",
    "gauge-image.svg", "gauge-limiter.svg", "gauge-menu.svg", "gauge-needle.svg", "gauge-round-tacho.svg",
    "gauge-shape.svg", "gauge-text-history.svg", "gauge-text-input.svg", "gauge-text-msg.svg",
    "gauge-text.svg", "gauge-unknown.svg", "gauge-value.svg", "gauge-warning.svg",
};
// loadHelpTexts cannot do without "help-default-qor.xml"; the other two are entered but not read
// in this code.
const char* const kTexts[] = {
    "trelliq_metrics_ids.xml", "help-default-qor.xml", "help-default.xml",
};

constexpr int kScales[] = { 100, 125, 150, 200, 300, 400 };

// Lays the tables out in registration order: scaled pictures, single pictures, drawings, texts.
// The resource names set here are provisional, since scale 100 is also passed for files whose
// names must not contain it; resourceCatalogue puts them right.
std::vector<ResourceRow> buildCatalogue()
{
    std::vector<ResourceRow> rows;
    // The braces fill ResourceRow by position, so their order has to follow the struct's fields.
    auto add = [&rows](const char* type, const char* name, int scale) {
        rows.push_back({ type, name, scale, resourceNameFor(name, scale) });
    };
    for (const char* name : kScaledPngs)
        for (int scale : kScales)
            add("png", name, scale);
    // The catalogue lists this logo a second time.
    for (int scale : kScales)
        add("png", "vork_logo_150.png", scale);
    for (const char* name : kSinglePngs)
        add("png", name, 100);
    for (const char* name : kSvgs)
        add("svg", name, 100);
    for (const char* name : kTexts)
        add("string", name, 0);
    return rows;
}

// Images with one scale, drawings and texts carry no scale in their resource names.
bool isScaled(const ResourceRow& row)
{
    // The table holds C strings, but fileName is a std::string, so find compares the characters
    // and not the pointers. Drawings and texts fail the type test and are never searched for.
    return row.type == "png" && std::find(std::begin(kSinglePngs), std::end(kSinglePngs), row.fileName)
        == std::end(kSinglePngs);
}

} // namespace

// A scale of 0 or less asks for the plain name without a scale part.
std::string resourceNameFor(const std::string& fileName, int scale)
{
    return vork::gui::wx::iconResourceName(fileName, scale > 0 ? scale : 0);
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The initialisation of a function's static runs once, even when several threads arrive
// together.
const std::vector<ResourceRow>& resourceCatalogue()
{
    static const std::vector<ResourceRow> rows = [] {
        std::vector<ResourceRow> built = buildCatalogue();
        // Names every row again, now with the scale only where the file has one. The row for
        // "empty.png" keeps scale 100, but by the rule in the header its resource becomes
        // "IDR___empty_npng" instead of "IDR___empty_nx100_npng". Without this pass, single
        // pictures and drawings would be looked up under the wrong names.
        for (ResourceRow& row : built)
            row.resourceName = resourceNameFor(row.fileName, isScaled(row) ? row.scale : 0);
        return built;
    }();
    return rows;
}

// Each handler is added only when none for its type is registered, so repeated calls do no harm.
// wxImage takes ownership of the handlers and deletes them at clean-up, which is why they are
// created with new and not kept here.
void registerImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) {
        auto* gif = new wxGIFHandler;
        gif->SetName("GIF file");
        gif->SetExtension("gif");
        gif->SetMimeType("image/gif");
        wxImage::AddHandler(gif);
    }
}

// Needs theApp to exist, as the index belongs to it. The catalogue goes in first and the drawings
// derived from picture names second, so that the second loop can see which drawings are already
// there.
int registerEmbeddedResources()
{
    int entered = 0;
    vork::ResourceIndex& index = vork::gui::wx::theApp->resources();
    for (const ResourceRow& row : resourceCatalogue()) {
        const void* data = nullptr;
        std::uint64_t size = 0;
        // A row without a compiled-in resource is no error; it is left out of the index and of the
        // returned count.
        if (!vork::loadRawResource(vork::String(row.resourceName.c_str()), data, size))
            continue;
        vork::ResourceEntry entry;
        entry.type = row.type;
        entry.name = row.fileName;
        entry.scale = row.scale;
        // The entry takes the pointer to the embedded bytes as it is; no copy is made here.
        entry.data = data;
        entry.size = size;
        index.add(entry);
        ++entered;
    }
    // A picture without a PNG is drawn: "zoom-in.png" from "zoom-in.svg".
    for (const std::string& drawing : drawingNames()) {
        // A drawing that is already in the index is not entered a second time.
        if (index.variants("svg", drawing))
            continue;
        const void* data = nullptr;
        std::uint64_t size = 0;
        // Scale 0, because drawings are compiled in under plain names. The entry itself is given
        // scale 100, like the drawings from the catalogue.
        if (!vork::loadRawResource(vork::String(resourceNameFor(drawing, 0).c_str()), data, size))
            continue;
        vork::ResourceEntry entry;
        entry.type = "svg";
        entry.name = drawing;
        entry.scale = 100;
        entry.data = data;
        entry.size = size;
        index.add(entry);
        ++entered;
    }
    return entered;
}

// Swaps the last four characters of each picture's name for ".svg" and keeps the order of first
// appearance. A size in the name stays: "cog.48x48.png" gives "cog.48x48.svg", which is a
// different drawing from "cog.svg".
std::vector<std::string> drawingNames()
{
    std::vector<std::string> names;
    for (const ResourceRow& row : resourceCatalogue()) {
        // The length test keeps the subtraction below from wrapping round, as size() is unsigned.
        if (row.type != "png" || row.fileName.size() < 4)
            continue;
        std::string name = row.fileName.substr(0, row.fileName.size() - 4) + ".svg";
        // The six scale rows of a picture all lead to the same drawing name, and only the first
        // adds it.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

void loadHelpTexts()
{
    // The table's ids are registered by now; naming it here links it into the program.
    trelliq_help::helpIds();
    const vork::ResourceIndex::Variants* builtIn =
        vork::gui::wx::theApp->resources().variants("string", "help-default-qor.xml");
    // Also reached when registerEmbeddedResources has not run yet, because the index then has no
    // such entry.
    if (!builtIn || builtIn->empty())
        throw vork::ResourceNotFoundException("Could not load help resource");
    const vork::ResourceEntry& entry = builtIn->front();
    // The embedded text is passed as a begin and end pair, so it needs no terminating zero.
    const char* begin = static_cast<const char*>(entry.data);
    vork::gui::wx::loadHelp(vork::gui::wx::helpRegistry(), begin, begin + entry.size);

    // Only a regular file is read: a FIFO or a device of that name never holds up the start.
    std::string extra;
    // The result is not examined: help.xml is optional, and only the text that was read decides
    // whether anything more is loaded. It goes into the same registry after the built-in texts.
    vork::readRegularFile(vork::nativePath(vork::joinPath(vork::appFolder(), "help.xml")).string(), extra);
    if (!extra.empty())
        vork::gui::wx::loadHelp(vork::gui::wx::helpRegistry(), extra.data(), extra.data() + extra.size());
}

// The index has to be filled before loadHelpTexts looks into it. An exception from there passes
// through to the caller, and the stock icons are then not set.
void registerStockResources()
{
    registerImageHandlers();
    registerEmbeddedResources();
    loadHelpTexts();
    using vork::gui::wx::App;
    vork::gui::wx::setOkIcon(App::findThemedIcon("tick.png"));
    vork::gui::wx::setCancelIcon(App::findThemedIcon("cross.png"));
    vork::gui::wx::GenericModelEditor::setDefaultAddRemoveIcons(
        App::findThemedIcon("plus.png"), App::findThemedIcon("minus.png"));
    vork::gui::wx::GenericModelEditor::setDefaultMoveIcons(
        App::findThemedIcon("arrow-up.png"), App::findThemedIcon("arrow-down.png"));
}
