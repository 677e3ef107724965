#pragma once

namespace engine {

/// An offscreen colour and depth buffer the 3D scene draws into when it is drawn smaller than the
/// window (and scaled up onto it) or kept to be shown again unchanged. Engine-internal: the scene
/// renderer owns one.
class SceneTarget {
public:
    /// Makes the buffer `width` × `height` pixels (kept when it already is) and draws into it from
    /// now on; false when the driver cannot make it, and then drawing goes to the window as before.
    bool Bind(int width, int height);
    /// Copies the buffer over the whole window's `width` × `height` drawable, filtered when the
    /// sizes differ, and leaves the window's buffer bound.
    void ShowOnWindow(int width, int height) const;
    /// Whether the buffer holds a picture of this size (it may be shown again without drawing).
    bool Holds(int width, int height) const {
        return framebuffer_ != 0 && width == width_ && height == height_;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Deletes the GL objects (the context is about to go); a new context may try again.
    void Release();

private:
    void Drop();

    bool failed_ = false;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
