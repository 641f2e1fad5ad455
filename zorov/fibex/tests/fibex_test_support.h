// Helpers of the FIBEX tests: parsed documents from texts and files of the test data folder.
#pragma once

#include "zorov/fibex/internal/xml.h"

#include <filesystem>
#include <memory>
#include <string>

namespace fibextest {

/// The namespace declarations of a FIBEX root element.
extern const char* const kNamespaces;

/// A FIBEX document of the given version around body (body goes inside fx:FIBEX).
std::string fibex(const std::string& body, const std::string& version = "3.0");

/// Parses text; fails the test when it is not well formed.
std::unique_ptr<Fibex::XmlDocument> parse(const std::string& text);

/// The first element below the document element that xpath selects.
Fibex::XmlNode* node(const Fibex::XmlDocument& document, const std::string& xpath);

std::filesystem::path dataFile(const char* name);

} // namespace fibextest
