// Character references over vork::String; the coding itself works on plain wide text.
#include "vork/xml/entities.h"

#include "vork/xml/internal/entity_codec.h"

namespace vork {

String encodeCharacterEntities(const String& text)
{
    return String(xmlscan::encodeEntities({text.wc_str(), text.length()}));
}

String decodeCharacterEntities(const String& text)
{
    return String(xmlscan::decodeEntities({text.wc_str(), text.length()}));
}

} // namespace vork
