// Test stand-in for the transformation library: files named "*intermediate.xml" count as
// intermediate, and the transformation sets their VERSION to "2.0" and appends a FIBEX-plus version.
#include <libxml/tree.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) unsigned char IsIntermediateFibex(const char* path)
{
    const char* suffix = "intermediate.xml";
    std::size_t length = std::strlen(path);
    return length >= std::strlen(suffix) && std::strcmp(path + length - std::strlen(suffix), suffix) == 0;
}

extern "C" __attribute__((visibility("default"))) unsigned char Transform(xmlDoc* document)
{
    xmlNode* root = xmlDocGetRootElement(document);
    if (!root)
        return 0;
    xmlSetProp(root, BAD_CAST "VERSION", BAD_CAST "2.0");
    xmlNs* fx = xmlSearchNsByHref(document, root, BAD_CAST "http://www.asam.net/xml/fbx");
    xmlNode* project = xmlNewChild(root, fx, BAD_CAST "PROJECT", nullptr);
    xmlNode* extension = xmlNewChild(project, fx, BAD_CAST "MANUFACTURER-EXTENSION", nullptr);
    xmlNewChild(extension, fx, BAD_CAST "FIBEX-PLUS-VERSION", BAD_CAST "morphed");
    return 1;
}
