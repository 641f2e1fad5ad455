// The XML archive and its mementos: value, group and attribute calls on a shared document.
#include "vork/xml/archive_xml.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "platform/error_text/error_text.h"
#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"
#include "vork/xml/internal/native_path.h"

namespace vork {
namespace {

// The operations an XML archive and its mementos share, on their state records.
namespace ops {

DomElement* writeElement(ArchiveXmlState& s)
{
    DomNode* at = s.builder.cursor().node();
    return at ? at->asElement() : nullptr;
}

void appendLeaf(ArchiveXmlState& s, DomNode* node)
{
    DomCursor& cursor = s.builder.cursor();
    const bool hasPlace = cursor.node() && cursor.node()->asComposite();
    cursor.insert(node);
    if (hasPlace)
        cursor.leave();
}

void writeString(ArchiveXmlState& s, const String& value)
{
    if (!s.pendingAttribute.empty()) {
        if (DomElement* element = writeElement(s))
            element->setAttribute(s.pendingAttribute, value);
        return;
    }
    if (s.inCData) {
        DomNode* at = s.builder.cursor().node();
        DomComposite* composite = at ? at->asComposite() : nullptr;
        DomNode* last = composite ? composite->lastChild() : nullptr;
        if (last && last->asCDATA())
            last->asCDATA()->text() += value;
        else
            appendLeaf(s, new DomCDATA(value));
        return;
    }
    appendLeaf(s, new DomText(value));
}

void readString(const ArchiveXmlState& s, String& value)
{
    const DomNode* at = s.readCursor.node();
    if (!at)
        return;
    if (!s.pendingAttribute.empty()) {
        if (at->asElement())
            value = at->attribute(s.pendingAttribute);
        return;
    }
    if (const DomText* text = at->asText()) {
        value = text->text();
        return;
    }
    if (const DomCDATA* cdata = at->asCDATA()) {
        value = cdata->text();
        return;
    }
    const DomComposite* composite = at->asComposite();
    const DomNode* first = composite ? composite->firstChild() : nullptr;
    if (!first)
        return;
    if (const DomText* text = first->asText())
        value = text->text();
    else if (const DomCDATA* cdata = first->asCDATA())
        value = cdata->text();
}

void writeComment(ArchiveXmlState& s, const String& text)
{
    appendLeaf(s, new DomComment(text));
}

bool beginGroup(ArchiveXmlState& s, const wchar_t* name)
{
    if (!s.loading) {
        if (!s.pendingAttribute.empty()) {
            throw ArchiveException(
                FormatArgs(translate("Attribute '%1' may not have children")).arg(s.pendingAttribute).str());
        }
        s.builder.cursor().insert(new DomElement(name ? String(name) : String()));
        return true;
    }
    if (s.readCursor.node()) {
        s.readCursor.enterChild(name ? String(name) : String());
        if (s.readCursor.node())
            return true;
    }
    ++s.missingDepth;
    return false;
}

void endGroup(ArchiveXmlState& s)
{
    if (!s.loading) {
        s.builder.cursor().leave();
        return;
    }
    if (s.readCursor.node()) {
        s.readCursor.leave();
        return;
    }
    if (s.missingDepth > 0 && --s.missingDepth == 0)
        s.readCursor.leave();
}

bool hasChild(const ArchiveXmlState& s, const wchar_t* name)
{
    return !s.loading || s.readCursor.hasChildElement(name ? String(name) : String());
}

bool beginCData(ArchiveXmlState& s)
{
    if (s.inCData)
        throw ArchiveException(translate("CDATA sections may not be nested."));
    s.inCData = true;
    return true;
}

bool enterElement(ArchiveXmlState& s, const wchar_t* name)
{
    const String attribute = name ? String(name) : String();
    if (!s.loading) {
        s.pendingAttribute = attribute;
        return true;
    }
    const DomNode* at = s.readCursor.node();
    bool found = false;
    if (at && at->asElement())
        at->attribute(attribute, &found);
    if (!found)
        return false;
    s.pendingAttribute = attribute;
    return true;
}

bool hasAttribute(const ArchiveXmlState& s, const wchar_t* name)
{
    return !s.loading || s.readCursor.hasAttribute(name ? String(name) : String());
}

bool enterFirstChild(ArchiveXmlState& s)
{
    if (!s.loading)
        return false;
    DomCursor copy = s.readCursor;
    copy.enterFirstChild();
    if (!copy.node())
        return false;
    s.readCursor = copy;
    return true;
}

bool nextChild(ArchiveXmlState& s)
{
    if (!s.loading)
        return false;
    DomCursor copy = s.readCursor;
    copy.enterNext();
    if (!copy.node())
        return false;
    s.readCursor = copy;
    return true;
}

String currentName(const ArchiveXmlState& s)
{
    const DomNode* at = s.readCursor.node();
    const DomElement* element = at ? at->asElement() : nullptr;
    return element ? element->name() : String();
}

} // namespace ops

String errnoText(int error)
{
    return winErrorText(platform::error_text::fromErrno(error)).trimmed();
}

[[noreturn]] void throwCannotWrite(const String& path, int error)
{
    throw ArchiveInvalidFileException(
        FormatArgs(translate("Failed to open \"%1\" for writing. Win32 last error: %2")).arg(path).arg(errnoText(error)).str());
}

} // namespace

// ---------------------------------------------------------------------------------------------

ArchiveXml::ArchiveXml(const String& path, ArchiveMode mode) : Archive(mode | ArchiveText), uncaughtAtStart_(std::uncaught_exceptions())
{
    state_.document = new Dom;
    state_.builder.cursor().reset(*state_.document);
    state_.readCursor.reset(*state_.document);
    if (mode & ArchiveSaveFile) {
        targetPath_ = path;
        const std::filesystem::path native = xmlpath::native(path);
        // an existing target must be writable now, not only when it is replaced
        std::error_code ec;
        if (std::filesystem::exists(native, ec) || std::filesystem::is_symlink(native, ec)) {
            const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0)
                throwCannotWrite(path, errno);
            ::close(fd);
        }
        try {
            save_ = std::make_unique<platform::files::AtomicSave>(native);
        } catch (const std::system_error& e) {
            throwCannotWrite(path, e.code().value());
        }
        startDocument(path, mode);
        return;
    }
    if (mode & ArchiveLoad) {
        // a FIFO, a folder or a device is refused at once
        std::string bytes;
        if (!readRegularFile(xmlpath::native(path).string(), bytes))
            throw ArchiveInvalidFileException(FormatArgs(translate("Failed to open \"%1\" for reading")).arg(path).str());
        std::istringstream input(std::move(bytes), std::ios::binary);
        startDocument(path, mode);
        readDocument(input);
        return;
    }
    startDocument(path, mode);
}

