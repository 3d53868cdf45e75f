#pragma once
// A GPU program linked from loaded stages, with the uniform setters every drawing
// routine uses. A program whose link failed stays unlinked for the whole run and
// is never made current, so indices into the program list never shift.
//
// Uniform locations are asked of GL once per program and name and then kept:
// programs are linked once and never relinked, so a name always has the same
// location. The setters run hundreds of times a frame, so a lookup allocates
// nothing and hashes the name once.
#include "render/Shader.h"

#include <GL/glew.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram(); // deletes the program object
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Create();
    bool Attach(const Shader& shader); // only stages that loaded
    bool Link();
    void Use() const;                  // nothing when not linked
    // Linked with both a vertex and a fragment stage. GL links a program that
    // lacks a stage, so `linked` alone does not say it draws anything.
    bool HasBothStages() const;

    // Each looks the location up by name in this program and sets one element of
    // the uniform of the program that is current.
    void SetUniform(std::string_view name, float value) const;
    void SetUniform(std::string_view name, int value) const;
    void SetUniform(std::string_view name, const glm::vec3& value) const;
    void SetUniform(std::string_view name, const glm::vec4& value) const;
    void SetUniform(std::string_view name, const glm::mat3& value) const;
    void SetUniform(std::string_view name, const glm::mat4& value) const;

    // The location of `name` in this program (-1 when it has none), from GL the
    // first time it is asked for, from the cache after that.
    GLint UniformLocation(std::string_view name) const;

    GLuint handle = 0;
    bool linked = false;

private:
    // Lets the cache be searched with a string_view, without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    // Locations by name, valid for the program object `cachedHandle` as last linked.
    mutable std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations;
    mutable GLuint cachedHandle = 0;
};
