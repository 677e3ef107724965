#pragma once

// The content side of the type registry: registering types and their designer fields, and the
// field kinds read from and written to JSON. Every .cpp that uses ENGINE_REGISTER_TYPE or
// TypeBuilder::Field includes this file; headers include "engine/core/TypeInfo.h" instead.
#define ENGINE_REFLECTION_INCLUDED
#include "engine/core/TypeInfo.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#undef ENGINE_REGISTER_TYPE

namespace engine {

template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Registers `member` under `name`; its C++ type decides the kind through FieldTraits.
    template <class M> TypeBuilder& Field(std::string name, M C::*member);

    /// Names a registered base type, whose fields this type then shares.
    template <class B> TypeBuilder& Base() {
        info_.baseType = typeid(B);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class C, class M> struct MemberField final : FieldInfo {
    M C::*member;
    void Copy(const Object& src, Object& dst, const CloneMap& map) const override {
        FieldTraits<M>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, map);
    }
    void Read(Object& dst, const nlohmann::json& value, FieldReader& reader) const override {
        FieldTraits<M>::Read(value, static_cast<C&>(dst).*member, reader);
    }
    nlohmann::json Write(const Object& src, FieldWriter& writer) const override {
        return FieldTraits<M>::Write(static_cast<const C&>(src).*member, writer);
    }
};

template <class C> template <class M> TypeBuilder<C>& TypeBuilder<C>::Field(std::string name, M C::*member) {
    auto field = std::make_unique<MemberField<C, M>>();
    field->name = std::move(name);
    field->kind = FieldTraits<M>::KindName();
    field->member = member;
    info_.fields.push_back(std::move(field));
    return *this;
}

/// Registers type `C` under `name` with the fields `describe` adds. Use through ENGINE_REGISTER_TYPE.
template <class C> bool RegisterType(std::string name, void (*describe)(TypeBuilder<C>&)) {
    TypeInfo& info = TypeRegistry::Add(std::move(name), typeid(C));
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        info.factory = [] { return std::unique_ptr<Object>(new C()); };
    if constexpr (std::is_base_of_v<Component, C>) info.frameCallbacks = FrameCallbacksOf<C>();
    TypeBuilder<C> builder(info);
    if (describe) describe(builder);
    return true;
}

// ---- Field kinds ----------------------------------------------------------------------------

namespace detail {
/// "[i]", the JSON path segment of a list item.
std::string IndexSegment(std::size_t index);
bool ReadNumber(const nlohmann::json& v, double& out, FieldReader& reader, const char* kind);
void ReadFloats(const nlohmann::json& v, float* out, int count, FieldReader& reader, const char* kind);
/// A JSON value as error messages show it: scalars as written (long texts cut), "a list", "an object".
std::string Describe(const nlohmann::json& v);

/// Reads the keys of the JSON object `value` into the registered fields of `target` (of registered
/// type `type`); a key that names no field is an error. Keys in `reserved` belong to the caller.
void ReadFields(Object& target, const TypeInfo& type, const nlohmann::json& value, FieldReader& reader,
                std::initializer_list<std::string_view> reserved = {});
/// Every registered field of `source` as a JSON object.
nlohmann::json WriteFields(const Object& source, const TypeInfo& type, FieldWriter& writer);
/// Makes an owned value object from `value`: a JSON object of fields, with an optional "$type" naming
/// a registered type derived from `base`. Null with an error when it cannot be made.
std::unique_ptr<Object> ReadOwnedObject(const nlohmann::json& value, std::type_index base,
                                        FieldReader& reader);
/// A deep copy of an owned value object through its registered type; null when it is not registered.
std::unique_ptr<Object> CloneOwnedObject(const Object& source, const CloneMap& map);
/// The fields of an owned value object, with "$type" when its type is not `base` itself.
nlohmann::json WriteOwnedObject(const Object& source, std::type_index base, FieldWriter& writer);
} // namespace detail

template <> struct FieldTraits<bool> {
    static std::string KindName() { return "bool"; }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, bool& d, FieldReader& r) {
        if (v.is_boolean())
            d = v.get<bool>();
        else
            r.Error("expected a bool, found " + detail::Describe(v));
    }
    static nlohmann::json Write(const bool& s, FieldWriter&) { return s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string KindName() { return std::is_integral_v<T> ? "int" : "float"; }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, T& d, FieldReader& r) {
        double x;
        if (!detail::ReadNumber(v, x, r, std::is_integral_v<T> ? "an int" : "a number")) return;
        // Checked before the cast: converting an out-of-range double is undefined behaviour.
        const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
        const double highest = static_cast<double>(std::numeric_limits<T>::max());
        // highest + 1 is exact for every integer width (a power of two), unlike highest itself.
        const bool outOfRange =
            std::is_integral_v<T> ? (x < lowest || x >= highest + 1.0) : (x < lowest || x > highest);
        if (outOfRange) {
            r.Error("number " + v.dump() + " is out of range for " + KindName());
            return;
        }
        if (std::is_integral_v<T> && x != std::trunc(x)) {
            r.Error("expected an int, found " + v.dump());
            return;
        }
        d = static_cast<T>(x);
    }
    static nlohmann::json Write(const T& s, FieldWriter&) { return s; }
};

template <> struct FieldTraits<std::string> {
    static std::string KindName() { return "string"; }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, std::string& d, FieldReader& r) {
        if (v.is_string())
            d = v.get<std::string>();
        else
            r.Error("expected a string, found " + detail::Describe(v));
    }
    static nlohmann::json Write(const std::string& s, FieldWriter&) { return s; }
};

