// The raw-resource loader over the compiled-in resource tables.
#include "vork/process/resource_index.h"

#include "platform/resource/resource_table.h"
#include "vork/base/string.h"

namespace vork {

bool loadRawResource(const String& name, const void*& data, std::uint64_t& size)
{
    try {
        const platform::resource::Resource* r = platform::resource::findResource(toUtf8(name));
        if (!r)
            return false;
        data = r->data;
        size = r->size;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vork