ArchiveXml::ArchiveXml(std::istream* input, ArchiveMode mode) : Archive(mode | ArchiveText), uncaughtAtStart_(std::uncaught_exceptions())
{
    state_.document = new Dom;
    state_.builder.cursor().reset(*state_.document);
    state_.readCursor.reset(*state_.document);
    setStreams(input, nullptr);
    startDocument(String(), mode);
    if ((mode & ArchiveLoad) && input)
        readDocument(*input);
}

ArchiveXml::ArchiveXml(std::ostream* output, ArchiveMode mode) : Archive(mode | ArchiveText), uncaughtAtStart_(std::uncaught_exceptions())
{
    state_.document = new Dom;
    state_.builder.cursor().reset(*state_.document);
    state_.readCursor.reset(*state_.document);
    setStreams(nullptr, output);
    startDocument(String(), mode);
}

ArchiveXml::ArchiveXml(ArchiveMode mode) : Archive(mode | ArchiveText), uncaughtAtStart_(std::uncaught_exceptions())
{
    state_.document = new Dom;
    state_.builder.cursor().reset(*state_.document);
    state_.readCursor.reset(*state_.document);
    startDocument(String(), mode);
}

void ArchiveXml::startDocument(const String& path, ArchiveMode mode)
{
    state_.loading = (mode & ArchiveLoad) != 0;
    state_.path = path;
    if (!state_.loading)
        setCodePage(CodePageUtf8);
}

void ArchiveXml::readDocument(std::istream& input)
{
    int codePage = readByteOrderMark(input);
    if (codePage == CodePageLatin1)
        codePage = CodePageUtf8;
    setCodePage(codePage);
    XmlSerializer serializer;
    serializer.setConvertEntities(convertEntities_);
    serializer.setCodePage(codePage);
    serializer.read(*state_.document, input);
    state_.readCursor.reset(*state_.document);
}

void ArchiveXml::writeDocument(std::ostream& output)
{
    XmlSerializer serializer;
    serializer.setCodePage(codePage());
    serializer.setConvertEntities(convertEntities_);
    serializer.setPrettyPrint(state_.prettyPrint);
    serializer.setIndentStep(state_.indentStep);
    serializer.write(*state_.document, output);
}

ArchiveXml::~ArchiveXml()
{
    if (state_.loading || std::uncaught_exceptions() > uncaughtAtStart_)
        return;
    if (save_) {
        try {
            std::ostringstream bytes(std::ios::binary);
            writeDocument(bytes);
            save_->write(bytes.str());
            save_->commit();
        } catch (...) {
            try {
                reportError(FormatArgs(translate("Failed to write to \"%0\")")).arg(targetPath_).str());
            } catch (...) {
            }
        }
        save_.reset(); // removes the temporary file unless it replaced the target
        return;
    }
    if (std::ostream* output = outputStream()) {
        try {
            writeDocument(*output);
        } catch (...) {
        }
    }
}

