// The NCF writer: a node capability file from the objects of an NCF database.
#pragma once

class NCFdbDatabase;
class I_lin_db_item;
class I_lin_db_ncf_node;
class I_lin_db_ncf_frame;
class I_lin_db_sig_t_ext;
class I_lin_db_encoding_type_comdval;

namespace zorov_lin {
class TextOut;
}

class VNCFWriter
{
public:
    explicit VNCFWriter(const NCFdbDatabase& database)
        : mDatabase(database)
    {
    }

    /// The whole file: the header text, the language version and every node.
    void WriteNCF(zorov_lin::TextOut& out);
    /// One level deeper: the level's blanks, the keyword, " " and the name when given, " {".
    void OpenBlock(zorov_lin::TextOut& out, const char* keyword, const char* name = nullptr);
    /// The level's blanks, "} ", the item's comment (or a line end); then one level up.
    void CloseBlock(zorov_lin::TextOut& out, const I_lin_db_item* item = nullptr);

private:
    bool isJ2602File() const;
    /// The current node's protocol is "2.1"; true while no node is current.
    bool is21Node() const;
    void writeComment(zorov_lin::TextOut& out, const I_lin_db_item& item, int column);
    void line(zorov_lin::TextOut& out);
    void writeGeneral(zorov_lin::TextOut& out);
    void writeBitrate(zorov_lin::TextOut& out, int bitsPerSecond);
    void writeDiagnostic(zorov_lin::TextOut& out);
    void writeFrames(zorov_lin::TextOut& out);
    void writeSignals(zorov_lin::TextOut& out, const I_lin_db_ncf_frame& frame);
    void writeEncodings(zorov_lin::TextOut& out);
    void writeStatus(zorov_lin::TextOut& out);
    void writeFreeText(zorov_lin::TextOut& out);

    const NCFdbDatabase& mDatabase;
    const I_lin_db_ncf_node* mNode = nullptr;
    int mLevel = 0;
    int mIndent = 0;
};

namespace zorov_lin {
/// The text of an encoding value: its keyword, numbers, text and the closing ";".
void writeNCFValue(TextOut& out, const I_lin_db_encoding_type_comdval& value);
} // namespace zorov_lin
