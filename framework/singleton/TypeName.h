#pragma once

#include <string>
#include <typeinfo>

namespace tarvix::common {

/// The unqualified class name of a C++ type ("SoundController"), as log lines and resource
/// paths spell it.
std::string ClassName(const std::type_info& type);

template <class T> std::string ClassName() {
    return ClassName(typeid(T));
}

} // namespace tarvix::common