void ArchiveXml::readString(String& value)
{
    ops::readString(state_, value);
}

void ArchiveXml::writeString(const String& value)
{
    ops::writeString(state_, value);
}

void ArchiveXml::writeComment(const String& text)
{
    ops::writeComment(state_, text);
}

bool ArchiveXml::beginGroup(const wchar_t* name)
{
    return ops::beginGroup(state_, name);
}

void ArchiveXml::endGroup()
{
    ops::endGroup(state_);
}

bool ArchiveXml::hasChild(const wchar_t* name)
{
    return ops::hasChild(state_, name);
}

bool ArchiveXml::beginCData()
{
    return ops::beginCData(state_);
}

void ArchiveXml::endCData()
{
    state_.inCData = false;
}

bool ArchiveXml::enterElement(const wchar_t* name)
{
    return ops::enterElement(state_, name);
}

bool ArchiveXml::inElement() const
{
    return !state_.pendingAttribute.empty();
}

void ArchiveXml::leaveElement()
{
    state_.pendingAttribute.clear();
}

bool ArchiveXml::hasAttribute(const wchar_t* name)
{
    return ops::hasAttribute(state_, name);
}

RCPtr<ArchiveMemento> ArchiveXml::createMemento()
{
    return RCPtr<ArchiveMemento>(new ArchiveXmlMemento(*this));
}

bool ArchiveXml::enterFirstChild()
{
    return ops::enterFirstChild(state_);
}

bool ArchiveXml::nextChild()
{
    return ops::nextChild(state_);
}

String ArchiveXml::currentName() const
{
    return ops::currentName(state_);
}

void ArchiveXml::toString(String& out, bool formatted)
{
    XmlSerializer serializer;
    serializer.setConvertEntities(convertEntities_);
    if (formatted) {
        serializer.setPrettyPrint(state_.prettyPrint);
        serializer.setIndentStep(state_.indentStep);
    }
    out.clear();
    serializer.write(*state_.document, out);
}

String ArchiveXml::toString(bool formatted)
{
    String out;
    toString(out, formatted);
    return out;
}

XmlParseResult ArchiveXml::fromString(const String& text)
{
    XmlSerializer serializer;
    serializer.setConvertEntities(convertEntities_);
    const XmlParseResult result = serializer.parse(*state_.document, text);
    state_.builder.cursor().reset(*state_.document);
    state_.readCursor.reset(*state_.document);
    return result;
}

DomNode* ArchiveXml::currentNode() const
{
    return state_.readCursor.node();
}

// ---------------------------------------------------------------------------------------------

ArchiveXmlMemento::ArchiveXmlMemento(ArchiveXml& archive) : ArchiveMemento(static_cast<const Archive&>(archive)), state_(archive.state())
{
    setStreams(nullptr, nullptr);
}

ArchiveXmlMemento::ArchiveXmlMemento(const ArchiveXmlMemento& other) : ArchiveMemento(other), state_(other.state_) {}

void ArchiveXmlMemento::readString(String& value)
{
    ops::readString(state_, value);
}

void ArchiveXmlMemento::writeString(const String& value)
{
    ops::writeString(state_, value);
}

void ArchiveXmlMemento::writeComment(const String& text)
{
    ops::writeComment(state_, text);
}

bool ArchiveXmlMemento::beginGroup(const wchar_t* name)
{
    return ops::beginGroup(state_, name);
}

void ArchiveXmlMemento::endGroup()
{
    ops::endGroup(state_);
}

bool ArchiveXmlMemento::hasChild(const wchar_t* name)
{
    return ops::hasChild(state_, name);
}

bool ArchiveXmlMemento::beginCData()
{
    return ops::beginCData(state_);
}

void ArchiveXmlMemento::endCData()
{
    state_.inCData = false;
}

bool ArchiveXmlMemento::enterElement(const wchar_t* name)
{
    return ops::enterElement(state_, name);
}

bool ArchiveXmlMemento::inElement() const
{
    return !state_.pendingAttribute.empty();
}

void ArchiveXmlMemento::leaveElement()
{
    state_.pendingAttribute.clear();
}

bool ArchiveXmlMemento::hasAttribute(const wchar_t* name)
{
    return ops::hasAttribute(state_, name);
}

bool ArchiveXmlMemento::enterFirstChild()
{
    return ops::enterFirstChild(state_);
}

bool ArchiveXmlMemento::nextChild()
{
    return ops::nextChild(state_);
}

String ArchiveXmlMemento::currentName() const
{
    return ops::currentName(state_);
}

void ArchiveXmlMemento::writeContentsTo(Archive& target)
{
    if (DomNode* at = state_.readCursor.node())
        at->writeContentsTo(target);
}

RCPtr<ArchiveMemento> ArchiveXmlMemento::clone() const
{
    return RCPtr<ArchiveMemento>(new ArchiveXmlMemento(*this));
}

} // namespace vork
