// Test helper shared by the plug-in tests and their plug-ins: an object that records what the
// plug-ins did, passed as an event argument or as the database object of a feature.
#pragma once

#include "platform/com/unknown.h"

#include <string>
#include <vector>

namespace editor::plugintest {

struct ITestRecorder : platform::com::IUnknown
{
    static constexpr platform::com::IID iid = platform::com::guid("{3F0B6D9E-2C51-4E77-9A4B-7D18E6C2A501}");
    virtual void Record(const char* text) = 0;

protected:
    ~ITestRecorder() = default;
};

class TestRecorder : public platform::com::ObjectRoot, public ITestRecorder
{
public:
    explicit TestRecorder(std::vector<std::string>* log)
        : mLog(log)
    {
    }
    platform::com::IUnknown* GetInterface(platform::com::REFIID iid)
    {
        return platform::com::interfaceOf<ITestRecorder>(this, iid);
    }
    void Record(const char* text) override { mLog->push_back(text); }

private:
    std::vector<std::string>* mLog;
};

} // namespace editor::plugintest
