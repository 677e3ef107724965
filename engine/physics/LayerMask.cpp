/*
 * Converts between layer names, layer indices and bit masks, in code and in JSON content. Name
 * lookups go to the physics settings, so a name's meaning depends on the settings at the time of
 * the call. Read accepts several forms, while Write produces a list that Read turns back into the
 * same layers.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/FieldJson.h"
#include "engine/physics/PhysicsSettings.h"

#include <fmt/format.h>

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        // An unknown name adds no bit and a repeated one changes nothing; layers 0 and 3 give 1 |
        // 8 = 9.
        if (layer < 0)
            Log::Error("LayerMask::GetMask: no layer is named \"{}\"", name);
        else
            mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    return PhysicsSettings::Get().NameToLayer(layerName);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsSettings::IsLayer(layer) ? PhysicsSettings::Get().layerNames[layer] : std::string();
}

void FieldTraits<LayerMask>::Read(const nlohmann::json& v, LayerMask& d, FieldReader& r) {
    auto layerOf = [&](const nlohmann::json& item) {
        // An integer that is not a layer index falls through to the error below.
        if (item.is_number_integer() && PhysicsSettings::IsLayer(item.get<int>())) return item.get<int>();
        if (item.is_string())
            if (const int layer = LayerMask::NameToLayer(item.get<std::string>()); layer >= 0) return layer;
        r.Error("unknown layer " + item.dump());
        return -1;
    };
    // A bare integer is the mask itself, but inside a list it is a layer index: 5 means layers 0
    // and 2, while [5] means layer 5, bit value 32. Reading it wide first lets 4294967295 become
    // -1, with every bit set.
    if (v.is_number_integer()) {
        d.value = static_cast<int>(v.get<long long>());
        return;
    }
    if (v.is_string()) {
        // An unknown single name leaves the previous mask untouched, whereas a list with unknown
        // entries still replaces it with the layers that were found.
        if (const int layer = layerOf(v); layer >= 0) d.value = 1 << layer;
        return;
    }
    if (!v.is_array()) {
        r.Error("expected a layer mask (bits, a layer name or a list of layers), found " +
                std::string(v.type_name()));
        return;
    }
    int mask = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The entry's index is on the reader's path while it is parsed, so an error can be tied to
        // that entry; each Push needs its Pop.
        r.Push(fmt::format("[{}]", i));
        if (const int layer = layerOf(v[i]); layer >= 0) mask |= 1 << layer;
        r.Pop();
    }
    d.value = mask;
}

nlohmann::json FieldTraits<LayerMask>::Write(const LayerMask& s, FieldWriter&) {
    nlohmann::json out = nlohmann::json::array();
    for (int layer = 0; layer < PhysicsSettings::LayerCount; ++layer) {
        if (!s.Contains(layer)) continue;
        const std::string name = LayerMask::LayerToName(layer);
        // A nameless layer is written as its index, which Read takes as an index again because it
        // stands in a list.
        if (name.empty())
            out.push_back(layer);
        else
            out.push_back(name);
    }
    return out;
}

const FieldCodec& FieldTraits<LayerMask>::Codec() {
    return detail::CodecOf<LayerMask>();
}

} // namespace engine
