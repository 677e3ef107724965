#pragma once

namespace floatfall {

/// Called as the match scene is built: the engine's services that keep state across scenes start
/// afresh, so the match plays the same whatever came before it in the process.
void ForgetWhatCameBefore();

} // namespace floatfall
