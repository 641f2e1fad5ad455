// The value examples of the LIN objects in one table: each row builds what it needs in a fresh
// database and reads the result back as text.
#include "lin_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lintest::Access;

std::string speedResult(const char* protocol, double speed)
{
    LINdbDatabase db(nullptr);
    I_lin_db_global_t* global = Access::global(db, protocol, protocol, 0);
    return std::to_string(global->SetSpeed(speed));
}

std::string byteArrayValue(const char* language)
{
    LINdbDatabase db(nullptr);
    Access::global(db, "2.1", language, 19.2);
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Array");
    signal->SetSize(16);
    signal->SetByteArray(true);
    signal->SetInitValueByte(0, 0x01);
    signal->SetInitValueByte(1, 0x02);
    std::ostringstream text;
    text << std::hex << "0x" << signal->GetInitValue64();
    return text.str();
}

std::string frameIdResult(const char* protocol)
{
    LINdbDatabase db(nullptr);
    I_lin_db_sym_t* publisher = Access::node(db, "P");
    publisher->SetProtocolVersion(protocol);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    frame->SetPublisher(publisher);
    return std::to_string(frame->SetFrameID(62));
}

TEST(LinValueExamples, Table)
{
    platform::ui::ScriptedUi ui;
    struct Row
    {
        const char* label;
        std::function<std::string()> actual;
        std::string expected;
    };
    const std::vector<Row> rows = {
        { "SetSpeed 19.2 under 2.1", [] { return speedResult("2.1", 19.2); }, "0" },
        { "SetSpeed 20.1 under 2.1", [] { return speedResult("2.1", 20.1); }, "4" },
        { "SetSpeed 10.417 under J2602_1_1.0", [] { return speedResult("J2602_1_1.0", 10.417); }, "0" },
        { "SetSpeed 19.2 under J2602_1_1.0", [] { return speedResult("J2602_1_1.0", 19.2); }, "4" },
        { "SetSpeed 10.4 under J2602_1_1.0", [] { return speedResult("J2602_1_1.0", 10.4); }, "4" },
        { "a new node's defaults",
            [] {
                LINdbDatabase db(nullptr);
                I_lin_db_sym_t* node = Access::node(db, "N");
                const char* protocol = nullptr;
                node->GetProtocolVersion(&protocol);
                int initial = 0;
                const int found = node->GetInitialNAD(&initial);
                std::ostringstream text;
                text << node->GetConfiguredNAD() << ' ' << node->GetSupplierID() << ' '
                     << node->GetFunctionID() << ' ' << node->GetVariant() << ' ' << node->GetP2Min() << ' '
                     << node->GetSTMin() << ' ' << protocol << ' ' << node->HasNodeAttributes() << ' '
                     << initial << '/' << found;
                return text.str();
            },
            "-1 -1 -1 -1 50 0 2.0 0 127/0" },
        { "SetProtocolNumber(2.1)",
            [] {
                LINdbDatabase db(nullptr);
                I_lin_db_sym_t* node = Access::node(db, "N");
                const unsigned result = node->SetProtocolNumber(2.1f);
                const char* text = nullptr;
                node->GetProtocolVersion(&text);
                return std::string(text) + " " + std::to_string(result);
            },
            "2.1 32" },
        { "SetInitValueByte(5, 0x12)",
            [] {
                LINdbDatabase db(nullptr);
                I_lin_db_sig_t_ext* signal = Access::signal(db, "S");
                signal->SetInitValueByte(5, 0x12);
                std::string text = std::to_string(signal->GetInitValueCount()) + ":";
                for (int i = 0; i < signal->GetInitValueCount(); ++i)
                    text += " " + std::to_string(signal->GetInitValueByte(i));
                return text;
            },
            "6: 18 18 18 18 18 18" },
        { "bytes 0x01, 0x02 under 2.1", [] { return byteArrayValue("2.1"); }, "0x102" },
        { "bytes 0x01, 0x02 under 2.0", [] { return byteArrayValue("2.0"); }, "0x201" },
        { "SetFrameSize(9)",
            [] {
                LINdbDatabase db(nullptr);
                I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
                const unsigned result = frame->SetFrameSize(9);
                return std::to_string(frame->GetFrameSize()) + " " + std::to_string(result);
            },
            "9 2" },
        { "SetFrameID(62) under 2.0", [] { return frameIdResult("2.0"); }, "0" },
        { "SetFrameID(62) under 2.1", [] { return frameIdResult("2.1"); }, "32" },
        { "a 1030-character comment line",
            [] {
                LINdbDatabase db(nullptr);
                I_lin_db_sym_t* node = Access::node(db, "N");
                node->SetComment(std::string(1030, 'x').c_str());
                std::string text;
                for (unsigned i = 0; i < node->GetCommentLineCount(); ++i) {
                    const char* line = nullptr;
                    node->GetCommentLine(&line, i);
                    text += (i ? " " : "") + std::to_string(std::strlen(line) - 3);
                    if (std::strncmp(line, "// ", 3) != 0)
                        text += "(no prefix)";
                }
                return text;
            },
            "512 512 6" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.actual(), row.expected);
    }
}

} // namespace
