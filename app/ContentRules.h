#pragma once

#include "engine/content/ContentCheck.h"

namespace floatfall {

/// What Floatfall needs of its content: the resources it cannot start without and the other files it
/// reads. (The templates still to be made are listed in the content, settings/ContentCheck.json.)
engine::ContentRules GameContentRules();

} // namespace floatfall
