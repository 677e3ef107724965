#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class MeshRenderer;
}

namespace floatfall {

/// One pre-cut piece of a sliced character: flies off (or rides its group's body), shows the cut
/// face in the colour of the death, sprays blood and is gone two seconds later with a second spray.
class SubCut : public engine::Behaviour {
public:
    /// The cut-face renderer; its material 1 is the cut surface that takes the colour.
    engine::Ref<engine::MeshRenderer> slice;
    /// Bound of the random impulse and torque of a free-flying piece.
    float force = 3.f;
    /// The colour of this death.
    engine::Color color{1.f, 1.f, 1.f, 1.f};

    /// A free piece: its own random impulse and spin, colour, blood, removal after 2 s.
    void Active(const engine::Color& colour);
    /// A piece of a thrown group: gives up its own body, colour, blood, removal after 2 s.
    void Active2(const engine::Color& colour);
    /// Set-up aid for piece templates: copies "sliceP" under the piece and takes the last renderer
    /// named "slice" as `slice`.
    void SetSlice();

    /// A random vector with x and z in [-bound, bound] and y in [0, bound].
    static engine::Vector3 RandomThrow(float bound);

private:
    void Colour(const engine::Color& colour);
    /// A blood effect at the cut face, in the colour of the death.
    void Bleed() const;
    engine::Routine IEDestroy();
};

} // namespace floatfall
