/*
 * Keeps the table of registered types and moves their fields between live objects and JSON. When
 * reading, each JSON key is looked up in the type and its bases, and the codec of the field found
 * parses the value into the member's address; writing walks the same fields the other way. Lists
 * and owned objects recurse, through the codec of their item or through ReadOwnedObject. Bad
 * content is reported to the FieldReader, whose Push and Pop must stay paired around each nested
 * value, and reading goes on with the next key.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace engine {

namespace {
// byName owns the records and byType only points at them. Each record sits in its own heap
// allocation, so its address stays the same as the maps grow. std::less<> lets a string_view be
// looked up without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, because registrations run as static initialisers in several source files,
// whose order is not fixed; a plain global might not be constructed yet.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

// typeid(void) marks a type without a base. The lookup happens on each call, not at registration,
// so a derived type may be registered before its base.
const TypeInfo* TypeInfo::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Find(baseType);
}

// The search goes from the type itself towards its bases, so a field of the derived type hides a
// base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f->name == fieldName) return f.get();
    return nullptr;
}

// Base fields come first, then the type's own in the order they were registered. A name used at
// both levels appears twice.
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

// Address casts dst without a check, so dst must be of the class the field was registered for, or
// derived from it.
void FieldInfo::Read(Object& dst, const nlohmann::json& value, FieldReader& reader) const {
    codec->Read(value, Address(dst), reader);
}

nlohmann::json FieldInfo::Write(const Object& src, FieldWriter& writer) const {
    nlohmann::json out;
    codec->Write(Address(src), writer, out);
    return out;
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

// Sorted by name, since it follows the order of the map, whatever order the types were registered
// in.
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
    // Registering the same C++ type again under another name makes this lookup give the newer
    // record, while both names stay findable.
    r.byType[type] = raw;
    return *raw;
}

namespace detail {

std::string IndexSegment(std::size_t index) {
    std::string segment(1, '[');
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

std::string Describe(const nlohmann::json& v) {
    // Never recursive and never longer than a line: the value may be as large or as deep as its file.
    constexpr std::size_t longest = 40;
    // By default dump throws on invalid UTF-8; replacing the bad bytes lets an error message be
    // built from any string.
    auto text = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (v.is_object()) return "an object";
    if (v.is_array()) {
        // Nested lists and objects are ruled out here, and long strings too, so the dump below
        // stays small.
        const auto flat = [&](const nlohmann::json& e) {
            return e.is_primitive() && (!e.is_string() || e.get_ref<const std::string&>().size() <= longest);
        };
        // Each entry takes at least one character and a separator, so a list of more than 20 could
        // not fit in 40 characters and is not dumped at all.
        if (v.size() <= longest / 2 && std::all_of(v.begin(), v.end(), flat)) {
            const std::string all = text(v);
            if (all.size() <= longest) return all;
        }
        return "a list of " + std::to_string(v.size()) + " entries";
    }
    // A 100-character plain string keeps its first 35 characters: the dump is cut to 36 with the
    // opening quote, and the four added characters make 40. Escapes lengthen the dump, but the
    // second cut still holds the limit.
    if (v.is_string() && v.get_ref<const std::string&>().size() > longest)
        return text(v.get_ref<const std::string&>().substr(0, longest - 5)).substr(0, longest - 4) + "...\"";
    return text(v);
}

// On a non-finite number `out` has already been written when this returns false, so callers pass a
// local and copy it only on success.
bool ReadNumber(const nlohmann::json& v, double& out, FieldReader& reader, const char* kind) {
    if (!v.is_number()) {
        reader.Error(std::string("expected ") + kind + ", found " + Describe(v));
        return false;
    }
    out = v.get<double>();
    if (!std::isfinite(out)) {
        reader.Error(std::string("expected ") + kind + ", found a non-finite number");
        return false;
    }
    return true;
}

// `count` can be at most 4, the size of the local array, and `out` must point at that many
// consecutive floats. The values go to `out` only once all have passed, so [1, 2, "x"] changes
// nothing.
void ReadFloats(const nlohmann::json& v, float* out, int count, FieldReader& reader, const char* kind) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        reader.Error(std::string("expected ") + kind + ", found " + Describe(v));
        return;
    }
    float values[4];
    for (int i = 0; i < count; ++i) {
        double x;
        if (!ReadNumber(v[i], x, reader, kind)) return;
        // 1e39 is a finite double but lies beyond the float maximum of about 3.4e38.
        if (std::abs(x) > std::numeric_limits<float>::max()) {
            reader.Error("number " + v[i].dump() + " is out of range for float");
            return;
        }
        values[i] = static_cast<float>(x);
    }
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
}

// Only keys present in the JSON are touched; other fields keep the value the target already had.
// An unknown key is an error but does not stop the keys after it.
void ReadFields(Object& target, const TypeInfo& type, const nlohmann::json& value, FieldReader& reader,
                std::initializer_list<std::string_view> reserved) {
    if (!value.is_object()) {
        reader.Error("expected an object of " + type.name + " fields, found " + Describe(value));
        return;
    }
    for (const auto& [key, item] : value.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        reader.Push(key);
        if (const FieldInfo* field = type.FindField(key)) {
            field->Read(target, item, reader);
        } else {
            std::string known;
            for (const FieldInfo* f : type.AllFields())
                known += (known.empty() ? "" : ", ") + f->name;
            reader.Error(type.name + " has no field \"" + key + "\"" +
                         (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        reader.Pop();
    }
}

// A derived field replaces a base field of the same name, because AllFields lists it later;
// FindField picks the same one when reading.
nlohmann::json WriteFields(const Object& source, const TypeInfo& type, FieldWriter& writer) {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo* field : type.AllFields())
        out[field->name] = field->Write(source, writer);
    return out;
}

// Returns null after reporting a wrong shape, a bad "$type" or a type that cannot be made. Errors
// in single fields are reported too, but the object is still returned with its other fields read.
std::unique_ptr<Object> ReadOwnedObject(const nlohmann::json& value, std::type_index base,
                                        FieldReader& reader) {
    const TypeInfo* baseType = TypeRegistry::Find(base);
    ENGINE_ASSERT(baseType, "an owned object field names a type that is not registered");
    if (!value.is_object()) {
        reader.Error("expected an object of " + baseType->name + " fields, found " + Describe(value));
        return nullptr;
    }
    const TypeInfo* type = baseType;
    if (auto it = value.find("$type"); it != value.end()) {
        reader.Push("$type");
        type = it->is_string() ? TypeRegistry::Find(it->get<std::string>()) : nullptr;
        if (!it->is_string())
            reader.Error("expected a type name, found " + Describe(*it));
        else if (!type)
            reader.Error("unknown type \"" + it->get<std::string>() + "\"");
        else if (!type->IsA(*baseType))
            reader.Error(type->name + " is not a kind of " + baseType->name);
        reader.Pop();
        // The type is tested again after the Pop so that the reader's path is balanced before the
        // early return.
        if (!type || !type->IsA(*baseType)) return nullptr;
    }
    // RegisterType sets a factory only for a class that is not abstract and has a default
    // constructor.
    if (!type->factory) {
        reader.Error(type->name + " cannot be made (it is abstract); name a concrete type with \"$type\"");
        return nullptr;
    }
    std::unique_ptr<Object> made = type->factory();
    if (dynamic_cast<Component*>(made.get())) {
        reader.Error(type->name + " is a component; components belong to game objects, not to fields");
        return nullptr;
    }
    // "$type" is reserved here, or it would be reported as an unknown field.
    ReadFields(*made, *type, value, reader, {"$type"});
    return made;
}

// Object is polymorphic, so typeid gives the dynamic type and a subclass is copied whole, not cut
// down to the field's declared type. Members that are not registered keep what the constructor
// gave them. The map lets references into the copied tree point at the copies.
std::unique_ptr<Object> CloneOwnedObject(const Object& source, const CloneMap& map) {
    const TypeInfo* type = TypeRegistry::Find(typeid(source));
    if (!type || !type->factory) {
        Log::Error("cannot copy an owned {}: its type is not registered", typeid(source).name());
        return nullptr;
    }
    std::unique_ptr<Object> copy = type->factory();
    for (const FieldInfo* field : type->AllFields())
        field->Copy(source, *copy, map);
    return copy;
}

nlohmann::json WriteOwnedObject(const Object& source, std::type_index base, FieldWriter& writer) {
    const TypeInfo* type = TypeRegistry::Find(typeid(source));
    if (!type) return nullptr;
    nlohmann::json out = WriteFields(source, *type, writer);
    // The name is needed only when the object is of another type than the field declares, since
    // ReadOwnedObject starts from the declared type.
    if (type->type != base) out["$type"] = type->name;
    return out;
}

// Names must match exactly, including case. The list of known names grows as the search passes
// them, so it is complete when nothing matched; the field then keeps its value.
void EnumCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    if (!v.is_string()) {
        r.Error("expected an enum name, found " + Describe(v));
        return;
    }
    const auto& name = v.get_ref<const std::string&>();
    std::string known;
    for (const EnumName& entry : names_) {
        if (name == entry.text) {
            set_(field, entry.value);
            return;
        }
        known += (known.empty() ? "" : ", ") + std::string(entry.text);
    }
    r.Error("unknown value \"" + name + "\" (expected one of " + known + ")");
}

void EnumCodec::Write(const void* field, FieldWriter&, nlohmann::json& out) const {
    const long long value = get_(field);
    // When two names share one value, the first in the table is written.
    for (const EnumName& entry : names_)
        if (entry.value == value) {
            out = entry.text;
            return;
        }
    out = value;
}

void ListCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    if (!v.is_array()) {
        r.Error("expected a list, found " + Describe(v));
        return;
    }
    // The shape is checked before the reset, so a value that is not a list leaves the old items
    // alone. After it, every slot holds a default item, and an entry that fails to read stays in
    // its place, keeping later indexes in step with the JSON.
    ops_.reset(field, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        r.Push(IndexSegment(i));
        item_.Read(v[i], ops_.item(field, i), r);
        r.Pop();
    }
}

void ListCodec::Write(const void* field, FieldWriter& w, nlohmann::json& out) const {
    out = nlohmann::json::array();
    const std::size_t count = ops_.size(field);
    for (std::size_t i = 0; i < count; ++i) {
        nlohmann::json item;
        item_.Write(ops_.constItem(field, i), w, item);
        out.push_back(std::move(item));
    }
}

void ReferenceCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    if (v.is_null()) {
        assign_(field, nullptr);
        return;
    }
    Object* target = r.ResolveReference(v);
    // With no target the field keeps its earlier reference, and no error is added here.
    if (!target) return;
    // assign_ tests the type with dynamic_cast and leaves the field unchanged when it returns
    // false.
    if (!assign_(field, target)) r.Error("reference " + v.dump() + " names an object of the wrong kind");
}

void ReferenceCodec::Write(const void* field, FieldWriter& w, nlohmann::json& out) const {
    out = w.WriteReference(get_(field));
}

void OwnedObjectCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    if (v.is_null()) {
        clear_(field);
        return;
    }
    // A failed read hands over null, which adopt_ ignores, so the field keeps its earlier object;
    // only an explicit JSON null empties it.
    adopt_(field, ReadOwnedObject(v, base_, r));
}

void OwnedObjectCodec::Write(const void* field, FieldWriter& w, nlohmann::json& out) const {
    const Object* owned = get_(field);
    // A default json value is null, which Read turns back into an empty slot.
    out = owned ? WriteOwnedObject(*owned, base_, w) : nlohmann::json();
}

} // namespace detail

// Only true and false are accepted; 0 and 1 are errors and leave the field as it was.
void FieldTraits<bool>::Read(const nlohmann::json& v, bool& d, FieldReader& r) {
    if (v.is_boolean())
        d = v.get<bool>();
    else
        r.Error("expected a bool, found " + detail::Describe(v));
}
nlohmann::json FieldTraits<bool>::Write(const bool& s, FieldWriter&) {
    return s;
}
const FieldCodec& FieldTraits<bool>::Codec() {
    return detail::CodecOf<bool>();
}

// Defined here and not in the header, so it links only for the types instantiated explicitly
// below.
template <class T>
void FieldTraits<T, std::enable_if_t<detail::IsNumberField<T>>>::Read(const nlohmann::json& v, T& d,
                                                                      FieldReader& r) {
    double x;
    if (!detail::ReadNumber(v, x, r, std::is_integral_v<T> ? "an int" : "a number")) return;
    // Checked before the cast: converting an out-of-range double is undefined behaviour.
    const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    // For a 32-bit int, highest + 1 is 2147483648, so 2147483647 passes and 2147483648 is refused.
    // For a 64-bit type the maximum already rounds up to the power of two, and adding 1.0 leaves
    // it there, so the test still holds.
    const double highest = static_cast<double>(std::numeric_limits<T>::max());
    // highest + 1 is exact for every integer width (a power of two), unlike highest itself.
    const bool outOfRange =
        std::is_integral_v<T> ? (x < lowest || x >= highest + 1.0) : (x < lowest || x > highest);
    if (outOfRange) {
        r.Error("number " + v.dump() + " is out of range for " + KindName());
        return;
    }
    // 2.0 is accepted for an integer field, 2.5 is not.
    if (std::is_integral_v<T> && x != std::trunc(x)) {
        r.Error("expected an int, found " + v.dump());
        return;
    }
    d = static_cast<T>(x);
}
template <class T>
nlohmann::json FieldTraits<T, std::enable_if_t<detail::IsNumberField<T>>>::Write(const T& s, FieldWriter&) {
    return s;
}
template <class T> const FieldCodec& FieldTraits<T, std::enable_if_t<detail::IsNumberField<T>>>::Codec() {
    return detail::CodecOf<T>();
}
// Every number type of a field, so that registration files need none of the above.
template struct FieldTraits<char>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;
template struct FieldTraits<long double>;

void FieldTraits<std::string>::Read(const nlohmann::json& v, std::string& d, FieldReader& r) {
    if (v.is_string())
        d = v.get<std::string>();
    else
        r.Error("expected a string, found " + detail::Describe(v));
}
nlohmann::json FieldTraits<std::string>::Write(const std::string& s, FieldWriter&) {
    return s;
}
const FieldCodec& FieldTraits<std::string>::Codec() {
    return detail::CodecOf<std::string>();
}

// x, y and z lie next to each other in a glm vector, so the address of x serves as an array of
// three floats.
void FieldTraits<Vector3>::Read(const nlohmann::json& v, Vector3& d, FieldReader& r) {
    detail::ReadFloats(v, &d.x, 3, r, "a 3-vector [x, y, z]");
}
nlohmann::json FieldTraits<Vector3>::Write(const Vector3& s, FieldWriter&) {
    return {s.x, s.y, s.z};
}
const FieldCodec& FieldTraits<Vector3>::Codec() {
    return detail::CodecOf<Vector3>();
}

void FieldTraits<Vector2>::Read(const nlohmann::json& v, Vector2& d, FieldReader& r) {
    detail::ReadFloats(v, &d.x, 2, r, "a 2-vector [x, y]");
}
nlohmann::json FieldTraits<Vector2>::Write(const Vector2& s, FieldWriter&) {
    return {s.x, s.y};
}
const FieldCodec& FieldTraits<Vector2>::Codec() {
    return detail::CodecOf<Vector2>();
}

// Written as four floats, not as hex, which would round each channel to a step of 1/255.
nlohmann::json FieldTraits<Color>::Write(const Color& s, FieldWriter&) {
    return {s.r, s.g, s.b, s.a};
}
const FieldCodec& FieldTraits<Color>::Codec() {
    return detail::CodecOf<Color>();
}

void FieldTraits<Color>::Read(const nlohmann::json& v, Color& d, FieldReader& r) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        // The check comes before strtoul, which would otherwise accept leading spaces, a sign or
        // "0x" and stop quietly at the first bad character. The search starts at 1 to skip the
        // '#'.
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                             text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) {
            r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
            return;
        }
        const unsigned long bits = std::strtoul(text.c_str() + 1, nullptr, 16);
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1.
        if (text.size() == 7) {
            d = {((bits >> 16) & 255) / 255.f, ((bits >> 8) & 255) / 255.f, (bits & 255) / 255.f, 1.f};
        } else {
            // With eight digits red moves up to bits 24 to 31 and alpha takes the lowest byte, so
            // "#FF800080" is the same colour with alpha about 0.502.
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
    // Everything else ends here, so a plain number or a list of two is reported by ReadFloats and
    // leaves the colour unchanged.
    detail::ReadFloats(v, &d.r, 4, r, "a colour [r, g, b, a] or \"#RRGGBB\"");
}

} // namespace engine
