// The two small protocols between an object sheet and its pages: a page that publishes a changed raw
// initial value to the other pages through the sheet, and a page whose saving checks ask the sheet
// for a check of the whole object.
#pragma once

#include "editor/validate/validation_result.h"

namespace editor {

class IInitialValueObserver
{
public:
    /// Another page changed the raw initial value.
    virtual void OnInitialValueChanged(double raw) = 0;

protected:
    ~IInitialValueObserver() = default;
};

class IInitialValuePublisher
{
public:
    virtual void Attach(IInitialValueObserver* observer) = 0;
    virtual void Detach(IInitialValueObserver* observer) = 0;
    /// Passes the raw value to every attached observer but the source.
    virtual void PublishInitialValue(double raw, IInitialValueObserver* source) = 0;
    /// The same, with whether the value is the attribute definition's default.
    virtual void PublishInitialValue(double raw, IInitialValueObserver* source, bool atDefault) = 0;

protected:
    ~IInitialValuePublisher() = default;
};

class IValidationObserver
{
public:
    /// The whole object as the pages now describe it, checked.
    virtual VValidationResultSet ValidateObject() = 0;

protected:
    ~IValidationObserver() = default;
};

class IValidationPublisher
{
public:
    /// False when an observer is attached already.
    virtual bool AttachValidationObserver(IValidationObserver* observer) = 0;
    /// False unless it is the attached one.
    virtual bool DetachValidationObserver(IValidationObserver* observer) = 0;

protected:
    ~IValidationPublisher() = default;
};

} // namespace editor
