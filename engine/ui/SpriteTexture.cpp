// Textures for sprites: made lazily, on the main thread, only while a GL context is current.
#include "engine/ui/Sprite.h"

#include "engine/render/Gl.h"

#include <SDL.h>

#include <cstdint>

namespace engine {

void* Sprite::texture() const {
    if (!data_ || data_->width <= 0 || data_->height <= 0) return nullptr;
    if (data_->texture == 0) {
        // Nothing is stored on this path, so a call made before the context exists does not stop a
        // later one from making the texture.
        if (!SDL_GL_GetCurrentContext() || data_->pixels.empty()) return nullptr;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data_->width, data_->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     data_->pixels.data());
        // Kept in the shared data, so copies of the handle reuse one texture and the upload
        // happens once.
        data_->texture = name;
    }
    // The pointer carries the integer GL name and must not be dereferenced.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(data_->texture));
}

} // namespace engine
