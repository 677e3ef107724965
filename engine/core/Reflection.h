#pragma once

// The registration side of the type registry: registering types and their designer fields, and the
// field kinds. Every .cpp that uses ENGINE_REGISTER_TYPE or TypeBuilder::Field includes this file;
// headers include "engine/core/TypeInfo.h" instead. Neither needs the JSON library: the field kinds
// read and write JSON through codecs compiled on the content side ("engine/core/FieldJson.h").
#define ENGINE_REFLECTION_INCLUDED
#include "engine/core/TypeInfo.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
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

private:
    void* Address(Object& target) const override { return &(static_cast<C&>(target).*member); }
    const void* Address(const Object& target) const override {
        return &(static_cast<const C&>(target).*member);
    }
};

template <class C> template <class M> TypeBuilder<C>& TypeBuilder<C>::Field(std::string name, M C::*member) {
    auto field = std::make_unique<MemberField<C, M>>();
    field->name = std::move(name);
    field->kind = FieldTraits<M>::KindName();
    field->codec = &FieldTraits<M>::Codec();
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
// Kinds of one C++ type declare Read, Write and Codec here and define them in Reflection.cpp. Kinds
// that are templates (enums, lists, references, owned objects) hand a type-erased codec the few
// typed operations it needs, so that none of their JSON code is instantiated per field type.

namespace detail {
/// A deep copy of an owned value object through its registered type; null when it is not registered.
std::unique_ptr<Object> CloneOwnedObject(const Object& source, const CloneMap& map);

/// An enum's names as the codec sees them: each value widened to long long.
struct EnumName {
    long long value;
    const char* text;
};

class EnumCodec final : public FieldCodec {
public:
    EnumCodec(std::vector<EnumName> names, long long (*get)(const void*), void (*set)(void*, long long))
        : names_(std::move(names)), get_(get), set_(set) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    std::vector<EnumName> names_;
    long long (*get_)(const void*);
    void (*set_)(void*, long long);
};

/// What a list codec does to a std::vector of one item type.
struct ListOps {
    std::size_t (*size)(const void* list);
    /// Clears the list and fills it with `count` default items.
    void (*reset)(void* list, std::size_t count);
    void* (*item)(void* list, std::size_t index);
    const void* (*constItem)(const void* list, std::size_t index);
};

class ListCodec final : public FieldCodec {
public:
    ListCodec(const FieldCodec& item, ListOps ops) : item_(item), ops_(ops) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    const FieldCodec& item_;
    ListOps ops_;
};

class ReferenceCodec final : public FieldCodec {
public:
    /// `assign` sets the reference and returns true when `target` (or null) is of its kind.
    ReferenceCodec(const Object* (*get)(const void*), bool (*assign)(void*, Object*))
        : get_(get), assign_(assign) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    const Object* (*get_)(const void*);
    bool (*assign_)(void*, Object*);
};

class OwnedObjectCodec final : public FieldCodec {
public:
    /// `adopt` takes `made` when it is of the field's type and leaves the field as it was otherwise.
    OwnedObjectCodec(std::type_index base, const Object* (*get)(const void*),
                     void (*adopt)(void*, std::unique_ptr<Object> made), void (*clear)(void*))
        : base_(base), get_(get), adopt_(adopt), clear_(clear) {}
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override;
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override;

private:
    std::type_index base_;
    const Object* (*get_)(const void*);
    void (*adopt_)(void*, std::unique_ptr<Object>);
    void (*clear_)(void*);
};

template <class T> constexpr bool IsNumberField = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
} // namespace detail

template <> struct FieldTraits<bool> {
    static std::string KindName() { return "bool"; }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, bool& d, FieldReader& r);
    static nlohmann::json Write(const bool& s, FieldWriter&);
    static const FieldCodec& Codec();
};

