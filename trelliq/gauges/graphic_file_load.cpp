// Reading a picture file for the setup.
#include "trelliq/gauges/graphic_file_load.h"

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/setup.h"

// Looks the path up among the stored file names first: a match returns at once with tooBig false
// and a screen size of 0, while an empty path skips the lookup and goes straight to
// temporaryFromFile.
GraphicFileLoad prepareGraphicFile(Setup& setup, const vork::String& path)
{
    GraphicFileLoad load;
    if (!path.IsEmpty())
        load.existing = setup.graphicModel().findByName(path);
    if (load.existing)
        return load;
    load.temporary = Graphic::temporaryFromFile(path);
    load.screenWidth = setup.displayModel().width;
    load.screenHeight = setup.displayModel().height;
    load.tooBig = load.temporary->width() > load.screenWidth || load.temporary->height() > load.screenHeight;
    return load;
}
