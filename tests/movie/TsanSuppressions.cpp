// FFmpeg's frame threads hand picture buffers from thread to thread with atomic reference
// counts inside the uninstrumented libraries; ThreadSanitizer cannot see that ordering and
// reports their allocations and frees as races. Only calls made from those libraries are
// silenced; races in our own code are still reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libavutil.so\n"
           "called_from_lib:libavcodec.so\n";
}
