#pragma once

#include <utility>

namespace engine {

/// Names of an enum's values in content files; specialise with ENGINE_ENUM_NAMES. An enum header
/// needs only this file: reading and writing the names lives with the content side (Reflection.h).
template <class E> struct EnumNames;

} // namespace engine

/// At namespace scope of the enum's namespace' parent (global is fine): the names of an enum's
/// values in content files, e.g. ENGINE_ENUM_NAMES(GameState, {GameState::None, "None"}, ...).
#define ENGINE_ENUM_NAMES(ENUM, ...)                                                                         \
    template <> struct engine::EnumNames<ENUM> {                                                             \
        static constexpr std::pair<ENUM, const char*> values[] = {__VA_ARGS__};                              \
    }
