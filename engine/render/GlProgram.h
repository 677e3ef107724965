#pragma once

#include "engine/core/Math.h"

#include <unordered_map>

namespace engine {

/// One linked GLSL program with its uniform locations cached (engine-internal).
class GlProgram {
public:
    GlProgram() = default;
    /// Leaves the GL program alone: the context may be gone; call Release while it lives.
    ~GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's message in the log.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const;
    bool ready() const { return program_ != 0; }

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vector3& value);
    void Set(const char* name, const Vector4& value);
    void Set(const char* name, const Matrix4& value);

private:
    int Location(const char* name);
    unsigned program_ = 0;
    // Keyed by the name's address: callers pass string literals.
    std::unordered_map<const char*, int> locations_;
};

} // namespace engine
