/*
 * Builds a GPU program from two shader files and feeds its uniforms. Build must succeed before Use
 * makes the program current, and only then do the setters reach it, since GL writes uniforms to
 * the current program. Locations come from a cache tied to the program's handle, and the shared GL
 * state cache is told before a program is deleted.
 */
#include "render/ShaderProgram.h"

#include "platform/MessageBox.h"
#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

ShaderProgram::~ShaderProgram()
{
    if (handle != 0 && HasCurrentGLContext()) {
        CurrentGLState().Deleting(handle, true);
        glDeleteProgram(handle);
    }
}

bool ShaderProgram::Build(const ProgramDescription& description)
{
    if (handle != 0) {
        CurrentGLState().Deleting(handle, true);
        glDeleteProgram(handle);
    }
    handle = glCreateProgram();
    linked = false;
    // GL may hand out the number of the deleted program again, which the handle comparison in
    // UniformLocation would not notice, so old locations are dropped here.
    locations.clear();
    // Both stages are read, so a broken pair reports both of its files. A
    // program lacking a stage is not linked: GL would link it and draw garbage.
    Shader vertex, fragment;
    const bool vertexLoaded = vertex.Load(description.vertexFile, GL_VERTEX_SHADER, description.defines);
    const bool fragmentLoaded = fragment.Load(description.fragmentFile, GL_FRAGMENT_SHADER, description.defines);
    // The handle stays set on failure; linked being false is what keeps Use from making the
    // program current.
    if (!vertexLoaded || !fragmentLoaded)
        return false;
    glAttachShader(handle, vertex.handle);
    glAttachShader(handle, fragment.handle);
    glLinkProgram(handle);
    GLint status = 0;
    glGetProgramiv(handle, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        linked = true;
        return true;
    }
    char log[1024] = "";
    glGetProgramInfoLog(handle, sizeof log, nullptr, log);
    char message[1536];
    std::snprintf(message, sizeof message, "Error! Shader program wasn't linked! The linker returned:\n\n%s", log);
    platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
    return false;
}

void ShaderProgram::Use() const
{
    if (linked)
        CurrentGLState().UseProgram(handle);
}

GLint ShaderProgram::UniformLocation(std::string_view name) const
{
    if (cachedHandle != handle) {
        locations.clear();
        cachedHandle = handle;
    }
    const auto found = locations.find(name);
    if (found != locations.end())
        return found->second;
    std::string key(name); // GL wants the name zero-terminated
    const GLint location = glGetUniformLocation(handle, key.c_str());
    // A location of -1 is stored too, so a name the program lacks is asked for once. GL silently
    // ignores values set at -1.
    locations.emplace(std::move(key), location);
    return location;
}

void ShaderProgram::SetUniform(std::string_view name, float value) const
{
    glUniform1fv(UniformLocation(name), 1, &value);
}

void ShaderProgram::SetUniform(std::string_view name, int value) const
{
    // Samplers are set through this overload as well: their value is the texture unit's number.
    glUniform1i(UniformLocation(name), value);
}

void ShaderProgram::SetUniform(std::string_view name, const glm::vec3& value) const
{
    glUniform3fv(UniformLocation(name), 1, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(std::string_view name, const glm::vec4& value) const
{
    glUniform4fv(UniformLocation(name), 1, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(std::string_view name, const glm::mat3& value) const
{
    // No transposing: glm stores matrices column by column, as GL expects them.
    glUniformMatrix3fv(UniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(std::string_view name, const glm::mat4& value) const
{
    glUniformMatrix4fv(UniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}
