// The session logger builds without the media library: were SDL's headers
// ever reachable from its target, this file would stop the build.
#if __has_include(<SDL.h>)
#error "the session logger must not depend on SDL"
#endif
