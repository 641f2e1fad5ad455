// The NCF scanner: tokens of a node capability file by longest match, in four modes (normal, free
// text, and a block comment in either).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorov_ldf::ncf {

/// Token codes of the NCF grammar; 0 is the end of the input.
enum NcfToken : int {
    kEnd = 0,
    TOKEN_node_capability_file = 258,
    TOKEN_LIN_language_version,
    TOKEN_node,
    TOKEN_general,
    TOKEN_LIN_protocol_version,
    TOKEN_supplier,
    TOKEN_function,
    TOKEN_variant,
    TOKEN_bitrate,
    TOKEN_volt_range,
    TOKEN_temp_range,
    TOKEN_conformance,
    TOKEN_automatic,
    TOKEN_select,
    TOKEN_min,
    TOKEN_max,
    TOKEN_diagnostic,
    TOKEN_NAD,
    TOKEN_p2min,
    TOKEN_stmin,
    TOKEN_support_sid,
    TOKEN_max_message_length,
    TOKEN_frames,
    TOKEN_publish,
    TOKEN_subscribe,
    TOKEN_message_ID,
    TOKEN_length,
    TOKEN_min_period,
    TOKEN_max_period,
    TOKEN_ms,
    TOKEN_event_triggered_message_ID,
    TOKEN_signals,
    TOKEN_size,
    TOKEN_offset,
    TOKEN_init_value,
    TOKEN_encoding,
    TOKEN_logical_value,
    TOKEN_physical_value,
    TOKEN_bcd_value,
    TOKEN_ascii_value,
    TOKEN_status_management,
    TOKEN_error_response,
    TOKEN_free_text,
    TOKEN_LBrace,
    TOKEN_RBrace,
    TOKEN_Colon,
    TOKEN_Semis,
    TOKEN_Equal,
    TOKEN_Comma,
    TOKEN_LParenthesis,
    TOKEN_RParenthesis,
    TOKEN_ftext,
    TOKEN_char_string,
    TOKEN_integer,
    TOKEN_identifier,
    TOKEN_real,
    TOKEN_FTLBrace,
    TOKEN_FTRBrace,
    TOKEN_unexpexted_char,
    TOKEN_LIN_protocol,
    TOKEN_response_error,
    TOKEN_bits,
    TOKEN_Percent,
    TOKEN_response_tolerance,
    TOKEN_wakeup_time,
    TOKEN_poweron_time,
    TOKEN_sends_wake_up_signal,
    TOKEN_diagnostic_class,
    TOKEN_N_As_timeout,
    TOKEN_N_Cr_timeout,
    TOKEN_to,
    TOKEN_yes,
    TOKEN_no,
    TOKEN_event_triggered_frame,
    TOKEN_fault_state_signals,
    TOKEN_signal_encoding_types,
    TOKEN_kbps,
};

class NcfScanner
{
public:
    enum class Mode { normal, freeText, comment, freeTextComment };

    /// Starts on the text (which must outlive the scan) at line 1 in normal mode.
    void start(std::string_view text);
    /// The next token, 0 at the end of the input.
    int NCFScan();
    /// Back to normal mode (after an error).
    void resetMode() { mMode = Mode::normal; }

    /// The current token's text (a string without its quotes; a free-text word as written).
    std::string_view tokenText() const { return mTokenText; }
    /// The whole current token as it stands in the text.
    std::string_view rawText() const { return mRawText; }
    std::int64_t integerValue() const { return mInteger; }
    double realValue() const { return mReal; }
    int line() const { return mLine; }
    void setLine(int line) { mLine = line; }
    Mode mode() const { return mMode; }

private:
    int scanNormal();
    int scanFreeText();
    /// Skips a block comment up to its end (or the end of the input); false at the end.
    void skipComment();
    /// Length of a "//" comment at mPos up to (not including) its line feed; 0 without a line feed.
    std::size_t lineCommentLength() const;
    int number(std::size_t length, bool hex, bool real);

    std::string_view mText;
    std::size_t mPos = 0;
    int mLine = 1;
    Mode mMode = Mode::normal;
    std::string_view mTokenText;
    std::string_view mRawText;
    std::int64_t mInteger = 0;
    double mReal = 0;
};

/// The name of a token code as syntax error messages give it ("$" for the end of the input).
std::string_view ncfTokenName(int code);

} // namespace zorov_ldf::ncf
