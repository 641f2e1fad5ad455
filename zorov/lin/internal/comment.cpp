// Comment pieces of the LIN objects.
#include "zorov/lin/internal/comment.h"

namespace zorov_lin {

namespace {
constexpr std::size_t kPieceLength = 512;
}

void Comment::set(const char* text)
{
    std::string copy;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r')
            copy += *p;
    }
    mLines.clear();
    mText.clear();
    // Every line counts, also the empty one after a final line feed and that of an empty text.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = copy.find('\n', start);
        const std::string line
            = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t at = 0;
        do {
            std::string piece = "// " + line.substr(at, kPieceLength);
            mText += piece;
            mText += '\n';
            mLines.push_back(std::move(piece));
            at += kPieceLength;
        } while (at < line.size());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

bool Comment::line(const char** out, unsigned index) const
{
    if (index >= mLines.size())
        return false;
    if (out)
        *out = mLines[index].c_str();
    return true;
}

} // namespace zorov_lin
