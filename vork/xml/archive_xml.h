// vork::ArchiveXml maps the archive calls onto an XML document: groups become elements, attribute
// exchanges attributes, values element text or CDATA. It reads its whole input when built and writes
// its output when destroyed. vork::ArchiveXmlMemento is a counted archive standing at a place of the
// same document, for undo and the clipboard.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "vork/base/string.h"
#include "vork/stream/archive.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace platform::files {
class AtomicSave;
}

namespace vork {

/// Position and options shared by an XML archive and its mementos (each holds its own copy; the
/// document is shared).
struct ArchiveXmlState
{
    String pendingAttribute;
    RCPtr<Dom> document;
    DomBuilder builder;   ///< its cursor is where written nodes are appended
    DomCursor readCursor; ///< the read position
    int missingDepth = 0; ///< groups entered while reading that were absent and not yet left
    bool prettyPrint = false;
    int indentStep = 4;
    bool inCData = false;
    String path;
    bool loading = false;
};

class ArchiveXml : public Archive
{
public:
    /// With ArchiveSaveFile: the file is written, through a temporary file beside it that replaces it
    /// when complete, when the archive is destroyed. With ArchiveLoad: the file is read and parsed at
    /// once. Throws vork::ArchiveInvalidFileException "Failed to open "%1" for writing. Win32 last
    /// error: %2" or "Failed to open "%1" for reading", the reader's vork::DomXmlException, or
    /// vork::ArchiveException for an unknown encoding. The text bit is always added to the mode.
    ArchiveXml(const String& path, ArchiveMode mode);
    /// Over a stream the caller owns: a loading archive parses it at once, any other writes the
    /// document to it when destroyed.
    ArchiveXml(std::istream* input, ArchiveMode mode);
    ArchiveXml(std::ostream* output, ArchiveMode mode);
    /// In memory, no stream.
    explicit ArchiveXml(ArchiveMode mode);
    /// Writes the output (see the constructors). Failures to replace the file go to reportError;
    /// nothing is thrown. An archive destroyed while an exception unwinds writes nothing, so a
    /// half-exchanged document never replaces a file.
    ~ArchiveXml() override;

    void readString(String& value) override;
    void writeString(const String& value) override;
    void writeComment(const String& text) override;
    bool isStructured() const override { return true; }
    /// Throws vork::ArchiveException "Attribute '%1' may not have children" while an attribute is pending.
    bool beginGroup(const wchar_t* name) override;
    void endGroup() override;
    bool hasChild(const wchar_t* name) override;
    /// Throws vork::ArchiveException "CDATA sections may not be nested." when one is open.
    bool beginCData() override;
    void endCData() override;
    bool enterElement(const wchar_t* name) override;
    bool inElement() const override;
    void leaveElement() override;
    bool hasAttribute(const wchar_t* name) override;
    /// A new memento at this archive's position, with one reference.
    RCPtr<ArchiveMemento> createMemento() override;
    bool enterFirstChild() override;
    bool nextChild() override;
    String currentName() const override;

    /// The document as text (with declaration); formatted adds the pretty-print settings.
    void toString(String& out, bool formatted);
    String toString(bool formatted);
    /// Parses text into the document and moves the read position to its root. Never throws; a text
    /// that does not parse leaves what was read before the fault.
    XmlParseResult fromString(const String& text);
    /// The node at the read position, or null.
    DomNode* currentNode() const;
    void setPrettyPrint(bool on = true) { state_.prettyPrint = on; }
    void setIndentStep(int step) { state_.indentStep = step; }
    /// Reads text undecoded and writes text unescaped.
    void disableTextDecoding() { convertEntities_ = false; }

    Dom& document() const { return *state_.document; }
    ArchiveXmlState& state() { return state_; }
    const ArchiveXmlState& state() const { return state_; }

private:
    void startDocument(const String& path, ArchiveMode mode);
    void readDocument(std::istream& input);
    void writeDocument(std::ostream& output);

    ArchiveXmlState state_;
    String targetPath_;
    std::unique_ptr<platform::files::AtomicSave> save_;
    bool convertEntities_ = true;
    int uncaughtAtStart_;
};

class ArchiveXmlMemento : public ArchiveMemento
{
public:
    /// Stands where the archive stands; shares its document and error listeners.
    explicit ArchiveXmlMemento(ArchiveXml& archive);
    ArchiveXmlMemento(const ArchiveXmlMemento& other);

    void readString(String& value) override;
    void writeString(const String& value) override;
    void writeComment(const String& text) override;
    bool isStructured() const override { return true; }
    bool beginGroup(const wchar_t* name) override;
    void endGroup() override;
    bool hasChild(const wchar_t* name) override;
    bool beginCData() override;
    void endCData() override;
    bool enterElement(const wchar_t* name) override;
    bool inElement() const override;
    void leaveElement() override;
    bool hasAttribute(const wchar_t* name) override;
    bool enterFirstChild() override;
    bool nextChild() override;
    String currentName() const override;

    /// Writes the attributes and children of the node at the read position into target.
    void writeContentsTo(Archive& target) override;
    RCPtr<ArchiveMemento> clone() const override;

    ArchiveXmlState& state() { return state_; }

private:
    ArchiveXmlState state_;
};

} // namespace vork
