#pragma once

#include "engine/core/TypeInfo.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of layers as bits (bit n is layer n), named by the layer names of the physics settings.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1); }

    /// Mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names> static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    /// Layer index of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    /// Name of a layer, empty when it has none.
    static std::string LayerToName(int layer);
};

/// In content a layer mask is an int of bits, one layer name, or a list of names and numbers.
template <> struct FieldTraits<LayerMask> {
    static std::string KindName() { return "layer mask"; }
    static void Copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, LayerMask& d, FieldReader& r);
    static nlohmann::json Write(const LayerMask& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
