// The page presenter builds without the media library: were SDL's headers
// ever reachable from this target, this file would stop the build.
#if __has_include(<SDL.h>)
#error "the page presenter must not depend on SDL"
#endif
