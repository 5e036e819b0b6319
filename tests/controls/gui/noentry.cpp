// Loads as a library but offers no plug-in entry point.
extern "C" int qixNotAPlugin()
{
    return 0;
}
