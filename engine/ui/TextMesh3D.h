#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <string>
#include <vector>

namespace engine {

class RectTransform;
class UiDrawList;

/// A label that hangs in the 3D world and always faces the viewer (name tags over characters):
/// drawn flat on the screen at the main camera's projection of the object's position plus
/// `offset`, under every canvas. Labels stay readable in a crowd: a nearer label keeps its place
/// and a farther one that would cover it moves up clear of it; and none is drawn in an area of the
/// screen a canvas keeps for itself (KeepOutOf), where it would be hidden. Hidden when the point is
/// behind the camera or there is no main camera.
class TextMesh3D final : public Behaviour {
public:
    std::string text;
    Color color{1.f, 1.f, 1.f, 1.f};
    /// Pixel height of a line on a 1920-pixel-high screen; scales with the screen's height.
    float fontSize = 40.f;
    /// World units from the object's position.
    Vector3 offset{0.f, 0.f, 0.f};
    /// Which point of the text sits on the projected position.
    TextAnchor anchor = TextAnchor::LowerCenter;
    /// Names typed by players are shown as typed unless this is set.
    bool richText = false;
    /// Drawn around the glyphs for contrast over the scene; alpha 0 draws none.
    Color outlineColor{0.f, 0.f, 0.f, 0.6f};

    /// Where the label's anchor point is on the screen this frame (pixels, origin bottom left).
    bool ScreenPosition(Vector2& out) const;
    /// Pixel size of the text on the current screen.
    float pixelSize() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Adds every visible label to `list` (the user interface's frame step).
    static void PopulateAll(UiDrawList& list);

    /// Labels stay out of `area`'s screen rectangle while its object is active (the waiting-room
    /// text over the far side of the arena): one that would meet it is drawn just under it.
    static void KeepOutOf(RectTransform& area);
    static void StopKeepingOutOf(const RectTransform& area);

    /// Where each visible label is drawn this frame (screen pixels), farthest first.
    struct Placement {
        const TextMesh3D* label;
        Rect rect;
        float distance;
    };
    static std::vector<Placement> Arrange();
};

} // namespace engine
