// Fuzz target: arbitrary bytes stored as a picture element's data and read back. The first byte
// picks where they go: the stream child (any format), the element's own data (PNG of older
// elements), or both. Bytes that are no picture must give "Load failed"; a picture that reads is
// converted to the display block again and scaled to a thumbnail.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "setupvocab/vocabulary.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    const std::uint8_t mode = data[0] % 3;
    const auto* bytes = data + 1;
    const auto count = static_cast<std::uint32_t>(size - 1);
    // The toolkit's GIF decoder keeps its buffers when a damaged file ends early; fuzzing it only
    // grows memory until the run stops. GIF files are covered by the tests.
    if (count >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
        return 0;

    SetupItemPtr element;
    {
        SetupUndoScope scope(*setup, vork::String("fuzz"));
        element = setup->setupItem()->insertChild(TID_BITMAP, -1);
        if (mode != 1)
            element->insertChild(TID_GRAPHIC_STREAM, -1)->insertData(count, bytes);
        if (mode != 0)
            element->insertData(count, bytes);
    }
    {
        std::unique_ptr<Graphic> graphic = Graphic::fromItem(element);
        if (graphic->bitmap().IsOk()) {
            SetupUndoScope scope(*setup, vork::String("convert"));
            graphic->convertTo16bpp();
            if (rgb565Block(graphic->bitmap()).size() != std::size_t(graphic->width()) * graphic->height() * 2)
                std::abort();
            graphic->thumbnail(16, 16);
        } else if (graphic->error() != "Load failed") {
            std::abort();
        }
    }
    SetupUndoScope scope(*setup, vork::String("clean"));
    element->remove();
    return 0;
}
