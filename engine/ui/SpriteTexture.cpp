// Textures for sprites: made lazily, on the main thread, only while a GL context is current.
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#include <SDL.h>
#include <stb_image.h>

#include <cstdint>
#include <memory>

namespace engine {

namespace {

/// The picture's RGBA rows: decoded from its file, or as made in code. Null when the file does not
/// read or decode (logged once: the file is forgotten either way). stb_image reads the file through
/// a small buffer of its own: no second copy of the file is held while it decodes.
std::unique_ptr<const std::uint8_t, void (*)(const std::uint8_t*)> Pixels(SpriteData& data) {
    const auto keep = [](const std::uint8_t*) {};
    if (data.file.empty()) return {data.pixels.empty() ? nullptr : data.pixels.data(), keep};
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load(data.file.c_str(), &w, &h, &channels, 4);
    std::string().swap(data.file);
    if (!decoded || w != data.width || h != data.height) {
        Log::Error("Sprite \"" + data.path + "\": cannot decode (" +
                   (decoded ? "its size changed" : stbi_failure_reason()) + ")");
        stbi_image_free(decoded);
        return {nullptr, keep};
    }
    return {decoded, [](const std::uint8_t* p) { stbi_image_free(const_cast<std::uint8_t*>(p)); }};
}

} // namespace

void* Sprite::texture() const {
    if (!data_ || data_->width <= 0 || data_->height <= 0) return nullptr;
    if (data_->texture == 0) {
        if (!SDL_GL_GetCurrentContext()) return nullptr;
        const auto pixels = Pixels(*data_);
        if (!pixels) return nullptr;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data_->width, data_->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.get());
        data_->texture = name;
        // The driver holds the texels now.
        std::vector<std::uint8_t>().swap(data_->pixels);
    }
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(data_->texture));
}

} // namespace engine
