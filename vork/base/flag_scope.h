// Sets a flag for the life of a scope and restores its earlier value, also on exceptions.
#pragma once

namespace vork {

class FlagScope
{
public:
    explicit FlagScope(bool& flag, bool value = true)
        : flag_(flag)
        , saved_(flag)
    {
        flag_ = value;
    }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace vork
