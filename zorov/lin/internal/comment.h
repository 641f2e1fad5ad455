// The comment of a LIN object, kept as line pieces, and the five comment operations every
// commentable LIN object implements with it.
#pragma once

#include <string>
#include <vector>

namespace zorov_lin {

class Comment
{
public:
    // No storage until a comment is set: most objects never get one.
    Comment() = default;
    const char* text() const { return mText.c_str(); }
    /// Drops carriage returns, splits at line feeds and cuts lines into pieces of 512 characters.
    void set(const char* text);
    bool empty() const { return mText.empty(); }
    bool line(const char** out, unsigned index) const;
    unsigned count() const { return static_cast<unsigned>(mLines.size()); }

private:
    std::string mText;
    std::vector<std::string> mLines;
};

/// Implements the comment operations of a commentable interface.
template <class Interface> class Commented : public Interface
{
public:
    const char* GetComment() const override { return mComment.text(); }
    void SetComment(const char* text) override
    {
        if (text)
            mComment.set(text);
    }
    int HasComment() const override { return mComment.empty() ? 0 : 1; }
    bool GetCommentLine(const char** line, unsigned index) const override
    {
        return mComment.line(line, index);
    }
    unsigned GetCommentLineCount() const override { return mComment.count(); }

protected:
    Comment mComment;
};

} // namespace zorov_lin
