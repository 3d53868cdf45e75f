#pragma once
// What the GL context was last told about the state draws set (the DrawState
// switches, the current program and the bound vertex array), so that a call
// goes to GL only when the wanted value differs. Every drawing routine sets
// these through here; code that changes them behind the cache's back (a new
// context, a test or benchmark calling GL itself) calls Forget, and the next
// request of each is sent whatever it is.
//
// The game has one GL context, current on the main thread: CurrentGLState is
// the cache of that context.
#include "render/DrawState.h"

class GLStateCache {
public:
    void Apply(const DrawState& wanted);
    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vertexArray);
    void Forget();
    // A program or vertex array about to be deleted: GL may give its name to
    // a new one, which then is not current or bound whatever the cache says.
    void Deleting(unsigned programOrVertexArray, bool isProgram);

private:
    DrawState state;
    unsigned program = 0;
    unsigned vertexArray = 0;
    bool stateKnown = false;
    bool programKnown = false;
    bool vertexArrayKnown = false;
};

// The cache of the context current on the main thread.
GLStateCache& CurrentGLState();
