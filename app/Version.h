#pragma once

namespace floatfall {

/// The game's version: the project's release, then the commit it was built from
/// (e.g. "0.1.0+git512.19f30ae1c"), the same text the Debian package carries.
const char* Version();

} // namespace floatfall
