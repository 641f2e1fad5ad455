// Fuzz target: arbitrary bytes read as a tag definitions file; a refusal is one of the library's
// exceptions, anything else is a fault. What reads is listed and changed.
#include <cstdint>
#include <sstream>
#include <string>

#include "trelliq/setup/tag_definitions_file.h"
#include "trelliq/setup/tag_list.h"
#include "vork/base/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        TagDefinitionsFile file(in, vork::String("fuzz.xml"));
        vork::String list;
        for (const vork::String& name : file.names()) {
            isValidTagName(name);
            list += name;
            list += ";";
        }
        if (!file.names().empty())
            removeTagFromList(list, file.names().front());
        file.add(vork::String("Fuzz"));
        file.remove(vork::String("Fuzz"));
    } catch (const vork::Exception&) {
    }
    return 0;
}
