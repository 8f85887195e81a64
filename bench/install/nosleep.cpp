// Preloaded into fc-cache by the install benchmark: fc-cache sleeps two
// seconds after writing a cache (so that later changes get later time
// stamps); the benchmark compares the work, not that wait.
extern "C" unsigned int sleep(unsigned int)
{
    return 0;
}
