// Start-up of the native log code from the program settings.
#include "trelliq/logdata/native_log_settings.h"

#include <string>

#include "trelliq/logdata/stf_ecu.h"
#include "trelliq/logdata/stf_ecu_qin.h"
#include "trelliq/logdata/stf_file.h"
#include "vork/settings/settings.h"

namespace zdm::stf {

namespace {

std::string settingText(const vork::Settings& settings, const char* key)
{
    return vork::toUtf8(settings.getValue(key, vork::String()).toString());
}

} // namespace

void applyNativeLogSettings(const vork::Settings& settings)
{
    File::setPassPhraseTexts(settingText(settings, kPassPhraseFirstSetting), settingText(settings, kPassPhraseSecondSetting));
    setCalibrationKey(settingText(settings, kCalibrationKeySetting));
    installQinEcuResolver();
}

} // namespace zdm::stf
