// Fuzz target: arbitrary bytes opened as a setup file, for editing and as a preview: validation, the
// completion pass, the item tree, the models of init; then an edit, its undo and a look at the pages.
// Refusals are exceptions of the library's family; anything else is a fault.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

namespace {

struct FatalStopped
{
};

std::string scratchFile(std::size_t size)
{
    // the extension decides the display type of a setup that stores none, or corrects one that differs
    static const char* const extensions[] = { ".qorvx7", ".lmk4", ".vx34", ".bin" };
    static const std::string base
        = (std::filesystem::temp_directory_path() / ("setup-document-fuzz-" + std::to_string(::getpid())))
              .string();
    return base + extensions[size % 4];
}

void exercise(SetupModel& setup)
{
    vork::CommandHistory history;
    setup.setUndoHandler(&history);
    setup.setupVersionText();
    for (std::uint16_t number : setup.screen().numbers())
        Screen::displayName(setup, number);
    if (setup.openMode() != OpenMode::Preview && setup.setupItem()) {
        setup.setNotes(vork::String("fuzz"));
        {
            SetupUndoScope scope(setup, vork::String("edit"));
            if (SetupItemPtr page = setup.pageItem(1))
                page->remove();
            setup.setupItem()->appendChild(TID_GROUP);
        }
        history.undo();
        history.undo();
        history.redo();
    }
    setup.setUndoHandler(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        SetupModel::setFatalStop([] { throw FatalStopped {}; });
        return true;
    }();
    (void)installed;
    const std::string path = scratchFile(size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const vork::String file = vork::String::fromUtf8(path.data(), path.size());
    for (bool preview : { false, true }) {
        try {
            std::shared_ptr<SetupModel> setup
                = preview ? SetupModel::openForPreview(file) : SetupModel::openForEditing(file);
            exercise(*setup);
        } catch (const vork::Exception&) {
            // refused: not a setup, not supported, or a store that refuses an edit
        } catch (const FatalStopped&) {
            __builtin_trap(); // runaway notification on plain input is a fault
        }
    }
    std::filesystem::remove(path);
    return 0;
}
