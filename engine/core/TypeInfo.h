#pragma once

#include "engine/core/Application.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Type information of registered content types, without the JSON library: what components, game
// objects, enums and events need. Registering a type and its fields (ENGINE_REGISTER_TYPE,
// TypeBuilder, the field kinds) is the content side, in "engine/core/Reflection.h".

namespace engine {

/// Source object → its copy, for remapping references while cloning a tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// What a field reader can ask of whoever is loading: errors with the JSON path, references
/// inside the same file, assets by path. The content loader implements it.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Records a problem at the current JSON path; loading fails after the file is read.
    virtual void Error(const std::string& problem) = 0;
    /// Enters / leaves a JSON path segment ("speed", "[2]") for error messages.
    virtual void Push(std::string segment) = 0;
    virtual void Pop() = 0;
    /// The object (game object or component) a reference value names; null with an error when
    /// it names nothing in the file. A JSON null is a valid empty reference.
    virtual Object* ResolveReference(const nlohmann::json& value) = 0;
    /// Root of the content being read (asset handles resolve their file paths against it).
    virtual const std::string& contentDirectory() const { return Application::contentDirectory(); }
};

/// Writes references as the loader's reference values (see FieldReader::ResolveReference).
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual nlohmann::json WriteReference(const Object* target) = 0;
};

/// How one C++ type of designer field is copied, read and written. Specialise it for new
/// field kinds next to the type (asset references), declaring Read, Write and Codec there and
/// defining them in the type's .cpp, so that the header stays free of the JSON library.
template <class T, class Enable = void> struct FieldTraits;

namespace detail {
template <class T> struct JsonFor { using type = nlohmann::json; };
} // namespace detail
/// nlohmann::json as the return type of a field-traits template (FieldTraits<UiEvent<...>>): being
/// dependent, it needs the JSON library only where the traits are used, in the content-side .cpp.
template <class T> using JsonOf = typename detail::JsonFor<T>::type;

/// Reads and writes one kind of field through an untyped pointer to it. A registered field keeps its
/// kind's codec, so registering needs no JSON code: the codecs are compiled once, on the content side.
class FieldCodec {
public:
    virtual void Read(const nlohmann::json& value, void* field, FieldReader& reader) const = 0;
    /// Into `out` rather than returned: the callers in registration files see only json_fwd.hpp.
    virtual void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const = 0;

protected:
    ~FieldCodec() = default;
};

namespace detail {
/// Read and Write of a template kind, through its codec: usable where the JSON library is included.
template <class Traits, class T> void ReadThrough(const nlohmann::json& v, T& d, FieldReader& r) {
    Traits::Codec().Read(v, &d, r);
}
template <class Traits, class T> JsonOf<T> WriteThrough(const T& s, FieldWriter& w) {
    JsonOf<T> out;
    Traits::Codec().Write(&s, w, out);
    return out;
}
} // namespace detail

/// One registered designer field of a type.
struct FieldInfo {
    std::string name;
    std::string kind; // for messages: "float", "list of string", "reference to Rigidbody"
    const FieldCodec* codec = nullptr;
    virtual ~FieldInfo() = default;
    virtual void Copy(const Object& src, Object& dst, const CloneMap& map) const = 0;
    void Read(Object& dst, const nlohmann::json& value, FieldReader& reader) const;
    nlohmann::json Write(const Object& src, FieldWriter& writer) const;

private:
    /// The field inside `target`, as the codec reads and writes it.
    virtual void* Address(Object& target) const = 0;
    virtual const void* Address(const Object& target) const = 0;
};

/// A registered type: its name in content files, how to make one, and its designer fields
/// (those of its registered base types first).
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::type_index baseType{typeid(void)}; // resolved on use: registration order is not fixed
    std::function<std::unique_ptr<Object>()> factory;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    /// For component types: the frame callbacks the type overrides (see FrameCallback).
    unsigned frameCallbacks = AllFrameCallbacks;

    const TypeInfo* base() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Own and inherited fields, base first.
    std::vector<const FieldInfo*> AllFields() const;
    /// True when this type is `other` or derives from it through registered bases.
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static TypeInfo& Add(std::string name, std::type_index type);
};

} // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

#ifndef ENGINE_REFLECTION_INCLUDED
// Stands in for the real macro until Reflection.h is included: one clear error instead of a parse
// error, and the registration block is swallowed unchecked.
#define ENGINE_REGISTER_TYPE(TYPE, NAME)                                                                     \
    static_assert(false, "ENGINE_REGISTER_TYPE needs #include \"engine/core/Reflection.h\" in this file");   \
    [[maybe_unused]] static void ENGINE_CONCAT(DescribeType_, __LINE__)([[maybe_unused]] auto& type)
#endif
