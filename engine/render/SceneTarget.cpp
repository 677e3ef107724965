/*
 * Keeps one framebuffer with colour and depth-stencil renderbuffers, remade when the wanted size
 * changes, and copies its colour to the window. Bind leaves it bound for drawing, and ShowOnWindow
 * binds the window's buffer again. A failure is remembered until Release, so callers fall back to
 * the window without a new attempt each frame.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine {

bool SceneTarget::Bind(int width, int height) {
    if (failed_) return false;
    if (!Holds(width, height)) {
        Drop();
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("the scene's offscreen buffer ({}x{}) cannot be made: drawing at the window's size",
                         width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Drop();
            // Once is enough: the driver will not make it on the next frame either.
            failed_ = true;
            return false;
        }
        width_ = width;
        height_ = height;
    }
    // Needed for a kept buffer too, since ShowOnWindow left the window's buffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::ShowOnWindow(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = width == width_ && height == height_;
    // Only colour is copied: GL rejects a linear-filtered blit that includes depth or stencil.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::Release() {
    Drop();
    failed_ = false;
}

// Zeroing the names makes a second call harmless and Holds false. `failed_` is left alone; only
// Release clears it.
void SceneTarget::Drop() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

} // namespace engine
