#pragma once
// A GPU program linked from loaded stages, with the uniform setters every drawing
// routine uses. A program whose link failed stays unlinked for the whole run and
// is never made current, so indices into the program list never shift.
#include "render/Shader.h"

#include <GL/glew.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

class ShaderProgram {
public:
    void Create();
    bool Attach(const Shader& shader); // only stages that loaded
    bool Link();
    void Use() const;                  // nothing when not linked

    // Each looks the location up by name in this program and sets one element of
    // the uniform of the program that is current.
    void SetUniform(const std::string& name, float value) const;
    void SetUniform(const std::string& name, int value) const;
    void SetUniform(const std::string& name, const glm::vec3& value) const;
    void SetUniform(const std::string& name, const glm::vec4& value) const;
    void SetUniform(const std::string& name, const glm::mat3& value) const;
    void SetUniform(const std::string& name, const glm::mat4& value) const;

    GLuint handle = 0;
    bool linked = false;
};
