#include "render/CurrentContext.h"

#include <GL/glew.h>

bool HasCurrentGLContext()
{
    // glGetString is exported by the GL library itself and answers null when no
    // context is current; glGenBuffers stays null until GLEW has been loaded.
    return glGenBuffers != nullptr && glGetString(GL_VERSION) != nullptr;
}
