#pragma once
// The matrices a MatrixStack has saved, last one on top. A frame makes several
// stacks and pushes only a few levels deep, so the first kInlineDepth matrices
// live inside the object itself and a frame's pushes never touch the heap;
// deeper levels go to a vector.
#include <glm/mat4x4.hpp>

#include <array>
#include <cstddef>
#include <vector>

class SavedMatrices {
public:
    static constexpr std::size_t kInlineDepth = 16;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }

    void push_back(const glm::mat4& m)
    {
        if (count < kInlineDepth)
            shallow[count] = m;
        else
            deep.push_back(m);
        ++count;
    }

    // Only on a non-empty stack.
    void pop_back()
    {
        if (count > kInlineDepth)
            deep.pop_back();
        --count;
    }

    // Only on a non-empty stack.
    const glm::mat4& back() const { return count > kInlineDepth ? deep.back() : shallow[count - 1]; }

private:
    std::array<glm::mat4, kInlineDepth> shallow;
    std::vector<glm::mat4> deep;
    std::size_t count = 0;
};
