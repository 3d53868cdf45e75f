#pragma once
// Whether GL calls can be made right now. The particle and coin simulations
// run without a window in tests; their owners create and fill GPU buffers only
// when a context is current, and skip uploads while they have no buffer. GL
// objects whose owner outlives the context went with it: there is nothing
// left to delete then.

// True when the GL entry points are loaded and a context is current.
bool HasCurrentGLContext();
