#pragma once

namespace floatfall {

/// The name of this build: the commit it was built from, with "-dirty" for uncommitted changes
/// ("unknown" outside a git checkout).
const char* BuildId();

} // namespace floatfall
