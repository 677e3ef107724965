#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace tarvix::common {

/// The unqualified class name of a C++ type ("SoundController"), as log lines and resource
/// paths spell it.
std::string ClassName(const std::type_info& type);
std::string ClassName(std::type_index type);

template <class T> std::string ClassName() {
    return ClassName(typeid(T));
}

/// The name content knows a type by: its registered type name, so that template paths follow the
/// registration and not the C++ spelling; the class name for a type that is not registered.
std::string ContentName(const std::type_info& type);

template <class T> std::string ContentName() {
    return ContentName(typeid(T));
}

} // namespace tarvix::common
