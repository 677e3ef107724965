#pragma once

#include "framework/frames/MonoFrame.h"

namespace floatfall {

/// The settings screen opened from the home screen: the sound and music switches (their own
/// toggles) and a close button. Content: {"$type": "SettingUI", "mainC": ..., "fadeC": ...}.
class SettingUI : public tarvix::common::MonoFrame {};

} // namespace floatfall
