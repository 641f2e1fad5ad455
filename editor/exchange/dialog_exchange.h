// The object dialogs' data exchange of numbers and names: numbers shown in decimal or hexadecimal,
// floating-point numbers shown as stored, and name and text checks that report through the editor's
// validation codes (a failed save keeps the dialog open; while loading a bad text only beeps).
#pragma once

#include "mfc/data_exchange.h"

#include <string>

namespace editor {

/// Format 2 writes "0x" and upper-case hexadecimal digits (a negative value as its 32-bit two's
/// complement), any other plain decimal. Saving reads hexadecimal under format 2 or after a "0x"
/// prefix, else decimal; text that is no such number stores 0 and never fails the exchange.
void DDX_Number(CDataExchange* pDX, int controlId, int& value, int format);
void DDX_Number(CDataExchange* pDX, int controlId, long& value, int format);
void DDX_Number(CDataExchange* pDX, int controlId, unsigned long& value, int format);
/// DDX_Number with the application's NumberFormat setting.
void DDX_NumberDefault(CDataExchange* pDX, int controlId, int& value);
void DDX_NumberDefault(CDataExchange* pDX, int controlId, long& value);
void DDX_NumberDefault(CDataExchange* pDX, int controlId, unsigned long& value);

/// Saving reads the text with StringToDouble and shows the value back as "%.15g"; text it rejects
/// goes to the framework's exchange, which fails with its own message.
void DDX_Double(CDataExchange* pDX, int controlId, double& value);
/// The framework's text exchange with the control made current.
void DDX_EditText(CDataExchange* pDX, int controlId, std::string& value);
/// The framework's range check with this control as the one a failure focuses.
void DDV_MinMaxLongCtrl(CDataExchange* pDX, int controlId, long value, long minValue, long maxValue);

// Name and text checks: the 255-character limit, then the checker's code through CheckInDDX.
void DDV_ObjectName(CDataExchange* pDX, int controlId, const std::string& text, bool required);
void DDV_Text(CDataExchange* pDX, int controlId, const std::string& text);
/// DDV_Text with the unit's length: at most the 32 characters a database record holds.
void DDV_Unit(CDataExchange* pDX, int controlId, const std::string& text);
void DDV_Identifier(CDataExchange* pDX, int controlId, const std::string& text, bool required, bool warning);
void DDV_SignalName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck);
void DDV_MessageName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck);
void DDV_NodeName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck);
void DDV_EnvVarName(CDataExchange* pDX, int controlId, const std::string& text, bool lengthCheck);
/// 181 for a character that is not a digit or more than 8 digits.
void DDV_DigitString(CDataExchange* pDX, int controlId, const std::string& text);
/// 182 (with the maximum) for a text longer than a non-zero maximum.
void DDV_BCDLength(CDataExchange* pDX, int controlId, const std::string& text, unsigned maxDigits);

} // namespace editor
