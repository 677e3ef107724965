#pragma once

// The JSON side of the field kinds: what their Read and Write are written with, and the codec of a
// kind of one C++ type. Only the content loader and the .cpp files that define field kinds include
// it; registering types needs "engine/core/Reflection.h" alone.
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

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
/// The fields of an owned value object, with "$type" when its type is not `base` itself.
nlohmann::json WriteOwnedObject(const Object& source, std::type_index base, FieldWriter& writer);

/// The codec of a field kind of one C++ type: its FieldTraits' Read and Write.
template <class T> class TraitsCodec final : public FieldCodec {
public:
    void Read(const nlohmann::json& value, void* field, FieldReader& reader) const override {
        FieldTraits<T>::Read(value, *static_cast<T*>(field), reader);
    }
    void Write(const void* field, FieldWriter& writer, nlohmann::json& out) const override {
        out = FieldTraits<T>::Write(*static_cast<const T*>(field), writer);
    }
};

/// For a kind's Codec(): one codec per kind, made on first use.
template <class T> const FieldCodec& CodecOf() {
    static const TraitsCodec<T> codec;
    return codec;
}
} // namespace detail

} // namespace engine
