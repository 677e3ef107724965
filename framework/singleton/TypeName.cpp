/*
 * Turns C++ type information into short names for logs and resource paths. The ClassName overloads
 * demangle the type's name and strip it, while ContentName asks the type registry first and falls
 * back to ClassName.
 */
#include "framework/singleton/TypeName.h"

#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tarvix::common {

namespace {
std::string ClassNameOf(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Template arguments are not part of a class's name; namespaces neither.
    if (const auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Must follow the template cut: "a::Box<b::Item>" becomes "a::Box", then "Box"; searching
    // first would leave "Item>".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
} // namespace

std::string ClassName(const std::type_info& type) {
    return ClassNameOf(type.name());
}

std::string ClassName(std::type_index type) {
    return ClassNameOf(type.name());
}

std::string ContentName(const std::type_info& type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type));
    return info ? info->name : ClassName(type);
}

} // namespace tarvix::common