/// Every arithmetic type but bool; instantiated for all of them in Reflection.cpp.
template <class T> struct FieldTraits<T, std::enable_if_t<detail::IsNumberField<T>>> {
    static std::string KindName() { return std::is_integral_v<T> ? "int" : "float"; }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, T& d, FieldReader& r);
    static nlohmann::json Write(const T& s, FieldWriter&);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<std::string> {
    static std::string KindName() { return "string"; }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, std::string& d, FieldReader& r);
    static nlohmann::json Write(const std::string& s, FieldWriter&);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<Vector3> {
    static std::string KindName() { return "vector3"; }
    static void Copy(const Vector3& s, Vector3& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Vector3& d, FieldReader& r);
    static nlohmann::json Write(const Vector3& s, FieldWriter&);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<Vector2> {
    static std::string KindName() { return "vector2"; }
    static void Copy(const Vector2& s, Vector2& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Vector2& d, FieldReader& r);
    static nlohmann::json Write(const Vector2& s, FieldWriter&);
    static const FieldCodec& Codec();
};

/// Colours are [r, g, b, a] in 0..1, [r, g, b], or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldTraits<Color> {
    static std::string KindName() { return "colour"; }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, Color& d, FieldReader& r);
    static nlohmann::json Write(const Color& s, FieldWriter&);
    static const FieldCodec& Codec();
};

/// An enum by the name EnumNames gives its value.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string KindName() { return "enum"; }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
    static const FieldCodec& Codec() {
        static const detail::EnumCodec codec(
            Names(), [](const void* f) { return static_cast<long long>(*static_cast<const E*>(f)); },
            [](void* f, long long value) { *static_cast<E*>(f) = static_cast<E>(value); });
        return codec;
    }
    static void Read(const nlohmann::json& v, E& d, FieldReader& r) {
        detail::ReadThrough<FieldTraits>(v, d, r);
    }
    static JsonOf<E> Write(const E& s, FieldWriter& w) { return detail::WriteThrough<FieldTraits>(s, w); }

private:
    static std::vector<detail::EnumName> Names() {
        std::vector<detail::EnumName> names;
        for (const auto& [value, text] : EnumNames<E>::values)
            names.push_back({static_cast<long long>(value), text});
        return names;
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static std::string KindName() { return "list of " + FieldTraits<T>::KindName(); }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            FieldTraits<T>::Copy(s[i], d[i], map);
    }
    static const FieldCodec& Codec() {
        static const detail::ListCodec codec(
            FieldTraits<T>::Codec(),
            {[](const void* list) { return static_cast<const std::vector<T>*>(list)->size(); },
             [](void* list, std::size_t count) {
                 auto& items = *static_cast<std::vector<T>*>(list);
                 items.clear();
                 items.resize(count);
             },
             [](void* list, std::size_t index) -> void* {
                 return &(*static_cast<std::vector<T>*>(list))[index];
             },
             [](const void* list, std::size_t index) -> const void* {
                 return &(*static_cast<const std::vector<T>*>(list))[index];
             }});
        return codec;
    }
    static void Read(const nlohmann::json& v, std::vector<T>& d, FieldReader& r) {
        detail::ReadThrough<FieldTraits>(v, d, r);
    }
    static JsonOf<T> Write(const std::vector<T>& s, FieldWriter& w) {
        return detail::WriteThrough<FieldTraits>(s, w);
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
    static const FieldCodec& Codec() {
        static const detail::ReferenceCodec codec(
            [](const void* f) -> const Object* { return static_cast<const Ref<T>*>(f)->get(); },
            [](void* f, Object* target) {
                T* typed = dynamic_cast<T*>(target);
                if (target && !typed) return false;
                *static_cast<Ref<T>*>(f) = typed;
                return true;
            });
        return codec;
    }
    static void Read(const nlohmann::json& v, Ref<T>& d, FieldReader& r) {
        detail::ReadThrough<FieldTraits>(v, d, r);
    }
    static JsonOf<T> Write(const Ref<T>& s, FieldWriter& w) {
        return detail::WriteThrough<FieldTraits>(s, w);
    }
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
    static const FieldCodec& Codec() {
        static const detail::OwnedObjectCodec codec(
            typeid(T),
            [](const void* f) -> const Object* { return static_cast<const std::unique_ptr<T>*>(f)->get(); },
            [](void* f, std::unique_ptr<Object> made) {
                if (auto* typed = dynamic_cast<T*>(made.get())) {
                    made.release();
                    static_cast<std::unique_ptr<T>*>(f)->reset(typed);
                }
            },
            [](void* f) { static_cast<std::unique_ptr<T>*>(f)->reset(); });
        return codec;
    }
    static void Read(const nlohmann::json& v, std::unique_ptr<T>& d, FieldReader& r) {
        detail::ReadThrough<FieldTraits>(v, d, r);
    }
    static JsonOf<T> Write(const std::unique_ptr<T>& s, FieldWriter& w) {
        return detail::WriteThrough<FieldTraits>(s, w);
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
