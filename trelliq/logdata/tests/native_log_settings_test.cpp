// Native logs set up from the program settings.
#include "trelliq/logdata/native_log_settings.h"

#include <gtest/gtest.h>

#include "trelliq/ecu/qin.h"
#include "trelliq/logdata/stf_ecu.h"
#include "trelliq/logdata/stf_file.h"
#include "vork/settings/settings.h"

namespace {

using namespace zdm::stf;

/// Leaves no secret and no resolver behind.
struct CleanSecrets
{
    ~CleanSecrets()
    {
        File::setPassPhraseTexts({}, {});
        setCalibrationKey({});
        setEcuResolver({});
        vorkcom::Qin::setLoader(nullptr, nullptr);
    }
};

TEST(NativeLogSettings, SecretsAndResolverComeFromTheSettings)
{
    CleanSecrets clean;
    vork::RefCountedGuardedPtr<vorkcom::Qin> qin(new vorkcom::Qin);
    vorkcom::Qin::setLoader(&qin, [](void* self, vork::RefCountedGuardedPtr<vorkcom::Qin>& result,
                                      const vorkcom::EcuIdentity& identity) {
        if (vorkcom::nameOf(identity) == "M1")
            result = *static_cast<vork::RefCountedGuardedPtr<vorkcom::Qin>*>(self);
    });
    const vorkcom::EcuIdentity m1 = vorkcom::defaultIdentity("M1", "1");
    EXPECT_FALSE(resolveEcuDescription(m1));

    struct Case
    {
        const char* name;
        const char* first; // null: setting absent
        const char* second;
        const char* key;
        const char* expectPassPhrase;
    };
    const Case cases[] = {
        { "every setting", "alpha", "beta", "{01234567-89AB-CDEF-0123-456789ABCDEF}",
            "0C645492C58AD3FE8338329BBD9AD42A0AE78456" },
        { "none: earlier secrets are dropped", nullptr, nullptr, nullptr, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::Settings settings;
        if (c.first)
            settings.setValue(kPassPhraseFirstSetting, vork::String(c.first));
        if (c.second)
            settings.setValue(kPassPhraseSecondSetting, vork::String(c.second));
        if (c.key)
            settings.setValue(kCalibrationKeySetting, vork::String(c.key));
        applyNativeLogSettings(settings);
        EXPECT_EQ(File::storePassPhrase(), c.expectPassPhrase);
        EXPECT_EQ(calibrationKey(), c.key ? c.key : "");
        // The ECU model's descriptions are found from here on.
        EXPECT_TRUE(resolveEcuDescription(m1));
        EXPECT_FALSE(resolveEcuDescription(vorkcom::defaultIdentity("M9", "1")));
    }
}

} // namespace
