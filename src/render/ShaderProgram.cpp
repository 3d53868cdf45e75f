#include "render/ShaderProgram.h"

#include "platform/MessageBox.h"
#include "render/CurrentContext.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

ShaderProgram::~ShaderProgram()
{
    if (handle != 0 && HasCurrentGLContext())
        glDeleteProgram(handle);
}

void ShaderProgram::Create()
{
    if (handle != 0)
        glDeleteProgram(handle);
    handle = glCreateProgram();
    linked = false;
    locations.clear();
}

bool ShaderProgram::Attach(const Shader& shader)
{
    if (!shader.loaded)
        return false;
    glAttachShader(handle, shader.handle);
    return true;
}

bool ShaderProgram::HasBothStages() const
{
    GLint stages = 0;
    if (linked)
        glGetProgramiv(handle, GL_ATTACHED_SHADERS, &stages);
    return stages == 2;
}

bool ShaderProgram::Link()
{
    glLinkProgram(handle);
    // A link lays the uniforms out anew.
    locations.clear();
    GLint status = 0;
    glGetProgramiv(handle, GL_LINK_STATUS, &status);
    if (status != 0) {
        linked = status == GL_TRUE;
        return linked;
    }
    char log[1024] = "";
    glGetProgramInfoLog(handle, sizeof log, nullptr, log);
    char message[1536];
    std::snprintf(message, sizeof message, "Error! Shader program wasn't linked! The linker returned:\n\n%s", log);
    platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
    return linked;
}

void ShaderProgram::Use() const
{
    if (linked)
        glUseProgram(handle);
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
    locations.emplace(std::move(key), location);
    return location;
}

void ShaderProgram::SetUniform(std::string_view name, float value) const
{
    glUniform1fv(UniformLocation(name), 1, &value);
}

void ShaderProgram::SetUniform(std::string_view name, int value) const
{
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
    glUniformMatrix3fv(UniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(std::string_view name, const glm::mat4& value) const
{
    glUniformMatrix4fv(UniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}
