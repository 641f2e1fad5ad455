// The program's embedded files: the catalogue of images, drawings and texts compiled into the
// program, their resource names, their registration in the application's resource index, the help
// texts (built-in, then "help.xml" beside the program) and the core library's stock icons.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <string>
#include <vector>

struct ResourceRow
{
    std::string type; ///< "png", "svg" or "string"
    std::string fileName;
    std::int32_t scale; ///< 100..400, or 0 for files without scale
    std::string resourceName;
};

/// The resource name of a file: "IDR___" and the name with "_" doubled, "-" as "_m" and "." as "_n";
/// with a scale above 0, ".x<scale>" is put before the extension first.
std::string resourceNameFor(const std::string& fileName, int scale);

/// The catalogue in registration order (1,385 rows).
const std::vector<ResourceRow>& resourceCatalogue();

/// The toolkit's PNG, JPEG and GIF handlers.
void registerImageHandlers();
/// Enters every catalogue row whose resource is compiled in into the App's resource index, and the
/// drawing of each picture ("name.svg" for "name.png") that is compiled in; the others are skipped.
/// Returns the number entered.
int registerEmbeddedResources();
/// The drawing names of the catalogue's pictures, once each: "zoom-in.svg" for "zoom-in.png".
std::vector<std::string> drawingNames();
/// Loads "help-default-qor.xml", then a non-empty "help.xml" of the program folder. Throws
/// vork::ResourceNotFoundException "Could not load help resource" without the built-in texts.
void loadHelpTexts();
/// All of the above, then the stock icons.
void registerStockResources();
