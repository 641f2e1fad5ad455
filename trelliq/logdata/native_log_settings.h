// The program settings that native logs need and that have no built-in value: the two texts the
// pass phrase of enciphered logs is made from and the key of the ECU calibrations logs keep.
#pragma once

namespace vork {
class Settings;
}

namespace zdm::stf {

/// Keys of the settings (texts).
inline constexpr char kPassPhraseFirstSetting[] = "logs/pass_phrase_text_1";
inline constexpr char kPassPhraseSecondSetting[] = "logs/pass_phrase_text_2";
inline constexpr char kCalibrationKeySetting[] = "logs/calibration_key";

/// Hands the pass phrase texts and the calibration key held in the settings to the log code (a
/// missing or empty setting leaves that secret unset) and makes the ECU model's description loader
/// the resolver of native logs. Nothing is logged or kept beyond the log code's own copies.
void applyNativeLogSettings(const vork::Settings& settings);

} // namespace zdm::stf
