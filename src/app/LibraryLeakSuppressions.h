#pragma once

// Included by each program's main file, once: LeakSanitizer reads these at exit in the
// AddressSanitizer build. Qt Multimedia's GStreamer back end opens a device monitor once per
// process, whose PulseAudio provider keeps its context until exit (and a GStreamer plug-in
// loads libsrt, which keeps a buffer from its start-up, as GLib does). None grows with the
// players made: one player or four leak the same 21 KB, so they are the libraries' own, not
// ours. The libraries have no frame pointers, so their leaks are named by library.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n"
           "leak:libsrt-gnutls.so\n"
           "leak:libglib-2.0.so\n";
}
#endif
