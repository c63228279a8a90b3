// The size of the current GLX drawable as the X server has it. Apart from the window backend because the X
// headers' macros (None, Status ...) would clash with the platform's own names.
#if __has_include(<epoxy/glx.h>) && __has_include(<X11/Xlib.h>)
#include <epoxy/glx.h>
#define SB_HAS_GLX 1
#endif

namespace sb {

bool GlxDrawableSize(int& width, int& height) {
#ifdef SB_HAS_GLX
  Display* dpy = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (!dpy || !drawable) return false;
  unsigned int w = 0, h = 0;
  glXQueryDrawable(dpy, drawable, GLX_WIDTH, &w);
  glXQueryDrawable(dpy, drawable, GLX_HEIGHT, &h);
  if (w == 0 || h == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
#else
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace sb
