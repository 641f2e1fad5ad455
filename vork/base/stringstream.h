// A wide output stream that appends everything written straight to a vork::String.
#pragma once

#include <ostream>
#include <streambuf>

#include "vork/base/string.h"

namespace vork {

template <class Ch> class StringStreamBuf : public std::basic_streambuf<Ch>
{
public:
    using int_type = typename std::basic_streambuf<Ch>::int_type;
    using traits_type = typename std::basic_streambuf<Ch>::traits_type;

    explicit StringStreamBuf(String& target)
        : target_(target)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            target_.append(1, traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const Ch* s, std::streamsize n) override
    {
        target_.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    String& target_;
};

/// Appends to a target String that must outlive the stream.
template <class Ch> class StringStreamBase : public std::basic_ostream<Ch>
{
public:
    explicit StringStreamBase(String& target)
        : std::basic_ostream<Ch>(nullptr)
        , buffer_(target)
    {
        this->rdbuf(&buffer_);
    }

private:
    StringStreamBuf<Ch> buffer_;
};

using StringStream = StringStreamBase<wchar_t>;

} // namespace vork
