#pragma once

namespace floatfall {

/// Called as a match scene is about to be built, in the recording and in the replay alike: the
/// engine's services that keep state across scenes start afresh, so the match plays the same
/// whatever came before it in the process.
void ForgetWhatCameBefore();

} // namespace floatfall
