#include "engine/core/Reflection.h"

#include "engine/core/Assert.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

const TypeInfo* TypeInfo::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f->name == fieldName) return f.get();
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->AllFields();
    for (const auto& f : fields)
        out.push_back(f.get());
    return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : TheRegistry().byName)
        out.push_back(info.get());
    return out;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& r = TheRegistry();
    ENGINE_ASSERT(!r.byName.contains(name), "two types registered under one content name");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    r.byName.emplace(std::move(name), std::move(info));
    r.byType[type] = raw;
    return *raw;
}

namespace detail {

bool ReadNumber(const nlohmann::json& v, double& out, FieldReader& reader, const char* kind) {
    if (!v.is_number()) {
        reader.Error(std::string("expected ") + kind + ", found " + v.type_name());
        return false;
    }
    out = v.get<double>();
    if (!std::isfinite(out)) {
        reader.Error(std::string("expected ") + kind + ", found a non-finite number");
        return false;
    }
    return true;
}

void ReadFloats(const nlohmann::json& v, float* out, int count, FieldReader& reader, const char* kind) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        reader.Error(std::string("expected ") + kind + ", found " + v.dump());
        return;
    }
    float values[4];
    for (int i = 0; i < count; ++i) {
        double x;
        if (!ReadNumber(v[i], x, reader, kind)) return;
        values[i] = static_cast<float>(x);
    }
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
}

} // namespace detail

void FieldTraits<Color>::Read(const nlohmann::json& v, Color& d, FieldReader& r) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                             text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) {
            r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
            return;
        }
        const unsigned long bits = std::strtoul(text.c_str() + 1, nullptr, 16);
        if (text.size() == 7) {
            d = {((bits >> 16) & 255) / 255.f, ((bits >> 8) & 255) / 255.f, (bits & 255) / 255.f, 1.f};
        } else {
            d = {((bits >> 24) & 255) / 255.f, ((bits >> 16) & 255) / 255.f, ((bits >> 8) & 255) / 255.f,
                 (bits & 255) / 255.f};
        }
        return;
    }
    if (v.is_array() && v.size() == 3) {
        Vector3 rgb(d);
        detail::ReadFloats(v, &rgb.x, 3, r, "a colour [r, g, b]");
        d = Color(rgb, 1.f);
        return;
    }
    detail::ReadFloats(v, &d.r, 4, r, "a colour [r, g, b, a] or \"#RRGGBB\"");
}

} // namespace engine
