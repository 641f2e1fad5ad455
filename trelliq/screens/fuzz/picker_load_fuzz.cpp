// Fuzz target: arbitrary bytes as a picture file that a picker loads into a setup: the file is
// read, compared with the screen and, when it loads and fits, added. A file that does not load
// must give "Failed to load image from file: ..."; nothing else may escape.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/graphic_file_load.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The toolkit's GIF decoder keeps its buffers when a damaged file ends early (see graphic_fuzz).
    if (size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        return 0;
    static std::shared_ptr<SetupModel> setup = SetupModel::createNew(3);
    // in the working folder, which the fuzz runner makes for the run and removes after it
    static const std::filesystem::path path = std::filesystem::absolute("picker-fuzz-" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const vork::String name = vork::fromNativePath(path);
    try {
        GraphicFileLoad load = prepareGraphicFile(*setup, name);
        if (load.existing || !load.temporary)
            std::abort(); // the setup never keeps this file
        const bool tooBig = load.temporary->width() > load.screenWidth || load.temporary->height() > load.screenHeight;
        if (tooBig != load.tooBig || load.temporary->width() <= 0 || load.temporary->height() <= 0)
            std::abort();
        if (!load.tooBig) {
            vork::GuardedPtr<GraphicSource> added = setup->graphicModel().addTemporary(std::move(load.temporary));
            if (!added)
                std::abort();
            SetupUndoScope scope(*setup, vork::String("clean"));
            added->setupItem()->remove();
        }
    } catch (const vork::Exception& e) {
        if (e.message().Find("Failed to load image from file: ") != 0)
            std::abort();
    }
    return 0;
}
