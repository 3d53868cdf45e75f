#include "render/ShaderProgram.h"

#include "platform/MessageBox.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdio>

void ShaderProgram::Create()
{
    handle = glCreateProgram();
    linked = false;
}

bool ShaderProgram::Attach(const Shader& shader)
{
    if (!shader.loaded)
        return false;
    glAttachShader(handle, shader.handle);
    return true;
}

bool ShaderProgram::Link()
{
    glLinkProgram(handle);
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

void ShaderProgram::SetUniform(const std::string& name, float value) const
{
    glUniform1fv(glGetUniformLocation(handle, name.c_str()), 1, &value);
}

void ShaderProgram::SetUniform(const std::string& name, int value) const
{
    glUniform1i(glGetUniformLocation(handle, name.c_str()), value);
}

void ShaderProgram::SetUniform(const std::string& name, const glm::vec3& value) const
{
    glUniform3fv(glGetUniformLocation(handle, name.c_str()), 1, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(const std::string& name, const glm::vec4& value) const
{
    glUniform4fv(glGetUniformLocation(handle, name.c_str()), 1, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(const std::string& name, const glm::mat3& value) const
{
    glUniformMatrix3fv(glGetUniformLocation(handle, name.c_str()), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::SetUniform(const std::string& name, const glm::mat4& value) const
{
    glUniformMatrix4fv(glGetUniformLocation(handle, name.c_str()), 1, GL_FALSE, glm::value_ptr(value));
}
