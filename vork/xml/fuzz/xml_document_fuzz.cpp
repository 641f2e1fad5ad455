// Fuzz target: any bytes as an XML file, read into the document tree and through the XML archive.
// A document that reads writes bytes that read again, and from the second writing on the bytes
// stay; the archive walks every element, reading its text and numbers, and keeps mementos beyond
// its life.
#include "vork/xml/archive_xml.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

#include "vork/base/exception.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string written(const vork::Dom& document)
{
    std::ostringstream out;
    vork::XmlSerializer().write(document, out);
    return out.str();
}

void walk(vork::Archive& archive, int depth, int& budget)
{
    for (bool more = archive.enterFirstChild(); more && --budget > 0; more = archive.nextChild()) {
        vork::String text;
        archive.readString(text);
        int number = 0;
        archive.exchange(number);
        double real = 0;
        archive.exchange(real);
        archive.hasAttribute(L"name");
        if (depth < 8)
            walk(archive, depth + 1, budget);
        archive.endGroup();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    vork::RCPtr<vork::Dom> document(new vork::Dom);
    vork::XmlSerializer reader;
    reader.setThrowOnError(false);
    std::istringstream input(bytes);
    try {
        if (reader.read(*document, input).ok) {
            // The first reading may join text nodes that a dropped instruction kept apart; from
            // then on a written document reads back to the same bytes.
            const std::string once = written(*document);
            vork::RCPtr<vork::Dom> again(new vork::Dom);
            std::istringstream onceInput(once);
            if (!reader.read(*again, onceInput).ok)
                __builtin_trap();
            const std::string twice = written(*again);
            vork::RCPtr<vork::Dom> third(new vork::Dom);
            std::istringstream twiceInput(twice);
            if (!reader.read(*third, twiceInput).ok || written(*third) != twice)
                __builtin_trap();
        }
    } catch (const vork::Exception&) {
        // an unknown declared encoding
    }

    vork::RCPtr<vork::ArchiveMemento> memento;
    try {
        std::istringstream archiveInput(bytes);
        vork::ArchiveXml archive(&archiveInput, vork::ArchiveLoad);
        int budget = 4096;
        if (archive.enterFirstChild()) {
            memento = archive.createMemento();
            walk(archive, 0, budget);
        }
    } catch (const vork::Exception&) {
        return 0;
    }
    if (memento) {
        vork::RCPtr<vork::ArchiveMemento> copy = memento->clone();
        int budget = 4096;
        walk(*copy, 0, budget);
    }
    return 0;
}
