// Linked into every program and test of a sanitized build: the sanitizers'
// defaults, so that a program run by hand, by a test or by the build itself
// (the asset generators) behaves the same without any environment.
//
// LeakSanitizer: the system libraries the programs draw and play through
// keep caches for the life of the process (font configuration, glyph
// rasteriser and shaper, the toolkit's font engines and glyph caches, the GL
// driver, the message bus, the sound library). Their stacks are cut short at
// the first library built without frame pointers, so they are matched by the
// library or the toolkit class that allocated. A leak of our own still shows:
// our objects are allocated in our frames, and a toolkit buffer we leak is
// held by an object of ours that is reported itself.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libQt6Gui.so\n"
           "leak:QArrayData\n"
           "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libopenal.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
