// The change-index export: a separator-separated file (CR LF line ends) listing the differences of
// one compared object, or of a whole list, with the objects below it, as the export filters let the
// lines through.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform::files {
class AtomicSave;
}

namespace editor {

class VSgbDatabaseDocument;
class VSgbDiffContext;
class VSgbDiffDataRoot;
struct VDiffCompareResult;

/// Writes cells and lines into a buffer that Close saves atomically over the file.
class VSgbDiffExportBuilder
{
public:
    explicit VSgbDiffExportBuilder(std::string separator);
    virtual ~VSgbDiffExportBuilder();

    /// False when a file is already open or the file cannot be created (nothing is written then).
    virtual bool Open(const std::string& path);
    /// Saves what was written; false (with the system's reason in error) when the save failed, the
    /// old file then being untouched.
    virtual bool Close(std::string* error = nullptr);
    virtual void WriteEmptyLine();
    /// One CR LF.
    virtual void NewLine();
    /// The text as it is, cut before its first CR with "..." appended; a line feed is written as CR LF.
    virtual void WriteText(const std::string& text);
    /// The text (cut like WriteText), quoted when it holds the separator, a double quote or a line
    /// feed, then the separator.
    virtual void WriteCell(const std::string& text);
    void AddCell(const std::string& text) { WriteCell(text); }
    virtual void WriteOneSideObject(const std::string& name, int objectType, bool added);
    virtual void BeginSection() { }

    void WriteSectionHeader(const std::string& title);
    void WriteDatabases(const std::string& databasePath, const std::string& referencePath);
    void WriteLine(const VDiffCompareResult& result);

    const std::string& GetPath() const { return mPath; }
    const std::string& Content() const { return mContent; }

private:
    std::string mSeparator;
    std::string mPath;
    std::string mContent;
    std::unique_ptr<platform::files::AtomicSave> mSave;
};

/// The include choices of the export dialog.
struct VSgbDiffExportOptions
{
    bool includeNodes = true;
    bool includeMessages = true;
    /// Counts only when both databases can hold packet signals.
    bool includePacketSignals = false;
};

/// Whether both documents are databases that hold packet signals (ZOD databases).
bool CanExportPacketSignals(const VSgbDatabaseDocument& database, const VSgbDatabaseDocument& reference);

/// Writes the content for the selected line of the displayed two-sided record (after the two
/// database lines): one vehicle, network, ECU, node, message or signal, or the ECUs, nodes, messages
/// or signals of both databases. Objects present on both sides without a record in the context are
/// compared on demand and kept there. False for a line of another object type.
bool WriteChangeIndex(VSgbDiffExportBuilder& builder, const VSgbDiffDataRoot& displayed, std::size_t line,
    VSgbDiffContext& context, const VSgbDiffExportOptions& options);

/// One whole export: opens the file, writes the content for the line and saves it. 281 with the path
/// when the file cannot be created or written (the old file then stays as it was); 0 otherwise.
VValidationResultSet ExportChangeIndex(const std::string& path, const std::string& separator,
    const VSgbDiffDataRoot& displayed, std::size_t line, VSgbDiffContext& context,
    const VSgbDiffExportOptions& options);

} // namespace editor
