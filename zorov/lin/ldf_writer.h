// The LDF writer: the sections of an LDF file written from the objects of a LIN database, and the
// section texts of the file as it was read, which an incremental write copies.
#pragma once

#include <array>
#include <string>
#include <string_view>

class LINdbDatabase;
class I_lin_db_item;

namespace zorov_lin {
class TextOut;
}

class VLDFWriter
{
public:
    explicit VLDFWriter(const LINdbDatabase& database)
        : mDatabase(database)
    {
    }

    // Each writes its section (or part of the file) in whole-write form.
    void WriteFileHeader(zorov_lin::TextOut& out);
    void WriteGlobal(zorov_lin::TextOut& out);
    void WriteNodes(zorov_lin::TextOut& out);
    void WriteDiagnosticAddresses(zorov_lin::TextOut& out);
    void WriteComposite(zorov_lin::TextOut& out);
    void WriteSignals(zorov_lin::TextOut& out);
    void WriteDiagnosticSignals(zorov_lin::TextOut& out);
    void WriteDynamicFrames(zorov_lin::TextOut& out);
    void WriteFrames(zorov_lin::TextOut& out);
    void WriteSporadicFrames(zorov_lin::TextOut& out);
    void WriteEventTriggeredFrames(zorov_lin::TextOut& out);
    void WriteDiagnosticFrames(zorov_lin::TextOut& out);
    void WriteNodeAttributes(zorov_lin::TextOut& out);
    void WriteScheduleTables(zorov_lin::TextOut& out);
    void WriteSignalGroups(zorov_lin::TextOut& out);
    void WriteSignalEncodingTypes(zorov_lin::TextOut& out);
    void WriteSignalRepresentation(zorov_lin::TextOut& out);
    void WriteEnd(zorov_lin::TextOut& out);
    /// The item's comment lines after a line of column characters, or a line end without comment.
    void WriteComment(zorov_lin::TextOut& out, const I_lin_db_item& item, int column);
    /// 1 to 4 for the protocol versions "1.0" to "1.3", 5 for "2.0" and "2.1", 6 for "J2602_1_1.0",
    /// 0 for anything else and without global data.
    int GetVersionKind() const;

    /// The whole file in section order.
    void WriteAll(zorov_lin::TextOut& out);
    /// Everything of the whole file except the schedule tables: what the kept file text of an
    /// incremental write stands for.
    void WriteAllButScheduleTables(zorov_lin::TextOut& out);

private:
    /// LIN 1.x sections (diagnostic addresses) and LIN 2.x sections (node attributes). A protocol
    /// version the kinds do not know goes by its number.
    bool isLin1File() const;
    bool isLin2File() const;
    void writeSections(zorov_lin::TextOut& out, bool withScheduleTables);

    int mIndent = 0;
    const LINdbDatabase& mDatabase;
};

/// The text of an LDF file as it was read, kept section by section, so that an incremental write
/// can write the file again with only its schedule tables written afresh.
class VLDFSectionText
{
public:
    /// The sections in file order; kFileStart is everything before the node section.
    enum Section {
        kFileStart,
        kNodes,
        kComposite,
        kDiagnosticAddresses,
        kSignals,
        kDiagnosticSignals,
        kDynamicFrames,
        kFrames,
        kSporadicFrames,
        kEventTriggeredFrames,
        kDiagnosticFrames,
        kNodeAttributes,
        kScheduleTables,
        kSignalGroups,
        kSignalEncodingTypes,
        kSignalRepresentation,
        kSectionCount
    };

    /// Reads the file at path. Without a path, or when it cannot be read, the state is 9 and every
    /// text is empty.
    explicit VLDFSectionText(const char* path);
    /// The file's text goes to the next file read (zorov_ldf::recycleFileText).
    ~VLDFSectionText();
    VLDFSectionText(VLDFSectionText&&) = default;
    VLDFSectionText& operator=(VLDFSectionText&&) = default;
    /// Splits an LDF text into its sections.
    static VLDFSectionText FromText(std::string_view text);
    /// Keeps the text of a file that was read as it is; it is split when a section is first asked for.
    static VLDFSectionText FromFileText(std::string text);

    /// 0 when the file was read, 9 otherwise.
    int GetState() const { return mState; }
    /// The kept text of the section, every line ended with CR LF; empty when the file has none.
    const std::string& Text(Section section) const
    {
        splitOnce();
        return mTexts[section];
    }
    /// Whether the file has the section.
    bool Has(Section section) const
    {
        splitOnce();
        return mFound[section];
    }
    /// The file's text as read (kept by FromFileText only).
    const std::string& FileText() const { return mFileText; }

    /// What the objects of the database wrote, apart from the schedule tables, when the text was
    /// kept: an incremental write is correct only while they write the same.
    /// Without it, the objects text is the one that a read of FileText() makes (see ReadSymbolLength).
    const std::string& KeptObjectsText() const { return mObjectsText; }
    bool HasKeptObjectsText() const { return mHasObjectsText; }
    void SetKeptObjectsText(std::string text)
    {
        mObjectsText = std::move(text);
        mHasObjectsText = true;
    }
    /// The symbol length limit when the file was read: a later read of its text makes the same
    /// objects only under the same limit.
    int ReadSymbolLength() const { return mReadSymbolLength; }
    void SetReadSymbolLength(int length) { mReadSymbolLength = length; }

private:
    VLDFSectionText() = default;
    void split(std::string_view text) const;
    void splitOnce() const;

    int mState = 9;
    std::string mFileText;
    mutable bool mSplit = false;
    mutable std::array<std::string, kSectionCount> mTexts;
    mutable std::array<bool, kSectionCount> mFound {};
    std::string mObjectsText;
    bool mHasObjectsText = false;
    int mReadSymbolLength = 0;
};
