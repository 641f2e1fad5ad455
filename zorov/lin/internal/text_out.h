// Text of a LIN description being written: CR LF line ends and the number forms of the writers, in
// the C locale whatever the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorov_lin {

class TextOut
{
public:
    TextOut& operator<<(std::string_view text)
    {
        mText.append(text);
        return *this;
    }
    TextOut& operator<<(const char* text)
    {
        if (text)
            mText.append(text);
        return *this;
    }
    TextOut& operator<<(char c)
    {
        mText += c;
        return *this;
    }
    /// Another text, with its mark of an unreadable number.
    TextOut& operator<<(const TextOut& other)
    {
        mText.append(other.mText);
        mUnreadableNumber = mUnreadableNumber || other.mUnreadableNumber;
        return *this;
    }
    /// A decimal integer.
    TextOut& operator<<(long long value);
    TextOut& operator<<(int value) { return *this << static_cast<long long>(value); }
    TextOut& operator<<(unsigned value) { return *this << static_cast<long long>(value); }
    /// The line end.
    void le() { mText += "\r\n"; }
    /// "0x" and the lower-case hexadecimal digits of the 32-bit pattern, without leading zeros.
    TextOut& hex(int value);
    /// A float or double in the default stream form: the shortest of fixed and exponent notation
    /// with at most digits significant digits, no trailing zeros. An infinite value or a NaN, which
    /// no reader takes, is written as "inf" or "nan" and marks the text unreadable.
    TextOut& real(double value, int digits = 6);
    /// Whether a number was written that the readers refuse: such a text must not be saved.
    bool hasUnreadableNumber() const { return mUnreadableNumber; }
    /// Blanks.
    TextOut& blanks(int count);

    const std::string& text() const { return mText; }
    std::string& text() { return mText; }
    std::size_t size() const { return mText.size(); }

private:
    std::string mText;
    bool mUnreadableNumber = false;
};

} // namespace zorov_lin
