#pragma once

#include "match/characters/Character.h"

namespace floatfall {

/// A bot: starts when the waiting room reveals it, wears a random skin other than the player's and
/// the next dealt bot name.
class Enemy : public Character {
public:
    void Start() override;
};

} // namespace floatfall
