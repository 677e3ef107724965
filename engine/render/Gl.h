#pragma once

// The OpenGL 3.3 core API, with prototypes resolved by libOpenGL (GLVND). Only engine/render
// includes this; shaders stay within what GLES 3 also accepts.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
