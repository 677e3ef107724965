/*
 * Turns a pair of GLSL sources into a linked GL program and sets its uniforms by name. Build
 * compiles both stages, links them and stores the program only on success; the Set overloads look
 * names up through a cache that lasts as long as that program. A GL context must be current for
 * this work, and Use must come before Set, because glUniform calls write to the program in use.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace engine {

namespace {

// Returns the shader object, which the caller must delete, or 0 after logging the compiler's
// message.
GLuint Compile(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that an empty log still leaves room for the terminating zero.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    Log::Error("shader {} ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               text.data());
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed build leaves this object not ready instead of
    // holding the previous program.
    Release();
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both; whichever one
    // succeeded is deleted here.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Detached, the shader objects (their source and compiled form) are freed now rather than
    // with the program: the linked program is all that draws.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        Log::Error("shader {} does not link: {}", name, text);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    // Locations belong to one linked program and may differ in the next, so they go with it.
    locations_.clear();
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name);
    // A name the program lacks is cached too, as -1, which glUniform calls silently ignore.
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, const Vector3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const Vector4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const Matrix4& value) {
    // GL_FALSE means no transposing: glm already stores matrices by column, as GL expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace engine
