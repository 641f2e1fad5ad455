// The tag name validator: blank texts may still become names, invalid ones never.
#include "trelliq/setup/tag_name_validator.h"

#include <gtest/gtest.h>

namespace {

TEST(TagNameValidator, StatesOfTexts)
{
    using V = TagNameValidator;
    struct Case
    {
        const wchar_t* text;
        V::State state;
    };
    // Empty and blank texts are no valid names, yet they rate as Intermediate because typing on
    // can still make them one. A separator, a slash or too many characters rate as Invalid.
    const Case cases[] = {
        { L"Race_Car-2.0", V::Acceptable },
        { L"Race car", V::Acceptable },
        { L"", V::Intermediate },
        { L"   ", V::Intermediate },
        { L"Race;Lap", V::Invalid },
        { L"abcdefghijklmnopqrstuvwxyz0123456", V::Invalid }, // 33 characters
        { L"Oil/Water", V::Invalid },
    };
    TagNameValidator validator;
    for (const Case& c : cases) {
        vork::String text(c.text);
        int position = 0;
        EXPECT_EQ(validator.validate(text, position), c.state) << vork::toUtf8(text);
        vork::String fixed(c.text);
        // Fixup must hand back every text unchanged, invalid ones included; it never repairs a
        // name by itself.
        validator.fixup(fixed);
        EXPECT_EQ(fixed, vork::String(c.text));
    }
}

} // namespace
