// Helpers of the FIBEX tests.
#include "fibex_test_support.h"

#include <gtest/gtest.h>

namespace fibextest {

// Builds and queries the documents of the FIBEX tests: fibex wraps a body in a root element with
// these declarations, parse turns the text into an owned document, and node selects from it.
const char* const kNamespaces
    = "xmlns:fx=\"http://www.asam.net/xml/fbx\" xmlns:ho=\"http://www.asam.net/xml\" "
      "xmlns:flexray=\"http://www.asam.net/xml/fbx/flexray\"";

std::string fibex(const std::string& body, const std::string& version)
{
    return "<?xml version=\"1.0\"?>\n<fx:FIBEX " + std::string(kNamespaces) + " VERSION=\"" + version + "\">"
        + body + "</fx:FIBEX>\n";
}

std::unique_ptr<Fibex::XmlDocument> parse(const std::string& text)
{
    auto document = std::make_unique<Fibex::XmlDocument>();
    document->reset(Fibex::ParseFibexXml(text));
    // The failure is not fatal: the caller still gets the document object, then without content.
    EXPECT_TRUE(*document) << text;
    return document;
}

Fibex::XmlNode* node(const Fibex::XmlDocument& document, const std::string& xpath)
{
    return Fibex::SelectNode(document.root(), xpath);
}

std::filesystem::path dataFile(const char* name)
{
    return std::filesystem::path(QOR_TEST_DATA) / name;
}

} // namespace fibextest
