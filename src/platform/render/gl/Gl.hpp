// The GL functions: loaded through libepoxy on the desktop; the browser build has WebGL 2, the OpenGL ES 3.0
// subset the renderer is written to.
#pragma once

#ifdef SB_WEB
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
