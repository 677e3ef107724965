#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The pixels and measures of one picture; shared by every Sprite handle that names it.
struct SpriteData {
    std::string path; // as content names it, e.g. "sprites/coin"
    int width = 0;
    int height = 0;
    /// 9-slice border in pixels: left, bottom, right, top.
    Vector4 border{0.f};
    /// RGBA rows, top row first, of a picture made in code; kept until the texture is made.
    std::vector<std::uint8_t> pixels;
    /// The PNG file of a loaded picture, read again and decoded only when its texture is made: most
    /// pictures a scene loads are never drawn, and the driver keeps its own copy of those that are.
    std::string file;
    /// The picture is a generated stand-in for real art.
    bool placeholder = false;
    /// GL texture name, 0 until made (only ever with a window).
    mutable unsigned texture = 0;
};

/// A handle to a picture under content/ (PNG). Sizes are known without a window; the pixels are
/// decoded and the texture made the first time the picture is drawn with a window. Copies share
/// the picture.
class Sprite {
public:
    Sprite() = default;
    /// Loads "sprites/coin" from <content>/sprites/coin.png once per process; a missing or broken
    /// file is logged and gives an empty handle.
    static Sprite Load(std::string_view path);
    /// A picture made in code (tests, generated pictures): `rgba` holds width × height pixels.
    static Sprite FromPixels(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
                             Vector4 border = Vector4(0.f));
    /// The problems of <content>/sprites/manifest.json (the content check).
    static std::vector<std::string> CheckManifest(const std::string& contentDirectory);
    /// Forgets every loaded picture and the manifest (textures stay with the GL context).
    static void ClearCache();

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Sprite& other) const { return data_ == other.data_; }
    const std::string& path() const;
    int width() const { return data_ ? data_->width : 0; }
    int height() const { return data_ ? data_->height : 0; }
    Vector2 size() const { return Vector2(static_cast<float>(width()), static_cast<float>(height())); }
    Vector4 border() const { return data_ ? data_->border : Vector4(0.f); }
    bool placeholder() const { return data_ && data_->placeholder; }
    /// The texture to draw with, made on first use when a GL context is current; null otherwise.
    void* texture() const;
    const SpriteData* data() const { return data_.get(); }

private:
    explicit Sprite(std::shared_ptr<SpriteData> data) : data_(std::move(data)) {}
    std::shared_ptr<SpriteData> data_;
};

/// Content writes a sprite as its path without extension: "sprite": "sprites/coin" (null: none).
template <> struct FieldTraits<Sprite> {
    static std::string KindName() { return "sprite"; }
    static void Copy(const Sprite& s, Sprite& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Sprite& d, FieldReader& r);
    static nlohmann::json Write(const Sprite& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