template <> struct FieldTraits<Vector3> {
    static std::string KindName() { return "vector3"; }
    static void Copy(const Vector3& s, Vector3& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Vector3& d, FieldReader& r) {
        detail::ReadFloats(v, &d.x, 3, r, "a 3-vector [x, y, z]");
    }
    static nlohmann::json Write(const Vector3& s, FieldWriter&) { return {s.x, s.y, s.z}; }
};

template <> struct FieldTraits<Vector2> {
    static std::string KindName() { return "vector2"; }
    static void Copy(const Vector2& s, Vector2& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Vector2& d, FieldReader& r) {
        detail::ReadFloats(v, &d.x, 2, r, "a 2-vector [x, y]");
    }
    static nlohmann::json Write(const Vector2& s, FieldWriter&) { return {s.x, s.y}; }
};

/// Colours are [r, g, b, a] in 0..1, [r, g, b], or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldTraits<Color> {
    static std::string KindName() { return "colour"; }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Color& d, FieldReader& r);
    static nlohmann::json Write(const Color& s, FieldWriter&) { return {s.r, s.g, s.b, s.a}; }
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string KindName() { return "enum"; }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, E& d, FieldReader& r) {
        if (!v.is_string()) {
            r.Error("expected an enum name, found " + detail::Describe(v));
            return;
        }
        const auto name = v.get<std::string>();
        std::string known;
        for (const auto& [value, text] : EnumNames<E>::values) {
            if (name == text) {
                d = value;
                return;
            }
            known += (known.empty() ? "" : ", ") + std::string(text);
        }
        r.Error("unknown value \"" + name + "\" (expected one of " + known + ")");
    }
    static nlohmann::json Write(const E& s, FieldWriter&) {
        for (const auto& [value, text] : EnumNames<E>::values)
            if (value == s) return text;
        return static_cast<long long>(s);
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static std::string KindName() { return "list of " + FieldTraits<T>::KindName(); }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            FieldTraits<T>::Copy(s[i], d[i], map);
    }
    static void Read(const nlohmann::json& v, std::vector<T>& d, FieldReader& r) {
        if (!v.is_array()) {
            r.Error("expected a list, found " + detail::Describe(v));
            return;
        }
        d.clear();
        d.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            r.Push(detail::IndexSegment(i));
            FieldTraits<T>::Read(v[i], d[i], r);
            r.Pop();
        }
    }
    static nlohmann::json Write(const std::vector<T>& s, FieldWriter& w) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : s)
            out.push_back(FieldTraits<T>::Write(item, w));
        return out;
    }
};

/// References to objects or components inside the same tree; remapped into the copy on cloning.
template <class T> struct FieldTraits<Ref<T>> {
    static std::string KindName() { return "reference"; }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
        const T* target = s.get();
        auto it = map.find(target);
        d = it == map.end() ? Ref<T>(const_cast<T*>(target)) : Ref<T>(dynamic_cast<T*>(it->second));
    }
    static void Read(const nlohmann::json& v, Ref<T>& d, FieldReader& r) {
        if (v.is_null()) {
            d = nullptr;
            return;
        }
        Object* target = r.ResolveReference(v);
        if (!target) return;
        T* typed = dynamic_cast<T*>(target);
        if (!typed) {
            r.Error("reference " + v.dump() + " names an object of the wrong kind");
            return;
        }
        d = typed;
    }
    static nlohmann::json Write(const Ref<T>& s, FieldWriter& w) { return w.WriteReference(s.get()); }
};

/// Value objects owned by the field (records inside a data asset, e.g. a list of CharacterData):
/// a JSON object of the registered fields of T, or of a registered subclass named by "$type".
/// Copies are deep; null is an empty slot.
template <class T> struct FieldTraits<std::unique_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static std::string KindName() { return "object"; }
    static void Copy(const std::unique_ptr<T>& s, std::unique_ptr<T>& d, const CloneMap& map) {
        std::unique_ptr<Object> copy = s ? detail::CloneOwnedObject(*s, map) : nullptr;
        d.reset(dynamic_cast<T*>(copy.get()));
        if (d) copy.release();
    }
    static void Read(const nlohmann::json& v, std::unique_ptr<T>& d, FieldReader& r) {
        if (v.is_null()) {
            d.reset();
            return;
        }
        std::unique_ptr<Object> made = detail::ReadOwnedObject(v, typeid(T), r);
        if (auto* typed = dynamic_cast<T*>(made.get())) {
            made.release();
            d.reset(typed);
        }
    }
    static nlohmann::json Write(const std::unique_ptr<T>& s, FieldWriter& w) {
        return s ? detail::WriteOwnedObject(*s, typeid(T), w) : nlohmann::json();
    }
};

} // namespace engine

/// In a .cpp file: registers TYPE for content and cloning under NAME. The block receives
/// `type`, a TypeBuilder<TYPE>: `ENGINE_REGISTER_TYPE(Blade, "Blade") { type.Field("speed", &Blade::speed);
/// }`
#define ENGINE_REGISTER_TYPE(TYPE, NAME) ENGINE_REGISTER_TYPE_WITH_ID(TYPE, NAME, __COUNTER__)
// __COUNTER__ rather than __LINE__: a unity build puts several sources in one file, where two
// registrations may share a line number.
#define ENGINE_REGISTER_TYPE_WITH_ID(TYPE, NAME, ID)                                                         \
    static void ENGINE_CONCAT(DescribeType_, ID)(::engine::TypeBuilder<TYPE> & type);                        \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_, ID) =                                      \
        ::engine::RegisterType<TYPE>(NAME, &ENGINE_CONCAT(DescribeType_, ID));                               \
    static void ENGINE_CONCAT(DescribeType_, ID)([[maybe_unused]] ::engine::TypeBuilder<TYPE> & type)
