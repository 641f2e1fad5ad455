// Three-state input validators for text edits: a text is Acceptable, could still become acceptable
// (Intermediate) or never can (Invalid); fixup may repair it at the end of editing.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

#include <memory>

class wxRegEx;

namespace vork::gui::wx {

class Validator : public RCObject
{
public:
    enum State { Invalid = 0, Intermediate = 1, Acceptable = 2 };

    ~Validator() override;
    /// `position` is the caret position; the number validators ignore it.
    virtual State validate(String& text, int& position) const = 0;
    virtual void fixup(String& text) const;
};

/// Compiled pattern pair chosen by a validator.
class PatternPair
{
public:
    PatternPair();
    ~PatternPair();
    void set(const char* acceptable, const char* intermediate);
    bool acceptable(const String& text) const;
    bool intermediate(const String& text) const;

private:
    std::unique_ptr<wxRegEx> acceptable_;
    std::unique_ptr<wxRegEx> intermediate_;
};

class IntValidator : public Validator
{
public:
    explicit IntValidator(int base = 10);
    State validate(String& text, int& position) const override;

    int minimum = -2147483647 - 1;
    int maximum = 2147483647;

private:
    int base_;
    PatternPair patterns_;
};

class UIntValidator : public Validator
{
public:
    explicit UIntValidator(int base = 10);
    UIntValidator(unsigned maximum, int base, unsigned minDigits);
    State validate(String& text, int& position) const override;
    /// Pads on the left with '0' to minDigits characters.
    void fixup(String& text) const override;
    void setBase(int base);
    int base() const { return base_; }
    void setMinDigits(unsigned n) { minDigits = n; }

    unsigned minimum = 0;
    unsigned maximum = 4294967295u;
    unsigned minDigits = 0;
    bool emptyAcceptable = false;

private:
    int base_ = 10;
    PatternPair patterns_;
};

class DoubleValidator : public Validator
{
public:
    DoubleValidator();
    State validate(String& text, int& position) const override;

    bool rangeEnabled = false;
    double minimum = 0.0;
    double maximum = 0.0;
    bool emptyAcceptable = false;

private:
    PatternPair patterns_;
};

} // namespace vork::gui::wx
