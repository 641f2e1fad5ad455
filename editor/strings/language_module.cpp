// The one export of a language module: its string table, as compiled into the library.
#include "platform/resource/resource_table.h"

#include <cstddef>

extern "C" __attribute__((visibility("default"))) const char* SgbLanguageStrings(std::size_t* size)
{
    const platform::resource::Resource* table = platform::resource::findResource("SigbaseStrings");
    if (!table)
        return nullptr;
    if (size)
        *size = table->size;
    return reinterpret_cast<const char*>(table->data);
}
