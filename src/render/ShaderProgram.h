#pragma once
// A GPU program made from a ProgramDescription, with the uniform setters every
// drawing routine uses. Build leaves it either valid (both stages compiled and
// linked) or failed; every problem on the way has been shown in a message box
// by then. A failed program stays failed for the whole run and is never made
// current, so a list of programs keeps its indices whatever failed.
//
// Uniform locations are asked of GL once per program and name and then kept:
// programs are linked once and never relinked, so a name always has the same
// location. The setters run hundreds of times a frame, so a lookup allocates
// nothing and hashes the name once.
#include "render/ProgramDescription.h"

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

    // Reads and compiles both stages, each problem shown, and links them when
    // both compiled; true when the program is valid. Called once per program.
    bool Build(const ProgramDescription& description);
    bool Valid() const { return linked; }
    void Use() const; // nothing when failed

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

private:
    bool linked = false;

    // Lets the cache be searched with a string_view, without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    // Locations by name, valid for the program object `cachedHandle` as last linked.
    mutable std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations;
    mutable GLuint cachedHandle = 0;
};
